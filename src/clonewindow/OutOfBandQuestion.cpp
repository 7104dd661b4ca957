/*
 * Builds the question shown before a write that meets channels outside the band: an introduction
 * naming the limits, a read-only table with one row per channel, and two buttons. The constructor
 * does all the work, filling the table before measuring its columns for the dialog's width. The
 * answer comes back as the dialog's result, accepted to go on or rejected to stop.
 */
#include "clonewindow/OutOfBandQuestion.h"

#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

OutOfBandQuestion::OutOfBandQuestion(const QList<OutOfBandChannel> &channels, RadioBand band, int lang,
                                     QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OutOfBandQuestion"));
    setWindowTitle(LoadText(lang, TextId::OutOfBandCaption));
    // The limits are held in tenths, so a low of 1360 is shown as 136.0.
    auto *intro = new QLabel(LoadText(lang, TextId::OutOfBandIntro)
                                 .arg(band.low / 10.0, 0, 'f', 1)
                                 .arg(band.high / 10.0, 0, 'f', 1),
                             this);
    intro->setWordWrap(true);

    tblChannels = new QTableWidget(int(channels.size()), 3, this);
    tblChannels->setObjectName(QStringLiteral("tblChannels"));
    tblChannels->setAccessibleName(windowTitle());
    tblChannels->setTabKeyNavigation(false); // Tab goes on to the buttons
    tblChannels->setHorizontalHeaderLabels({LoadText(lang, TextId::OutOfBandChannelHeader),
                                            LoadText(lang, TextId::OutOfBandFrequencyHeader),
                                            LoadText(lang, TextId::OutOfBandEffectHeader)});
    tblChannels->verticalHeader()->hide();
    tblChannels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblChannels->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int row = 0; row < channels.size(); ++row) {
        const OutOfBandChannel &channel = channels[row];
        const bool leftOut = channel.effect == OutOfBandChannel::Effect::LeftOut;
        // One frequency is enough when the channel is left out or both texts agree; otherwise both
        // are shown, receive first, as in "145.000 / 144.400".
        const QString frequency = leftOut || channel.transmitText == channel.receiveText
            ? channel.receiveText
            : channel.receiveText + QStringLiteral(" / ") + channel.transmitText;
        tblChannels->setItem(row, 0, new QTableWidgetItem(QString::number(channel.channel)));
        tblChannels->setItem(row, 1, new QTableWidgetItem(frequency));
        // Any effect other than LeftOut is described with the simplex text.
        tblChannels->setItem(row, 2,
                             new QTableWidgetItem(LoadText(
                                 lang, leftOut ? TextId::OutOfBandLeftOut : TextId::OutOfBandSimplex)));
    }
    tblChannels->resizeColumnsToContents();
    tblChannels->horizontalHeader()->setStretchLastSection(true);

    CmdWriteRest = new QPushButton(LoadText(lang, TextId::WriteTheRest), this);
    CmdWriteRest->setObjectName(QStringLiteral("CmdWriteRest"));
    CmdCancel = new QPushButton(LoadText(lang, TextId::Cancel), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    // Enter on a freshly opened question therefore cancels, and writing on takes a deliberate
    // choice.
    CmdCancel->setDefault(true);
    connect(CmdWriteRest, &QPushButton::clicked, this, &QDialog::accept);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdWriteRest);
    buttons->addWidget(CmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(tblChannels);
    layout->addLayout(buttons);
    // The columns were fitted to their contents above, so their sum follows the texts: 500 pixels
    // give a width of 560, while 300 give the floor of 480.
    int width = 0;
    for (int column = 0; column < 3; ++column)
        width += tblChannels->columnWidth(column);
    resize(std::max(width + 60, 480), 360);
}
