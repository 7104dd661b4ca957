#include "clonewindow/frmClone.h"

#include "link/HandshakeSetting.h"
#include "linkdiagnosis/PortDiagnosis.h"
#include "linkdiagnosis/SessionDiagnosis.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"
#include "settings/SettingsStore.h"
#include "texts/StringIds.h"

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>

namespace {
constexpr int DialogHeightTwips = 2200;
constexpr int LogHeightTwips = 3600;
constexpr int DialogWidthTwips = 5400;
const char *const DiagnosticSettingName = "Link/CloneDiagnostic";
const char *const DiagnosticEnvironmentName = "ZQP3_CLONE_DIAGNOSTIC";
} // namespace

bool frmClone::DiagnosticToggleEnabled()
{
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
    const int direction = cloneDirection == CloneWrite ? CloneWrite : CloneRead;
    if (direction == CloneWrite && !grid) {
        imageTexts_ = std::make_unique<ImageGridTexts>(state_);
        grid = imageTexts_.get();
    }
    session_ = new CloneSession(direction, state_.RadioImage, grid, this);
    session_->setDevicePath(devicePath);
    session_->setLanguageIndex(state_.LanguageIndex);
    const HandshakeChoice handshake = LoadHandshake(state_.LanguageIndex);
    session_->setHandshake(handshake.letters);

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
    buttons->addWidget(CmdBegin);
    buttons->addWidget(CmdCancel);
    auto *top = new QVBoxLayout(Picture1);
    top->addWidget(lblPercent);
    top->addWidget(prgPercent);
    top->addWidget(lblWarning);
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
    prgPercent->setRange(0, session_->progressMaximum());
    prgPercent->setValue(0);
    setPercentText(0, session_->progressMaximum());
    Text1->clear();
    Command1->setVisible(DiagnosticToggleEnabled());
    applyLayout();
}

frmClone::~frmClone() { session_->Close(); }

int frmClone::twipsToPixels(int twips) const { return twips * logicalDpiY() / 1440; }

void frmClone::applyLayout()
{
    const bool on = session_->diagnosticMode();
    Command1->setText(on ? QStringLiteral("调试：开") : QStringLiteral("调试：关"));
    Text1->setVisible(on);
    Text1->setFixedHeight(twipsToPixels(LogHeightTwips));
    const int height = twipsToPixels(DialogHeightTwips + (on ? LogHeightTwips : 0));
    setFixedSize(std::max(twipsToPixels(DialogWidthTwips), Picture1->sizeHint().width()),
                 std::max(height, (on ? Text1->height() : 0) + Picture1->sizeHint().height()));
}

void frmClone::setPercentText(int value, int maximum)
{
    const int percent = maximum > 0 ? qRound(100.0 * value / maximum) : 0;
    lblPercent->setText(state_.LoadText(TextId::CompletionPercentage)
                        + QStringLiteral(":  %1%").arg(percent));
}

void frmClone::onProgress(int value, int maximum)
{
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

void frmClone::CmdBegin_Click()
{
    CmdBegin->setEnabled(false);
    Text1->clear();
    if (!session_->Begin()) {
        // The port's own complaint, then what the system tells about why.
        const QString why = FindingsText(
            DiagnoseOpenFailure(session_->devicePath(), SystemPaths::Real(), state_.LanguageIndex),
            state_.LanguageIndex);
        QMessageBox::warning(this, QStringLiteral("ZQ-P3"),
                             why.isEmpty() ? session_->errorString()
                                           : session_->errorString() + QStringLiteral("\n\n") + why);
        CmdBegin->setEnabled(true);
    }
}

void frmClone::doReadRefresh()
{
    if (session_->direction() != CloneRead)
        return;
    state_.TakeBaseline();
    state_.ResetBandLimits();
    emit readRefresh();
}

void frmClone::onCompleted()
{
    CmdBegin->setEnabled(true);
    if (session_->diagnosticMode())
        showLog(true);
    doReadRefresh();
    const bool read = session_->direction() == CloneRead;
    QMessageBox::information(this, QStringLiteral("ZQ-P3"),
                             state_.LoadText(read ? TextId::ReadingCompleted : TextId::WritingCompleted));
    if (!session_->diagnosticMode())
        accept();
}

void frmClone::onFailed(CloneSession::Failure reason, const QString &message)
{
    CmdBegin->setEnabled(true);
    if (session_->diagnosticMode())
        showLog(true);
    QMessageBox question(QMessageBox::Critical, QStringLiteral("Error"),
                         state_.LoadText(TextId::CheckConnection), QMessageBox::Retry | QMessageBox::Cancel,
                         this);
    question.setDefaultButton(QMessageBox::Retry);
    // What failed, then its likely cause and the remedy.
    const QString why =
        FindingsText(DiagnoseCloneFailure(*session_, reason, SystemPaths::Real(), state_.LanguageIndex),
                     state_.LanguageIndex);
    question.setInformativeText(why.isEmpty() ? message : message + QStringLiteral("\n\n") + why);
    if (question.exec() == QMessageBox::Retry) {
        prgPercent->setValue(0);
        setPercentText(0, session_->progressMaximum());
        CmdBegin->setEnabled(false);
        Text1->clear();
        session_->Retry();
        return;
    }
    // Cancel: the radio is told the session is over; a read keeps what came in.
    // In diagnostic mode the dialog stays up, visible, with its log.
    cancelSession();
    doReadRefresh();
    if (!session_->diagnosticMode())
        done(QDialog::Rejected);
    else
        showLog(true);
}

void frmClone::cancelSession()
{
    // Sends "DONE" and lets it drain before closing the port. A port that
    // cannot be reopened for it (the cable was pulled) is reported as Begin
    // reports it; the dialog ends all the same.
    if (!session_->Cancel())
        QMessageBox::warning(this, QStringLiteral("ZQ-P3"), session_->errorString());
}

void frmClone::CmdCancel_Click()
{
    const bool stayOpen = session_->diagnosticMode();
    if (!stayOpen)
        hide();
    cancelSession();
    doReadRefresh();
    if (!stayOpen)
        done(QDialog::Rejected);
}

void frmClone::Command1_Click()
{
    session_->setDiagnosticMode(!session_->diagnosticMode());
    Text1->clear();
    applyLayout();
}

void frmClone::reject()
{
    session_->Close();
    QDialog::reject();
}
