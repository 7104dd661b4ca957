/*
 * Builds a small fixed-size dialog with a block of product text, a dividing line and one button.
 * The texts are fetched once, for the language given to the constructor, so a later language
 * change needs a new dialog. The positions are set by hand and scaled from a layout at 96 dots per
 * inch.
 */
#include "shell/frmAbout.h"

#include "texts/StringTable.h"
#include "texts/StringIds.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
// Window geometry laid out at 96 dots per inch.
int scaled(const QWidget *widget, int pixelsAt96) { return pixelsAt96 * widget->logicalDpiY() / 96; }
} // namespace

QString frmAbout::Caption(int languageIndex)
{
    return LoadText(languageIndex, TextId::AboutCaption) + QStringLiteral(" ZQ-P3");
}

QString frmAbout::AboutText(int languageIndex)
{
    // The empty entry leaves a blank line between the version and the release date.
    const QStringList lines = {
        QStringLiteral("  ZQ-P3 ") + LoadText(languageIndex, TextId::Software),
        QStringLiteral("   ") + LoadText(languageIndex, TextId::Version) + QStringLiteral("1.06"),
        QString(),
        QStringLiteral("   ") + LoadText(languageIndex, TextId::Released) + QStringLiteral(" 2010-9-18"),
        QStringLiteral("   ") + LoadText(languageIndex, TextId::Copyright) + QStringLiteral(" 2010"),
        QStringLiteral("   ") + LoadText(languageIndex, TextId::AllRightsReserved),
    };
    return lines.join(QLatin1Char('\n'));
}

frmAbout::frmAbout(int languageIndex, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    // Closing only hides the dialog, so whoever created it, or its parent, still has to release
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(Caption(languageIndex));
    // At 144 dots per inch this gives 489 by 250 pixels; the integer division drops the half of
    // 250.5.
    setFixedSize(scaled(this, 326), scaled(this, 167));

    LblAbout = new QLabel(this);
    LblAbout->setObjectName(QStringLiteral("LblAbout"));
    LblAbout->setAttribute(Qt::WA_TranslucentBackground);
    LblAbout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.75);
    LblAbout->setFont(font);
    // Plain text keeps the leading spaces and line breaks just as AboutText wrote them.
    LblAbout->setTextFormat(Qt::PlainText);
    LblAbout->setText(AboutText(languageIndex));
    LblAbout->setGeometry(scaled(this, 48), scaled(this, 8), scaled(this, 251), scaled(this, 101));

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(1);
    line->setGeometry(0, scaled(this, 120), width(), 2);

    CmdClose = new QPushButton(LoadText(languageIndex, TextId::Ok), this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    CmdClose->setGeometry(scaled(this, 240), scaled(this, 136), scaled(this, 73), scaled(this, 25));
    CmdClose->setDefault(true);
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::accept);

    // This needs the final size, so it comes after setFixedSize. On a 1920 by 1080 screen at 96
    // dots per inch, the centre (959, 539) less the dialog's own (162, 83) puts the corner at
    // (797, 456).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}
