/*
 * Compares the program's image with a data file or with the radio and shows the result in an
 * embedded DifferencePanel. The option buttons choose the source; either way ImageNeeded is
 * emitted before the image is taken from state_, and the panel receives both sides with the byte
 * ranges to compare. CompareWithRadio waits in a modal dialog whose event loop can still bring
 * calls to this window, so reading_ turns away a second comparison until the read has ended.
 */
#include "comparewindow/frmCompare.h"

#include "comparewindow/CompareTwips.h"
#include "comparewindow/DifferencePanel.h"
#include "comparewindow/frmRadioRead.h"
#include "files/DataFile.h"
#include "files/FileCommands.h"
#include "imagecompare/CompareRanges.h"
#include "link/SerialPortNames.h"
#include "model/ProgramState.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// At 96 DPI one pixel is 15 twips, so the window opens at 600 by 440 pixels with a margin of 8.
constexpr int kWindowWidth = 9000; // twips
constexpr int kWindowHeight = 6600;
constexpr int kMargin = 120;

const QString kProductCaption = QStringLiteral("ZQ-P3");
const QString kErrorCaption = QStringLiteral("Error");
} // namespace

frmCompare::frmCompare(ProgramState &state, QWidget *parent)
    : ChildWindow(Frame::Sizable, EscapeKey::Closes, parent), state_(state)
{
    setObjectName(QStringLiteral("frmCompare"));
    // Closing deletes the window, so a pointer kept to it must be able to notice that, as the
    // QPointer in CompareWithRadio does.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildWindow();
    // BuildWindow leaves the captions empty. RefreshFace fills them in and needs the widgets and
    // the panel to exist already.
    RefreshFace();
}

int frmCompare::Twips(int twips) const { return CompareTwips(this, twips); }

void frmCompare::BuildWindow()
{
    lblWith = new QLabel(this);
    lblWith->setObjectName(QStringLiteral("lblWith"));
    optFile = new QRadioButton(this);
    optFile->setObjectName(QStringLiteral("optFile"));
    optFile->setChecked(true);
    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    CmdBrowse = new QPushButton(this);
    CmdBrowse->setObjectName(QStringLiteral("CmdBrowse"));
    optRadio = new QRadioButton(this);
    optRadio->setObjectName(QStringLiteral("optRadio"));
    CmdCompare = new QPushButton(this);
    CmdCompare->setObjectName(QStringLiteral("CmdCompare"));
    CmdCompare->setDefault(true);
    CmdClose = new QPushButton(this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    panel_ = new DifferencePanel(state_.LanguageIndex, this);

    auto *source = new QGridLayout;
    source->addWidget(lblWith, 0, 0, 1, 3);
    source->addWidget(optFile, 1, 0);
    source->addWidget(txtFile, 1, 1);
    source->addWidget(CmdBrowse, 1, 2);
    source->addWidget(optRadio, 2, 0, 1, 3);
    source->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdCompare);
    buttons->addStretch();
    buttons->addWidget(CmdClose);
    auto *layout = new QVBoxLayout(this);
    const int margin = Twips(kMargin);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addLayout(source);
    layout->addLayout(buttons);
    layout->addWidget(panel_, 1);

    // Typing a file name, or choosing one, means comparing with a file.
    connect(txtFile, &QLineEdit::textEdited, this, [this] { optFile->setChecked(true); });
    connect(CmdBrowse, &QPushButton::clicked, this, &frmCompare::CmdBrowse_Click);
    connect(CmdCompare, &QPushButton::clicked, this, &frmCompare::CmdCompare_Click);
    // Enter in the file name compares, as the default button of a dialog would.
    connect(txtFile, &QLineEdit::returnPressed, this, &frmCompare::CmdCompare_Click);
    connect(CmdClose, &QPushButton::clicked, this, &frmCompare::Unload);
    connect(panel_, &DifferencePanel::ChannelCellChosen, this, &frmCompare::ChannelCellChosen);
    resize(Twips(kWindowWidth), Twips(kWindowHeight));
}

void frmCompare::RefreshFace()
{
    const int language = state_.LanguageIndex;
    auto text = [language](int id) { return LoadText(language, id); };
    setWindowTitle(text(TextId::CompareCaption));
    lblWith->setText(text(TextId::CompareWith));
    optFile->setText(text(TextId::CompareDataFileChoice));
    txtFile->setAccessibleName(text(TextId::CompareFileName));
    CmdBrowse->setText(text(TextId::CompareBrowse));
    // The port is looked up at each call, so after a change of port the caption shows the old one
    // until RefreshFace runs again.
    optRadio->setText(text(TextId::CompareRadioChoice)
                          .arg(SerialPortName(state_.ComPortNumber), SerialPortDevice(state_.ComPortNumber)));
    CmdCompare->setText(text(TextId::CompareRun));
    CmdClose->setText(text(TextId::CompareClose));
    // The panel ignores a language it already has, so a refresh for the port's sake leaves the
    // list and its selection alone.
    panel_->SetLanguage(language);
}

QSize frmCompare::DesignedSize() const { return {Twips(kWindowWidth), Twips(kWindowHeight)}; }

QWidget *frmCompare::FirstFocus() const { return txtFile; }

void frmCompare::CmdBrowse_Click()
{
    QFileDialog dialog(this, CaptionWithoutAccessKey(LoadText(state_.LanguageIndex, TextId::CompareBrowse)));
    dialog.setObjectName(QStringLiteral("dlgFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(FileCommands::DataFileFilter());
    // With a full path this also opens the dialog in that file's folder.
    if (!txtFile->text().isEmpty())
        dialog.selectFile(txtFile->text());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    txtFile->setText(dialog.selectedFiles().constFirst());
    // setText does not emit textEdited, so the handler that selects the file option does not run
    // and the option is set here.
    optFile->setChecked(true);
}

void frmCompare::CmdCompare_Click()
{
    // Enter in the file name arrives here too, and reads the radio if that option is still
    // checked. Trimming makes a name of blanks count as empty, which CompareWithFile answers by
    // asking for a file.
    if (optRadio->isChecked())
        CompareWithRadio();
    else
        CompareWithFile(txtFile->text().trimmed());
}

void frmCompare::CompareWithFile(const QString &path)
{
    // A call that comes while the radio is being read is dropped, not kept for later.
    if (reading_)
        return;
    txtFile->setText(path);
    optFile->setChecked(true);
    const int language = state_.LanguageIndex;
    if (path.isEmpty()) {
        QMessageBox::information(this, kProductCaption, LoadText(language, TextId::CompareChooseFile));
        txtFile->setFocus();
        return;
    }
    // The file is read and checked before the panel is touched, so after an error the previous
    // differences stay on show.
    const datafile::ReadResult read = datafile::ReadDataFile(path);
    switch (read.status) {
    case datafile::ReadResult::Status::Ok: break;
    case datafile::ReadResult::Status::IoError:
        QMessageBox::warning(this, kProductCaption, read.errorText);
        return;
    case datafile::ReadResult::Status::Empty:
    case datafile::ReadResult::Status::WrongType:
        QMessageBox::critical(this, kErrorCaption, LoadText(language, TextId::IncorrectFileType));
        return;
    }
    // The receiver has to store the grid before state_.RadioImage is used below. That takes a
    // direct connection; a queued one would deliver the signal too late.
    emit ImageNeeded();
    panel_->ShowComparison({{TextId::CompareThisImage, state_.CurrentFileName, state_.RadioImage},
                            {TextId::CompareDataFile, path, read.image},
                            WholeImageRanges()});
}

void frmCompare::CompareWithRadio()
{
    if (reading_)
        return;
    optRadio->setChecked(true);
    RefreshFace(); // the port may have changed since the caption was set
    emit ImageNeeded();
    const ComparisonSide image{TextId::CompareThisImage, state_.CurrentFileName, state_.RadioImage};
    // Port and language are fixed before the read, so the progress window, the message and the
    // caption of the result agree even if state_ changes meanwhile.
    const int port = state_.ComPortNumber;
    const QString portName = SerialPortName(port);
    const QString device = SerialPortDevice(port);
    const int language = state_.LanguageIndex;

    reading_ = true;
    // Becomes null if this window is deleted while the read runs. After that no member may be
    // touched, not even reading_, so the check comes before anything else.
    const QPointer<frmCompare> self(this);
    const std::optional<RadioReadResult> read = ReadRadioForComparison(this, portName, device, language);
    if (!self)
        return;
    reading_ = false;
    // No image came back. The earlier differences give way to a note, whereas a file that can't be
    // read leaves them in place.
    if (!read) {
        panel_->ShowNothing(LoadText(language, TextId::CompareNotRead));
        return;
    }
    // Only the ranges a read brings back are compared. Elsewhere the scratch image still holds the
    // bytes of a new image, which would show up as differences the radio doesn't have.
    panel_->ShowComparison(
        {image,
         {TextId::CompareRadio, QStringLiteral("%1 (%2)").arg(portName, device), read->image},
         CloneReadRanges()});
}
