/*
 * Reads the radio into a scratch image behind a modal progress dialog. The constructor prepares
 * the CloneSession; Run starts it and waits in exec while the session's signals drive OnProgress,
 * OnCompleted and OnFailed. running_ tells reject whether a session is still to be cancelled, and
 * completed_ tells Run whether there is an image to return. A port that doesn't open, or a
 * cancelled read, gives no result.
 */
#include "comparewindow/frmRadioRead.h"

#include "link/HandshakeSetting.h"
#include "linkdiagnosis/PortDiagnosis.h"
#include "linkdiagnosis/SessionDiagnosis.h"
#include "model/ProgramState.h"
#include "comparewindow/CompareTwips.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// 360 pixels at 96 DPI.
constexpr int kReadWidthTwips = 5400;
} // namespace

frmRadioRead::frmRadioRead(const QString &portName, const QString &devicePath, int languageIndex,
                           QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      languageIndex_(languageIndex)
{
    setObjectName(QStringLiteral("frmRadioRead"));
    setWindowTitle(LoadText(languageIndex, TextId::CompareCaption));
    // The radio's answers land in a scratch image that starts as a new one.
    ProgramState scratch;
    scratch.BuildDefaultImage();
    image_ = scratch.RadioImage;
    // The session fills image_, the member Run returns, so it must hold the new image before the
    // session starts.
    session_ = new CloneSession(CloneRead, image_, nullptr, this);
    session_->setDevicePath(devicePath);
    session_->setLanguageIndex(languageIndex);
    const HandshakeChoice handshake = LoadHandshake(languageIndex);
    // A warning goes to the log only; the read goes on with the letters LoadHandshake returned.
    if (!handshake.warning.isEmpty())
        qWarning("%s", qPrintable(handshake.warning));
    session_->setHandshake(handshake.letters);
    connect(session_, &CloneSession::progressChanged, this, &frmRadioRead::OnProgress);
    connect(session_, &CloneSession::completed, this, &frmRadioRead::OnCompleted);
    connect(session_, &CloneSession::failed, this, &frmRadioRead::OnFailed);

    lblReading = new QLabel(LoadText(languageIndex, TextId::CompareReading).arg(portName, devicePath), this);
    lblReading->setObjectName(QStringLiteral("lblReading"));
    lblReading->setWordWrap(true);
    prgRead = new QProgressBar(this);
    prgRead->setObjectName(QStringLiteral("prgRead"));
    prgRead->setRange(0, session_->progressMaximum());
    prgRead->setValue(0);
    CmdCancel = new QPushButton(LoadText(languageIndex, TextId::Cancel), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    connect(CmdCancel, &QPushButton::clicked, this, &frmRadioRead::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblReading);
    layout->addWidget(prgRead);
    layout->addLayout(buttons);
    setMinimumWidth(CompareTwips(this, kReadWidthTwips));
}

// The session is a child object and is deleted by the base class after image_ is gone, so it is
// closed here while the members still exist.
frmRadioRead::~frmRadioRead() { session_->Close(); }

std::optional<RadioReadResult> frmRadioRead::Run()
{
    if (!session_->Begin()) {
        // The port's own complaint, then what the system tells about why.
        const QString why = FindingsText(
            DiagnoseOpenFailure(session_->devicePath(), SystemPaths::Real(), languageIndex_), languageIndex_);
        const QString error = session_->errorString();
        // This dialog has not been shown yet, so the message is placed over the parent.
        QMessageBox::warning(parentWidget(), QStringLiteral("ZQ-P3"),
                             why.isEmpty() ? error : error + QStringLiteral("\n\n") + why);
        return std::nullopt;
    }
    // Must be set before exec, because reject cancels the session only while it is set.
    running_ = true;
    exec();
    running_ = false;
    // An unfinished read can leave image_ partly filled, so it is handed out only after
    // OnCompleted has run.
    if (!completed_)
        return std::nullopt;
    return RadioReadResult{image_, session_->radioBand()};
}

void frmRadioRead::OnProgress(int value, int maximum)
{
    // The maximum goes first, since QProgressBar ignores a value outside its range.
    prgRead->setMaximum(maximum);
    prgRead->setValue(value);
}

void frmRadioRead::OnCompleted()
{
    completed_ = true;
    running_ = false;
    session_->Close();
    accept();
}

void frmRadioRead::OnFailed(CloneSession::Failure reason, const QString &message)
{
    QMessageBox question(QMessageBox::Critical, QStringLiteral("Error"),
                         LoadText(languageIndex_, TextId::CheckConnection),
                         QMessageBox::Retry | QMessageBox::Cancel, this);
    question.setDefaultButton(QMessageBox::Retry);
    // What failed, then its likely cause and the remedy.
    const QString why = FindingsText(
        DiagnoseCloneFailure(*session_, reason, SystemPaths::Real(), languageIndex_), languageIndex_);
    question.setInformativeText(why.isEmpty() ? message : message + QStringLiteral("\n\n") + why);
    // Retry goes on with the same session inside the same exec, so Run simply keeps waiting.
    if (question.exec() == QMessageBox::Retry) {
        prgRead->setValue(0);
        session_->Retry();
        return;
    }
    // running_ is still set, so this also cancels the session.
    reject();
}

void frmRadioRead::reject()
{
    // Sends "DONE" so the radio leaves clone mode, then closes the port.
    if (running_) {
        // Cleared first, so that another reject arriving during Cancel doesn't cancel a second
        // time.
        running_ = false;
        session_->Cancel();
    }
    QDialog::reject();
}

std::optional<RadioReadResult> ReadRadioForComparison(QWidget *parent, const QString &portName,
                                                      const QString &devicePath, int languageIndex)
{
    // The dialog lives for this call only, and its destructor closes the session whichever way Run
    // ends.
    frmRadioRead dialog(portName, devicePath, languageIndex, parent);
    return dialog.Run();
}
