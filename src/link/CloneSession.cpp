#include "link/CloneSession.h"

#include "link/Handshake.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

constexpr int SendDelayMs = 1;
constexpr int AnswerTimeoutMs = 800;
constexpr int EndFrameWaitMs = 100;
constexpr int FailureDelayMs = 1;
constexpr int RetryPauseMs = 30;
constexpr int CancelDrainMs = 300;

QString HexBytes(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes)
        text += QStringLiteral("&H%1  ").arg(static_cast<uint8_t>(c), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

} // namespace

CloneSession::CloneSession(int direction, MemoryImage &radioImage, const GridTexts *grid, QObject *parent)
    : QObject(parent), transfer_(direction, radioImage, grid), handshake_(DefaultHandshake)
{
    tmrSend.setSingleShot(true);
    tmrSend.setTimerType(Qt::PreciseTimer);
    tmrOvertime.setSingleShot(true);
    tmrOvertime.setTimerType(Qt::PreciseTimer);
    connect(&tmrSend, &QTimer::timeout, this, &CloneSession::onSendTick);
    connect(&tmrOvertime, &QTimer::timeout, this, &CloneSession::onOvertimeTick);
    connect(&line_, &RadioLine::readyRead, this, &CloneSession::onReadyRead);
    connect(&line_, &RadioLine::broken, this, &CloneSession::onLineBroken);
}

CloneSession::~CloneSession() { Close(); }

bool CloneSession::openPort()
{
    if (!line_.open(devicePath_)) {
        errorString_ = line_.errorString();
        return false;
    }
    return true;
}

void CloneSession::startAtHandshake()
{
    step_ = 0;
    expectedLength_ = 0;
    finished_ = false;
    aborted_ = false;
    running_ = true;
    progress_ = 0;
    answered_ = 0;
    lastFrame_.clear();
    lastReceived_.clear();
    clearDiagnosticLog();
    emit progressChanged(progress_, progressMaximum());
    tmrSend.start(SendDelayMs);
}

bool CloneSession::Begin()
{
    tmrSend.stop();
    tmrOvertime.stop();
    errorString_.clear();
    if (!openPort()) {
        running_ = false;
        return false;
    }
    startAtHandshake();
    return true;
}

void CloneSession::Retry()
{
    tmrSend.stop();
    tmrOvertime.stop();
    line_.close();
    QThread::msleep(RetryPauseMs);
    if (!openPort()) {
        // Back to the question, now with the port's own complaint.
        running_ = true;
        finished_ = false;
        failExchange(Failure::PortError, errorString_);
        return;
    }
    startAtHandshake();
}

bool CloneSession::Cancel()
{
    tmrSend.stop();
    tmrOvertime.stop();
    running_ = false;
    aborted_ = false;
    expectedLength_ = 0;
    errorString_.clear();
    if (!openPort())
        return false;
    QElapsedTimer drain;
    drain.start();
    const bool sent = line_.send(QByteArray(CloneEndWord));
    if (sent)
        line_.waitUntilWritten(CancelDrainMs);
    const qint64 left = CancelDrainMs - drain.elapsed();
    if (left > 0)
        QThread::msleep(static_cast<unsigned long>(left));
    if (!sent)
        errorString_ = line_.errorString();
    line_.close();
    return sent;
}

void CloneSession::Close()
{
    tmrSend.stop();
    tmrOvertime.stop();
    running_ = false;
    expectedLength_ = 0;
    line_.close();
}

void CloneSession::onSendTick()
{
    tmrSend.stop();
    if (!running_ || aborted_)
        return;
    const auto frame = transfer_.BuildCloneFrame(step_, handshake_);
    if (!frame) {
        failExchange(Failure::WrongAnswer, text(TextId::LinkNoFrame).arg(step_));
        return;
    }
    if (!line_.isOpen()) {
        failExchange(Failure::PortError,
                     line_.brokenMessage().isEmpty() ? text(TextId::LinkNotOpen).arg(devicePath_)
                                                     : line_.brokenMessage());
        return;
    }
    expectedLength_ = frame->expectedLength;
    lastFrame_ = frame->bytes;
    lastReceived_.clear();
    if (!line_.send(frame->bytes)) {
        if (!line_.isBroken())
            failExchange(Failure::PortError, line_.errorString());
        return;
    }
    if (diagnosticMode_)
        logBytes(QStringLiteral("PC       : "), frame->bytes);
    if (step_ == transfer_.lastStep()) {
        finished_ = true;
        expectedLength_ = 0;
        tmrOvertime.start(EndFrameWaitMs);
    } else {
        tmrOvertime.start(AnswerTimeoutMs);
    }
}

void CloneSession::onReadyRead()
{
    if (aborted_ || !running_ || expectedLength_ == 0)
        return;
    tmrOvertime.stop();

    const RadioLine::Answer wait = line_.awaitAnswer(expectedLength_);
    if (line_.isBroken() || !line_.isOpen()) {
        failExchange(Failure::PortError, line_.brokenMessage());
        return;
    }
    const QByteArray &received = wait.received;
    lastReceived_ = received;
    if (diagnosticMode_)
        logBytes(QStringLiteral("RADIO: "), received);
    if (!wait.complete) {
        failExchange(Failure::IncompleteAnswer, line_.incompleteReason(wait, describeStep(step_)));
        return;
    }
    const QByteArray answer = received.right(expectedLength_);
    if (!transfer_.ApplyCloneAnswer(step_, answer)) {
        failExchange(Failure::WrongAnswer,
                     text(TextId::LinkWrongAnswer)
                         .arg(describeStep(step_))
                         .arg(static_cast<uint8_t>(answer.at(0)), 2, 16, QLatin1Char('0')));
        return;
    }
    ++answered_;
    if (step_ > 0) {
        ++progress_;
        emit progressChanged(progress_, progressMaximum());
        if (!running_)
            return; // a receiver stopped the session
    }
    ++step_;
    expectedLength_ = 0;
    tmrSend.start(SendDelayMs);
}

void CloneSession::failExchange(Failure reason, const QString &message)
{
    aborted_ = true;
    failure_ = reason;
    failureMessage_ = message;
    tmrSend.stop();
    tmrOvertime.start(FailureDelayMs);
}

void CloneSession::onOvertimeTick()
{
    const bool exchangeFailed = aborted_;
    aborted_ = false;
    tmrSend.stop();
    tmrOvertime.stop();
    if (!running_)
        return;
    running_ = false;
    expectedLength_ = 0; // bytes arriving while the question is open are not an answer
    if (finished_) {
        if (diagnosticMode_)
            appendLog(QStringLiteral("           Complete!! \r\n\r\n\r\n"));
        line_.close();
        emit completed();
        return;
    }
    if (!exchangeFailed) {
        failure_ = Failure::NoAnswer;
        failureMessage_ = text(TextId::LinkNoAnswer).arg(describeStep(step_)).arg(AnswerTimeoutMs);
    }
    if (diagnosticMode_) {
        appendLog(QStringLiteral("           Error!! \r\n"));
        appendLog(QStringLiteral("当前步（加开头两次应答共）：%1\r\n").arg(step_));
        appendLog(QStringLiteral("发送器状态：%1\r\n")
                      .arg(tmrSend.isActive() ? QStringLiteral("True") : QStringLiteral("False")));
        appendLog(
            QStringLiteral("缓冲期数据个数：%1  %2\r\n").arg(line_.bytesWaiting()).arg(line_.bytesToWrite()));
        appendLog(QStringLiteral("最近端口事件代码= %1\r\n\r\n").arg(static_cast<int>(line_.lastError())));
    }
    emit failed(failure_, failureMessage_);
}

void CloneSession::onLineBroken(const QString &message)
{
    if (running_ && !aborted_ && !finished_)
        failExchange(Failure::PortError, message);
}

void CloneSession::setDiagnosticMode(bool on)
{
    diagnosticMode_ = on;
    clearDiagnosticLog();
}

void CloneSession::clearDiagnosticLog()
{
    diagnosticLog_.clear();
    emit diagnosticLogChanged();
}

void CloneSession::appendLog(const QString &line)
{
    diagnosticLog_ += line;
    emit diagnosticLogChanged();
}

void CloneSession::logBytes(const QString &prefix, const QByteArray &bytes)
{
    appendLog(prefix + HexBytes(bytes) + QStringLiteral("\r\n"));
}

QString CloneSession::text(int id) const { return LoadText(languageIndex_, id); }

QString CloneSession::describeStep(int step) const
{
    if (step == 0)
        return text(TextId::StepHandshake);
    if (step == LastStep())
        return text(TextId::StepEndFrame).arg(step);
    if (direction() == CloneRead) {
        if (step <= 128)
            return text(TextId::StepReadChannel).arg(step);
        return text(TextId::StepReadSettings).arg(step);
    }
    if (step == 116)
        return text(TextId::StepWrite).arg(QStringLiteral("AED3")).arg(116);
    const auto frame = transfer_.BuildCloneFrame(step, handshake_);
    if (frame && frame->bytes.size() >= 4) {
        const int address =
            static_cast<uint8_t>(frame->bytes[2]) * 256 + static_cast<uint8_t>(frame->bytes[3]);
        const QString hex = QString::number(address, 16).toUpper();
        return text(TextId::StepWrite).arg(hex).arg(step);
    }
    return text(TextId::StepOther).arg(step);
}
