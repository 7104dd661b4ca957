/*
 * Runs one clone with the radio, a read or a write, in a fixed-size dialog around a CloneSession.
 * Begin starts session_, whose signals move the progress bar and lead to onCompleted or onFailed;
 * a write can also pause in onOutOfBand until the user agrees. A write may use two further read
 * sessions: previewSession_ fetches what the radio holds before writing, and verifySession_ reads
 * the memory back afterwards. Whether those pointers are set decides which session Cancel ends, so
 * endPreview clears its own. logWrite records how a write ended.
 */
#include "clonewindow/frmClone.h"

#include "clonewindow/OutOfBandQuestion.h"
#include "comparewindow/DifferencePanel.h"
#include "imagecompare/WriteChanges.h"
#include "fleet/FleetDocument.h"
#include "fleet/ProgrammingLog.h"
#include "history/DataFolder.h"
#include "linkdiagnosis/SerialDeviceList.h"
#include "link/WriteVerify.h"

#include "link/HandshakeSetting.h"
#include "linkdiagnosis/PortDiagnosis.h"
#include "linkdiagnosis/SessionDiagnosis.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"
#include "settings/SettingsStore.h"
#include "texts/StringIds.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <algorithm>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int DialogHeightTwips = 2200;
constexpr int LogHeightTwips = 3600;
constexpr int DialogWidthTwips = 5400;
const char *const DiagnosticSettingName = "Link/CloneDiagnostic";
const char *const DiagnosticEnvironmentName = "ZQP3_CLONE_DIAGNOSTIC";
constexpr int MaxDifferencesShown = 20;
} // namespace

bool frmClone::DiagnosticToggleEnabled()
{
    // A non-empty environment variable overrides the stored setting: "0" turns the toggle off, any
    // other text turns it on. Unset or empty falls through to the setting, which defaults to off.
    const QByteArray env = qgetenv(DiagnosticEnvironmentName);
    if (!env.isEmpty())
        return env != "0";
    return OpenSettings()->value(QString::fromLatin1(DiagnosticSettingName), false).toBool();
}

frmClone::frmClone(ProgramState &state, int cloneDirection, const GridTexts *grid, const QString &devicePath,
                   QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::CustomizeWindowHint),
      state_(state)
{
    // Any value other than CloneWrite becomes a read, so an unexpected number can never start a
    // write.
    const int direction = cloneDirection == CloneWrite ? CloneWrite : CloneRead;
    if (direction == CloneWrite && !grid) {
        // imageTexts_ owns the texts made here, because both the session and the later preview use
        // the grid beyond this constructor. A read goes without them.
        imageTexts_ = std::make_unique<ImageGridTexts>(state_);
        grid = imageTexts_.get();
    }
    grid_ = grid;
    session_ = new CloneSession(direction, state_.RadioImage, grid, this);
    // The preview starts from this image and compares the radio's contents with it.
    imageToWrite_ = state_.RadioImage;
    if (direction == CloneWrite)
        logName_ = DocumentLogNameOf(state_);
    session_->setDevicePath(devicePath);
    session_->setLanguageIndex(state_.LanguageIndex);
    const HandshakeChoice handshake = LoadHandshake(state_.LanguageIndex);
    session_->setHandshake(handshake.letters);
    if (direction == CloneWrite) {
        // With Ask the session waits for an answer, and onOutOfBand must either call
        // ContinueWrite() or cancel.
        session_->setOutOfBandPolicy(CloneSession::OutOfBandPolicy::Ask);
        // Queued: the question runs its own event loop, not inside the line's signal.
        connect(session_, &CloneSession::outOfBandFound, this, &frmClone::onOutOfBand, Qt::QueuedConnection);
    }

    Picture1 = new QWidget(this);
    lblPercent = new QLabel(Picture1);
    lblPercent->setAttribute(Qt::WA_TranslucentBackground);
    lblWarning = new QLabel(Picture1);
    lblWarning->setWordWrap(true);
    lblWarning->setText(handshake.warning);
    lblWarning->setVisible(!handshake.warning.isEmpty());
    if (!handshake.warning.isEmpty())
        qWarning("%s", qPrintable(handshake.warning));
    prgPercent = new QProgressBar(Picture1);
    prgPercent->setTextVisible(false);
    CmdBegin = new QPushButton(Picture1);
    CmdCancel = new QPushButton(Picture1);
    Command1 = new QPushButton(Picture1);
    if (direction == CloneWrite) {
        ChkVerify = new QCheckBox(Picture1);
        ChkVerify->setObjectName(QStringLiteral("ChkVerify"));
        ChkVerify->setText(state_.LoadText(TextId::VerifyAfterWriting));
        // Set before toggled is connected, so loading the stored choice does not write it straight
        // back. Without a stored choice verification is on.
        ChkVerify->setChecked(OpenSettings()->value(QString::fromLatin1(VerifySettingName), true).toBool());
        connect(ChkVerify, &QCheckBox::toggled, this,
                [](bool on) { OpenSettings()->setValue(QString::fromLatin1(VerifySettingName), on); });
    }
    if (direction == CloneWrite) {
        CmdShowChanges = new QPushButton(Picture1);
        CmdShowChanges->setObjectName(QStringLiteral("CmdShowChanges"));
        CmdShowChanges->setText(state_.LoadText(TextId::ShowChanges));
        connect(CmdShowChanges, &QPushButton::clicked, this, &frmClone::CmdShowChanges_Click);
    }
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    prgPercent->setObjectName(QStringLiteral("prgPercent"));
    CmdBegin->setObjectName(QStringLiteral("CmdBegin"));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addStretch();
    // CmdShowChanges and ChkVerify are made only for a write; on a read they stay null, which is
    // why their uses are guarded.
    if (CmdShowChanges)
        buttons->addWidget(CmdShowChanges);
    buttons->addWidget(CmdBegin);
    buttons->addWidget(CmdCancel);
    auto *top = new QVBoxLayout(Picture1);
    top->addWidget(lblPercent);
    top->addWidget(prgPercent);
    top->addWidget(lblWarning);
    if (ChkVerify)
        top->addWidget(ChkVerify);
    top->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Picture1);
    outer->addWidget(Text1);

    connect(CmdBegin, &QPushButton::clicked, this, &frmClone::CmdBegin_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &frmClone::CmdCancel_Click);
    connect(Command1, &QPushButton::clicked, this, &frmClone::Command1_Click);
    connect(session_, &CloneSession::progressChanged, this, &frmClone::onProgress);
    connect(session_, &CloneSession::completed, this, &frmClone::onCompleted);
    connect(session_, &CloneSession::failed, this, &frmClone::onFailed);

    // Opening: log off and empty, captions, the 0% form; the port stays closed.
    setWindowTitle(
        state_.LoadText(direction == CloneRead ? TextId::CloneReadCaption : TextId::CloneWriteCaption));
    CmdBegin->setText(state_.LoadText(direction == CloneRead ? TextId::TipRead : TextId::TipWrite));
    CmdCancel->setText(state_.LoadText(TextId::Cancel));
    CmdBegin->setDefault(true);
    // The session supplies the number of steps, and the percentage is worked out from the same
    // maximum.
    prgPercent->setRange(0, session_->progressMaximum());
    prgPercent->setValue(0);
    setPercentText(0, session_->progressMaximum());
    Text1->clear();
    Command1->setVisible(DiagnosticToggleEnabled());
    applyLayout();
}

frmClone::~frmClone()
{
    // The sessions are children of the dialog, so Qt deletes them only after this class's own
    // members are gone. Closing them here ends their work while readBack_, radioNow_ and
    // imageTexts_ still exist.
    if (previewSession_)
        previewSession_->Close();
    if (verifySession_)
        verifySession_->Close();
    session_->Close();
}

// There are 1440 twips to an inch: at 96 dpi the width of 5400 becomes 360 pixels. The integer
// division drops fractions, so 2200 gives 146.
int frmClone::twipsToPixels(int twips) const { return twips * logicalDpiY() / 1440; }

void frmClone::applyLayout()
{
    // Diagnostic mode decides the whole form, so this runs again whenever the mode changes.
    const bool on = session_->diagnosticMode();
    Command1->setText(on ? QStringLiteral("调试：开") : QStringLiteral("调试：关"));
    Text1->setVisible(on);
    Text1->setFixedHeight(twipsToPixels(LogHeightTwips));
    // At 96 dpi the height is 146 pixels without the log and 386 with it (5800 twips), plus the
    // check box on a write. Larger fonts or a wrapped warning can need more than that, so the size
    // hint of Picture1 sets a lower bound for both dimensions.
    const int height = twipsToPixels(DialogHeightTwips + (on ? LogHeightTwips : 0))
        + (ChkVerify ? ChkVerify->sizeHint().height() : 0);
    setFixedSize(std::max(twipsToPixels(DialogWidthTwips), Picture1->sizeHint().width()),
                 std::max(height, (on ? Text1->height() : 0) + Picture1->sizeHint().height()));
}

void frmClone::setPercentText(int value, int maximum)
{
    // Rounded to the nearest whole number: 37 of 128 is 28.9 and shows 29%. A maximum of zero
    // shows 0% rather than dividing by it.
    const int percent = maximum > 0 ? qRound(100.0 * value / maximum) : 0;
    lblPercent->setText(state_.LoadText(verifySession_ ? TextId::Verifying : TextId::CompletionPercentage)
                        + QStringLiteral(":  %1%").arg(percent));
}

void frmClone::onProgress(int value, int maximum)
{
    // The maximum goes first because QProgressBar ignores a value outside its range: with an old
    // maximum of 100, a value of 150 out of 200 would be lost.
    prgPercent->setMaximum(maximum);
    prgPercent->setValue(value);
    setPercentText(value, maximum);
}

void frmClone::showLog(bool scrollToEnd)
{
    Text1->setPlainText(session_->diagnosticLog());
    if (scrollToEnd)
        Text1->verticalScrollBar()->setValue(Text1->verticalScrollBar()->maximum());
}

void frmClone::setIdle(bool idle)
{
    // CmdCancel is left out on purpose of this switch: it has to work while a session runs.
    CmdBegin->setEnabled(idle);
    if (CmdShowChanges)
        CmdShowChanges->setEnabled(idle);
    if (ChkVerify)
        ChkVerify->setEnabled(idle);
}

void frmClone::CmdBegin_Click()
{
    // The controls are locked before the port is opened. After a successful start they stay locked
    // until a completion or failure handler, or a stopped write, frees them.
    setIdle(false);
    Text1->clear();
    if (!session_->Begin()) {
        // The port's own complaint, then what the system tells about why.
        const QString why = FindingsText(
            DiagnoseOpenFailure(session_->devicePath(), SystemPaths::Real(), state_.LanguageIndex),
            state_.LanguageIndex);
        QMessageBox::warning(this, QStringLiteral("ZQ-P3"),
                             why.isEmpty() ? session_->errorString()
                                           : session_->errorString() + QStringLiteral("\n\n") + why);
        setIdle(true);
    }
}

void frmClone::doReadRefresh()
{
    // Shared ending for both directions; a write leaves state_ untouched here.
    if (session_->direction() != CloneRead)
        return;
    // The baseline and band limits are renewed before the signal, so directly connected slots find
    // state_ already up to date. This also runs after a cancelled read, with whatever arrived by
    // then.
    state_.TakeBaseline();
    state_.ResetBandLimits();
    emit readRefresh();
}

QString frmClone::completionText() const
{
    const bool read = session_->direction() == CloneRead;
    QString text = state_.LoadText(read ? TextId::ReadingCompleted : TextId::WritingCompleted);
    if (read)
        return text;
    const QList<OutOfBandChannel> channels = session_->outOfBandChannels();
    if (!channels.isEmpty()) {
        // Channels not left out are the ones written as simplex, so the second number is the
        // remainder: 5 channels with 2 left out give 2 and 3.
        const auto leftOut = std::count_if(channels.begin(), channels.end(), [](const OutOfBandChannel &c) {
            return c.effect == OutOfBandChannel::Effect::LeftOut;
        });
        const RadioBand band = session_->radioBand();
        text += QLatin1Char('\n')
            + state_.LoadText(TextId::OutOfBandSummary)
                  .arg(leftOut)
                  .arg(channels.size() - leftOut)
                  .arg(band.low / 10.0, 0, 'f', 1)
                  .arg(band.high / 10.0, 0, 'f', 1);
    }
    return text;
}

void frmClone::logWrite(const QString &result, bool verified)
{
    // The radio is described by session_ even after a verification, since the row is about the
    // write and not the read that checked it.
    const QString device = session_->devicePath();
    ProgrammingLogRow row =
        RadioLogRow(device, ByIdNames(ResolvedDevicePath(device), SystemPaths::Real()).value(0),
                    session_->handshakeReply(), session_->radioBand());
    row.dataFile = logName_.dataFile;
    row.dataFileSha256 = logName_.sha256;
    row.result = result;
    row.verified = verified;
    // Needs the sent flag, the work image and the channel list together, because the image sent
    // can differ from the document when channels fall outside the band.
    NoteImageSent(row, session_->writeFrameSent(), session_->workImage(), session_->outOfBandChannels());
    QString error;
    if (AppendProgrammingLogRow(ProgrammingLogPath(AppDataFolder()), row, &error))
        return;
    // The write itself stands as it is; the user learns that no record of it was kept.
    qWarning("the programming log could not be written: %s", qPrintable(error));
    QMessageBox::warning(this, QStringLiteral("ZQ-P3"),
                         state_.LoadText(TextId::FleetLogNotWritten).arg(error));
}

void frmClone::onCompleted()
{
    // With verification wanted nothing is logged or announced yet; the outcome is known only in
    // onVerifyCompleted or endVerifyUnverified, and logging here too would give the write two
    // rows.
    if (session_->direction() == CloneWrite && ChkVerify && ChkVerify->isChecked()) {
        startVerify();
        return;
    }
    if (session_->direction() == CloneWrite)
        logWrite(LogResultWritten(false), false);
    setIdle(true);
    if (session_->diagnosticMode())
        showLog(true);
    doReadRefresh();
    QMessageBox::information(this, QStringLiteral("ZQ-P3"), completionText());
    // In diagnostic mode the dialog stays open so that the log can be read.
    if (!session_->diagnosticMode())
        accept();
}

void frmClone::startVerify()
{
    // The read brings back part of the memory; the rest keeps what was
    // written, so only bytes read can differ.
    readBack_ = session_->workImage();
    delete verifySession_;
    // A read needs no grid texts. Setting verifySession_ also switches the percentage caption to
    // the verifying text, so it has to be in place before setPercentText() below.
    verifySession_ = new CloneSession(CloneRead, readBack_, nullptr, this);
    verifySession_->setDevicePath(session_->devicePath());
    verifySession_->setLanguageIndex(state_.LanguageIndex);
    // The same device, handshake and diagnostic mode as the write, so the check talks to the radio
    // in the same way.
    verifySession_->setHandshake(session_->handshake());
    verifySession_->setDiagnosticMode(session_->diagnosticMode());
    connect(verifySession_, &CloneSession::progressChanged, this, &frmClone::onProgress);
    connect(verifySession_, &CloneSession::completed, this, &frmClone::onVerifyCompleted);
    connect(verifySession_, &CloneSession::failed, this, &frmClone::onFailed);
    prgPercent->setRange(0, verifySession_->progressMaximum());
    prgPercent->setValue(0);
    setPercentText(0, verifySession_->progressMaximum());
    // The write has already succeeded at this point, so failing to open the port ends as written
    // but unverified, not as a failed write.
    if (!verifySession_->Begin()) {
        QMessageBox::warning(this, QStringLiteral("ZQ-P3"), verifySession_->errorString());
        endVerifyUnverified();
    }
}

void frmClone::CmdShowChanges_Click()
{
    // A read that changes nothing: the radio's answers land in a scratch image.
    radioNow_ = imageToWrite_;
    delete previewSession_;
    previewSession_ = new CloneSession(CloneRead, radioNow_, nullptr, this);
    previewSession_->setDevicePath(session_->devicePath());
    previewSession_->setLanguageIndex(state_.LanguageIndex);
    previewSession_->setHandshake(session_->handshake());
    connect(previewSession_, &CloneSession::progressChanged, this, &frmClone::onProgress);
    connect(previewSession_, &CloneSession::completed, this, &frmClone::onPreviewCompleted);
    connect(previewSession_, &CloneSession::failed, this, &frmClone::onPreviewFailed);
    // Begin is locked as well, so a write cannot start on the same port while the preview is using
    // it.
    setIdle(false);
    prgPercent->setRange(0, previewSession_->progressMaximum());
    prgPercent->setValue(0);
    if (!previewSession_->Begin()) {
        QMessageBox::warning(this, QStringLiteral("ZQ-P3"), previewSession_->errorString());
        endPreview();
    }
}

void frmClone::endPreview()
{
    // Called from every end of the preview: a port that did not open, failure, completion and
    // Cancel.
    if (previewSession_) {
        previewSession_->Close();
        // The completion and failure handlers run inside a signal of this very session, so it must
        // not be deleted until control is back in the event loop.
        previewSession_->deleteLater();
        // From here on CmdCancel_Click treats Cancel as meant for the dialog's own session again.
        previewSession_ = nullptr;
    }
    setIdle(true);
    // The bar returns to session_'s scale at 0%, ready for the write.
    prgPercent->setRange(0, session_->progressMaximum());
    prgPercent->setValue(0);
    setPercentText(0, session_->progressMaximum());
}

void frmClone::onPreviewFailed(CloneSession::Failure reason, const QString &message)
{
    // The diagnosis is made first because it examines the failed session, which endPreview() gives
    // up.
    const QString why = FindingsText(
        DiagnoseCloneFailure(*previewSession_, reason, SystemPaths::Real(), state_.LanguageIndex),
        state_.LanguageIndex);
    cancelSession(*previewSession_);
    endPreview();
    QMessageBox::warning(this, QStringLiteral("ZQ-P3"),
                         why.isEmpty() ? message : message + QStringLiteral("\n\n") + why);
}

void frmClone::onPreviewCompleted()
{
    // What the write would send after the band filter, against what the radio holds now.
    Comparison comparison = WriteChangesComparison(radioNow_, session_->devicePath(), imageToWrite_, *grid_,
                                                   previewSession_->radioBand());
    comparison.second.name = QFileInfo(state_.CurrentFileName).fileName();
    // The comparison needed the radio band from the preview session, so the session is released
    // only now. That also closes the port before the dialog below waits for the user.
    endPreview();

    QDialog changes(this);
    changes.setObjectName(QStringLiteral("ChangesDialog"));
    changes.setWindowTitle(state_.LoadText(TextId::ShowChangesCaption));
    auto *panel = new DifferencePanel(state_.LanguageIndex, &changes);
    panel->ShowComparison(comparison);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &changes);
    connect(buttons, &QDialogButtonBox::rejected, &changes, &QDialog::reject);
    auto *layout = new QVBoxLayout(&changes);
    layout->addWidget(panel);
    layout->addWidget(buttons);
    changes.resize(640, 420);
    changes.exec();
}

void frmClone::onVerifyCompleted()
{
    setIdle(true);
    if (verifySession_->diagnosticMode())
        showLog(true);
    // workImage() is the reference, not the document's image, since it is what the write worked
    // from.
    const QList<VerifyDifference> differences = CompareReadBack(session_->workImage(), readBack_);
    // Logged before any message box opens, so the record does not wait for the user to answer. A
    // failed row carries the number of differences in its reason.
    logWrite(differences.isEmpty() ? LogResultWritten(true)
                                   : LogResultFailed(LogVerifyReason(int(differences.size()))),
             differences.isEmpty());
    if (!differences.isEmpty()) {
        QStringList lines;
        // A long list is cut: 25 differences give 20 lines and an ellipsis, while the message
        // still states 25.
        for (const VerifyDifference &difference : differences.mid(0, MaxDifferencesShown))
            lines << VerifyDifferenceText(difference, state_.LanguageIndex);
        if (differences.size() > MaxDifferencesShown)
            lines << QStringLiteral("\u2026");
        QMessageBox::critical(this, QStringLiteral("ZQ-P3"),
                              state_
                                  .LoadText(differences.size() == 1 ? TextId::VerifyFoundOneDifference
                                                                    : TextId::VerifyFoundDifferences)
                                  .arg(differences.size())
                                  .arg(lines.join(QLatin1Char('\n'))));
        // A mismatch closes the dialog as rejected even in diagnostic mode, unlike the successful
        // ending below.
        done(QDialog::Rejected);
        return;
    }
    QMessageBox::information(this, QStringLiteral("ZQ-P3"),
                             completionText() + QLatin1Char('\n') + state_.LoadText(TextId::VerifySucceeded));
    if (!verifySession_->diagnosticMode())
        accept();
}

void frmClone::endVerifyUnverified()
{
    // Common ending when the check could not start, failed without a retry or was cancelled. The
    // row says written but not verified, and the dialog result is Rejected although the radio
    // holds the data.
    logWrite(LogResultWritten(false), false);
    // The radio keeps what was written; only the check is missing.
    QMessageBox::warning(this, QStringLiteral("ZQ-P3"),
                         completionText() + QLatin1Char('\n') + state_.LoadText(TextId::WrittenNotVerified));
    done(QDialog::Rejected);
}

void frmClone::onOutOfBand(const QList<OutOfBandChannel> &channels)
{
    // The signal is queued, so the session may have stopped waiting before this slot runs; a
    // question would then have nothing to decide.
    if (!session_->isWaitingForConsent())
        return;
    OutOfBandQuestion question(channels, session_->radioBand(), state_.LanguageIndex, this);
    // Asked again because exec() runs an event loop in which the session can end while the
    // question is open. Continuing is right only if it still waits.
    if (question.exec() == QDialog::Accepted && session_->isWaitingForConsent()) {
        session_->ContinueWrite();
        return;
    }
    // Nothing is written: the radio is told the session is over.
    hide();
    cancelSession();
    done(QDialog::Rejected);
}

void frmClone::onFailed(CloneSession::Failure reason, const QString &message)
{
    // Both the write or read and its verification report here, so the log, the diagnosis and a
    // retry must use the session that failed rather than session_.
    CloneSession &failedSession = activeSession();
    setIdle(true);
    if (failedSession.diagnosticMode())
        showLog(true);
    QMessageBox question(QMessageBox::Critical, QStringLiteral("Error"),
                         state_.LoadText(TextId::CheckConnection), QMessageBox::Retry | QMessageBox::Cancel,
                         this);
    question.setDefaultButton(QMessageBox::Retry);
    // What failed, then its likely cause and the remedy.
    const QString why =
        FindingsText(DiagnoseCloneFailure(failedSession, reason, SystemPaths::Real(), state_.LanguageIndex),
                     state_.LanguageIndex);
    QString details = why.isEmpty() ? message : message + QStringLiteral("\n\n") + why;
    // Another handshake may bring a reply that is not garbled.
    if (reason == CloneSession::Failure::UnusableBand)
        details += QLatin1Char(' ') + state_.LoadText(TextId::RetryStartsOver);
    question.setInformativeText(details);
    // Retry repeats only the failed session: after a failed verification the check runs again, not
    // the write. The display is reset first so that it shows the new attempt from 0%.
    if (question.exec() == QMessageBox::Retry) {
        prgPercent->setValue(0);
        setPercentText(0, failedSession.progressMaximum());
        setIdle(false);
        Text1->clear();
        failedSession.Retry();
        return;
    }
    // The write itself was completed before the check began, so it is logged as unverified rather
    // than as failed.
    if (verifySession_) {
        cancelSession(*verifySession_);
        endVerifyUnverified();
        return;
    }
    // Cancel: the radio is told the session is over; a read keeps what came in.
    // In diagnostic mode the dialog stays up, visible, with its log.
    if (session_->direction() == CloneWrite)
        logWrite(LogResultFailed(LogFailureReason(*session_, reason)), false);
    cancelSession();
    doReadRefresh();
    if (!session_->diagnosticMode())
        done(QDialog::Rejected);
    else
        showLog(true);
}

void frmClone::cancelSession(CloneSession &session)
{
    // Sends "DONE" and lets it drain before closing the port. A port that
    // cannot be reopened for it (the cable was pulled) is reported as Begin
    // reports it; the dialog ends all the same.
    if (!session.Cancel()) {
        QMessageBox::warning(this, QStringLiteral("ZQ-P3"), session.errorString());
        return;
    }
    // Blocks in a local event loop until the session reports cancelled. Callers can therefore
    // close the dialog or drop the session as soon as this returns.
    QEventLoop drain;
    connect(&session, &CloneSession::cancelled, &drain, &QEventLoop::quit);
    drain.exec();
}

void frmClone::cancelSession() { cancelSession(*session_); }

void frmClone::CmdCancel_Click()
{
    // The order of the cases matters: a preview or a verification is a session of its own and is
    // ended first. Cancelling a preview returns to the idle dialog with nothing written.
    if (previewSession_) {
        cancelSession(*previewSession_);
        endPreview();
        return;
    }
    // Hidden first, so that the dialog does not linger on screen while the session drains.
    if (verifySession_) {
        hide();
        cancelSession(*verifySession_);
        endVerifyUnverified();
        return;
    }
    // Frames have already reached the radio, so the user must be told and the log needs a row; the
    // plain path below does neither.
    if (isWritingFrames()) {
        stopWritePartWay();
        return;
    }
    const bool stayOpen = session_->diagnosticMode();
    if (!stayOpen)
        hide();
    cancelSession();
    doReadRefresh();
    if (!stayOpen)
        done(QDialog::Rejected);
}

bool frmClone::isWritingFrames() const
{
    // writeFrameSent() separates a write still at its opening exchange, which can be dropped
    // quietly, from one that has begun to change the radio.
    return session_->direction() == CloneWrite && session_->isRunning() && session_->writeFrameSent();
}

void frmClone::stopWritePartWay()
{
    // Taken before the session is cancelled, so the log and the message name the same point, for
    // example "stopped at 40%".
    const int percent = session_->progressPercent();
    const bool stayOpen = session_->diagnosticMode();
    if (!stayOpen)
        hide();
    cancelSession();
    logWrite(LogResultFailed(QStringLiteral("stopped at %1%").arg(percent)), false);
    QMessageBox::warning(this, QStringLiteral("ZQ-P3"),
                         state_.LoadText(TextId::WriteStoppedPartWay).arg(percent));
    if (!stayOpen)
        done(QDialog::Rejected);
    else
        setIdle(true);
}

void frmClone::Command1_Click()
{
    // The mode changes before applyLayout(), which reads it to choose the caption and to show or
    // hide the log.
    session_->setDiagnosticMode(!session_->diagnosticMode());
    Text1->clear();
    applyLayout();
}

void frmClone::reject()
{
    // The close box or Escape during the write frames would leave the radio
    // part-written without a word: it stops the write as Cancel does.
    if (isWritingFrames()) {
        stopWritePartWay();
        return;
    }
    // done(), used by the other endings, does not pass through reject(), so the close box and
    // Escape must close the sessions themselves.
    if (verifySession_)
        verifySession_->Close();
    session_->Close();
    QDialog::reject();
}
