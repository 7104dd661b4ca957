#include "comparewindow/frmCompare.h"

#include "comparewindow/DifferencePanel.h"
#include "files/DataFile.h"
#include "files/FileCommands.h"
#include "imagecompare/CompareRanges.h"
#include "link/CloneSession.h"
#include "link/HandshakeSetting.h"
#include "link/SerialPortNames.h"
#include "linkdiagnosis/PortDiagnosis.h"
#include "linkdiagnosis/SessionDiagnosis.h"
#include "model/ProgramState.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kWindowWidth = 9000; // twips
constexpr int kWindowHeight = 6600;
constexpr int kMargin = 120;
constexpr int kReadWindowWidth = 5400;

const QString kProductCaption = QStringLiteral("ZQ-P3");
const QString kErrorCaption = QStringLiteral("Error");
} // namespace

frmCompare::frmCompare(ProgramState &state, QWidget *parent) : QWidget(parent), state_(state)
{
    setObjectName(QStringLiteral("frmCompare"));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildWindow();
    RefreshFace();
}

frmCompare::~frmCompare()
{
    // A read still running when the window goes (the main window closing)
    // is ended as Cancel ends it, so the radio leaves clone mode.
    if (session_)
        session_->Cancel();
}

int frmCompare::Twips(int twips) const
{
    return static_cast<int>(std::lround(twips * logicalDpiX() / 1440.0));
}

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
    CmdBrowse->setText(text(TextId::CompareBrowse));
    optRadio->setText(text(TextId::CompareRadioChoice)
                          .arg(SerialPortName(state_.ComPortNumber), SerialPortDevice(state_.ComPortNumber)));
    CmdCompare->setText(text(TextId::CompareRun));
    CmdClose->setText(text(TextId::CompareClose));
    panel_->SetLanguage(language);
}

QMdiSubWindow *frmCompare::ShowIn(QMdiArea &area)
{
    QMdiSubWindow *sub =
        area.addSubWindow(this,
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    sub->resize(QSize(Twips(kWindowWidth), Twips(kWindowHeight)).expandedTo(sub->minimumSizeHint()));
    sub->show();
    area.setActiveSubWindow(sub);
    sub->raise();
    txtFile->setFocus();
    return sub;
}

void frmCompare::CmdBrowse_Click()
{
    QFileDialog dialog(this, CaptionWithoutAccessKey(LoadText(state_.LanguageIndex, TextId::CompareBrowse)));
    dialog.setObjectName(QStringLiteral("dlgFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(FileCommands::DataFileFilter());
    if (!txtFile->text().isEmpty())
        dialog.selectFile(txtFile->text());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    txtFile->setText(dialog.selectedFiles().constFirst());
    optFile->setChecked(true);
}

void frmCompare::CmdCompare_Click()
{
    if (optRadio->isChecked())
        CompareWithRadio();
    else
        CompareWithFile(txtFile->text().trimmed());
}

void frmCompare::CompareWithFile(const QString &path)
{
    if (IsReading())
        return;
    txtFile->setText(path);
    optFile->setChecked(true);
    const int language = state_.LanguageIndex;
    if (path.isEmpty()) {
        QMessageBox::information(this, kProductCaption, LoadText(language, TextId::CompareChooseFile));
        txtFile->setFocus();
        return;
    }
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
    emit ImageNeeded();
    panel_->ShowComparison({{TextId::CompareThisImage, state_.CurrentFileName, state_.RadioImage},
                            {TextId::CompareDataFile, path, read.image},
                            WholeImageRanges()});
}

QString frmCompare::RadioName() const
{
    return QStringLiteral("%1 (%2)").arg(SerialPortName(state_.ComPortNumber),
                                         SerialPortDevice(state_.ComPortNumber));
}

void frmCompare::CompareWithRadio()
{
    if (IsReading())
        return;
    optRadio->setChecked(true);
    RefreshFace(); // the port may have changed since the caption was set
    const int language = state_.LanguageIndex;
    emit ImageNeeded();
    imageBeforeRead_ = state_.RadioImage;
    radioName_ = RadioName();
    // The radio's answers land in a scratch image; bytes a read does not
    // bring back are not compared.
    ProgramState scratch;
    scratch.BuildDefaultImage();
    radioImage_ = scratch.RadioImage;

    session_ = new CloneSession(CloneRead, radioImage_, nullptr, this);
    session_->setDevicePath(SerialPortDevice(state_.ComPortNumber));
    session_->setLanguageIndex(language);
    const HandshakeChoice handshake = LoadHandshake(language);
    if (!handshake.warning.isEmpty())
        qWarning("%s", qPrintable(handshake.warning));
    session_->setHandshake(handshake.letters);
    connect(session_, &CloneSession::progressChanged, this, &frmCompare::OnReadProgress);
    connect(session_, &CloneSession::completed, this, &frmCompare::OnReadCompleted);
    connect(session_, &CloneSession::failed, this, &frmCompare::OnReadFailed);

    if (!session_->Begin()) {
        const QString why = FindingsText(
            DiagnoseOpenFailure(session_->devicePath(), SystemPaths::Real(), language), language);
        const QString error = session_->errorString();
        EndRead(LoadText(language, TextId::CompareNotRead));
        QMessageBox::warning(this, kProductCaption,
                             why.isEmpty() ? error : error + QStringLiteral("\n\n") + why);
        return;
    }

    // The progress, modal while the read runs; Cancel, Escape or its close
    // box end the read as the clone dialog's Cancel does.
    readWindow_ = new QDialog(
        this, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    readWindow_->setObjectName(QStringLiteral("frmCompareRead"));
    readWindow_->setWindowTitle(LoadText(language, TextId::CompareCaption));
    auto *label = new QLabel(LoadText(language, TextId::CompareReading)
                                 .arg(SerialPortName(state_.ComPortNumber), session_->devicePath()),
                             readWindow_);
    label->setWordWrap(true);
    prgRead = new QProgressBar(readWindow_);
    prgRead->setObjectName(QStringLiteral("prgRead"));
    prgRead->setRange(0, session_->progressMaximum());
    prgRead->setValue(0);
    auto *cancel = new QPushButton(LoadText(language, TextId::Cancel), readWindow_);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(readWindow_);
    layout->addWidget(label);
    layout->addWidget(prgRead);
    layout->addLayout(buttons);
    readWindow_->setMinimumWidth(Twips(kReadWindowWidth));
    connect(cancel, &QPushButton::clicked, readWindow_.data(), &QDialog::reject);
    connect(readWindow_.data(), &QDialog::rejected, this, [this] {
        if (!session_)
            return;
        session_->Cancel();
        EndRead(LoadText(state_.LanguageIndex, TextId::CompareNotRead));
    });
    readWindow_->setWindowModality(Qt::ApplicationModal);
    readWindow_->show();
}

void frmCompare::OnReadProgress(int value, int maximum)
{
    if (!prgRead)
        return;
    prgRead->setMaximum(maximum);
    prgRead->setValue(value);
}

void frmCompare::OnReadCompleted()
{
    const Comparison comparison{{TextId::CompareThisImage, state_.CurrentFileName, imageBeforeRead_},
                                {TextId::CompareRadio, radioName_, radioImage_},
                                CloneReadRanges()};
    EndRead(QString());
    panel_->ShowComparison(comparison);
}

void frmCompare::OnReadFailed(CloneSession::Failure reason, const QString &message)
{
    const int language = state_.LanguageIndex;
    QMessageBox question(QMessageBox::Critical, kErrorCaption, LoadText(language, TextId::CheckConnection),
                         QMessageBox::Retry | QMessageBox::Cancel,
                         readWindow_ ? static_cast<QWidget *>(readWindow_.data()) : this);
    question.setDefaultButton(QMessageBox::Retry);
    // What failed, then its likely cause and the remedy.
    const QString why =
        FindingsText(DiagnoseCloneFailure(*session_, reason, SystemPaths::Real(), language), language);
    question.setInformativeText(why.isEmpty() ? message : message + QStringLiteral("\n\n") + why);
    const QPointer<frmCompare> self(this);
    const int answer = question.exec();
    if (!self || !session_)
        return;
    if (answer == QMessageBox::Retry) {
        if (prgRead)
            prgRead->setValue(0);
        session_->Retry();
        return;
    }
    session_->Cancel();
    EndRead(LoadText(language, TextId::CompareNotRead));
}

void frmCompare::EndRead(const QString &message)
{
    if (session_) {
        session_->Close();
        session_->deleteLater();
        session_ = nullptr;
    }
    prgRead = nullptr;
    if (readWindow_) {
        // Hidden, not rejected: that would count as a cancel.
        QDialog *window = readWindow_;
        readWindow_ = nullptr;
        window->hide();
        window->deleteLater();
    }
    if (!message.isNull())
        panel_->ShowNothing(message);
}

void frmCompare::Unload() { OuterWindow()->close(); }

QWidget *frmCompare::OuterWindow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return this;
}

void frmCompare::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!unloaded_) {
        unloaded_ = true;
        emit Unloaded();
    }
}
