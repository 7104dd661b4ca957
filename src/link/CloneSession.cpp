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
// The answer is complete once it holds the awaited bytes and the line has been
// quiet for one poll interval; it must get there within 30 polls.
constexpr int PollIntervalMs = 10;
constexpr int AnswerCompleteLimitMs = 30 * PollIntervalMs;
// The quiet time for an answer that begins with a copy of the frame it answers.
constexpr int EchoDoubtQuietMs = 10 * PollIntervalMs;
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

CloneSession::CloneSession(int direction, MemoryImage &radioImage, const GridTexts *grid,
                           QObject *parent)
    : QObject(parent), transfer_(direction, radioImage, grid), handshake_(DefaultHandshake)
{
    tmrSend.setSingleShot(true);
    tmrSend.setTimerType(Qt::PreciseTimer);
    tmrOvertime.setSingleShot(true);
    tmrOvertime.setTimerType(Qt::PreciseTimer);
    connect(&tmrSend, &QTimer::timeout, this, &CloneSession::onSendTick);
    connect(&tmrOvertime, &QTimer::timeout, this, &CloneSession::onOvertimeTick);
    connect(&port_, &QSerialPort::readyRead, this, &CloneSession::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &CloneSession::onPortError);
}

CloneSession::~CloneSession()
{
    Close();
}

bool CloneSession::openPort()
{
    if (port_.isOpen())
        port_.close();
    portBroken_ = false;
    port_.setPortName(devicePath_);
    port_.setBaudRate(QSerialPort::Baud2400);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::TwoStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    // Modem lines are left alone: pseudo-terminals and some cables have none.
    if (!port_.open(QIODevice::ReadWrite)) {
        errorString_ = text(TextId::LinkCannotOpen).arg(devicePath_, port_.errorString());
        if (port_.error() == QSerialPort::PermissionError)
            errorString_ += text(TextId::LinkPermissionHint);
        port_.clearError();
        return false;
    }
    port_.clear();
    port_.clearError();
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
    if (port_.isOpen())
        port_.close();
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
    const QByteArray done(CloneEndWord);
    bool sent = port_.write(done) == done.size();
    if (sent) {
        port_.flush();
        port_.waitForBytesWritten(CancelDrainMs);
    }
    const qint64 left = CancelDrainMs - drain.elapsed();
    if (left > 0)
        QThread::msleep(static_cast<unsigned long>(left));
    if (!sent)
        errorString_ = text(TextId::LinkCannotSend).arg(devicePath_, port_.errorString());
    port_.close();
    return sent;
}

void CloneSession::Close()
{
    tmrSend.stop();
    tmrOvertime.stop();
    running_ = false;
    expectedLength_ = 0;
    if (port_.isOpen())
        port_.close();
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
    if (!port_.isOpen()) {
        failExchange(Failure::PortError, failureMessage_.isEmpty()
                                             ? text(TextId::LinkNotOpen).arg(devicePath_)
                                             : failureMessage_);
        return;
    }
    expectedLength_ = frame->expectedLength;
    lastFrame_ = frame->bytes;
    // Stale bytes are dropped before the frame leaves, so a quick answer can
    // never be thrown away with them.
    port_.readAll();
    port_.clear(QSerialPort::Input);
    if (port_.write(frame->bytes) != frame->bytes.size() || !port_.flush()) {
        if (!portBroken_)
            failExchange(Failure::PortError,
                         text(TextId::LinkCannotSend).arg(devicePath_, port_.errorString()));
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

    QElapsedTimer elapsed;
    elapsed.start();
    qint64 available = port_.bytesAvailable();
    AnswerWait wait = answerWait(available);
    bool complete = false;
    while (!complete) {
        if (portBroken_ || !port_.isOpen()) {
            failExchange(Failure::PortError, failureMessage_);
            return;
        }
        const qint64 remaining = AnswerCompleteLimitMs - elapsed.elapsed();
        if (remaining <= 0)
            break;
        if (available >= wait.bytes) {
            // Enough bytes: take them once nothing more arrives for the quiet time.
            if (!port_.waitForReadyRead(static_cast<int>(std::min<qint64>(wait.quietMs, remaining)))) {
                if (!portBroken_ && port_.bytesAvailable() == available)
                    complete = true;
            }
        } else {
            port_.waitForReadyRead(static_cast<int>(remaining));
        }
        if (port_.isOpen())
            available = port_.bytesAvailable();
        wait = answerWait(available);
    }

    const QByteArray received = port_.read(available);
    if (diagnosticMode_)
        logBytes(QStringLiteral("RADIO: "), received);
    if (!complete) {
        if (received.size() < wait.bytes)
            failExchange(Failure::IncompleteAnswer,
                         text(TextId::LinkIncompleteAnswer)
                             .arg(describeStep(step_))
                             .arg(received.size())
                             .arg(wait.bytes)
                             .arg(AnswerCompleteLimitMs));
        else
            failExchange(Failure::IncompleteAnswer,
                         text(TextId::LinkStillArriving)
                             .arg(describeStep(step_))
                             .arg(AnswerCompleteLimitMs)
                             .arg(received.size())
                             .arg(wait.bytes));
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

CloneSession::AnswerWait CloneSession::answerWait(qint64 available)
{
    // Some cables echo every byte sent, so the bytes may begin with a copy of
    // the frame. What arrived decides: a leading copy of the frame is an echo
    // only when more than the awaited bytes follow it, or while the bytes so
    // far are a part of the frame (an echo still arriving). Exactly the awaited
    // bytes are the answer, whatever they begin with: the handshake reply is
    // not interpreted and may well begin with the handshake letters.
    const qint64 frameSize = lastFrame_.size();
    const QByteArray head = port_.peek(available);
    const bool echoArriving = head.size() < frameSize && lastFrame_.startsWith(head);
    const bool frameFirst = frameSize > 0 && head.startsWith(lastFrame_);
    if (echoArriving || (frameFirst && available > expectedLength_))
        return {frameSize + expectedLength_, PollIntervalMs};
    // Such an answer could also be an echo with the first part of the answer
    // behind it; a radio does not pause mid-answer, so a longer quiet settles it.
    return {expectedLength_, frameFirst ? EchoDoubtQuietMs : PollIntervalMs};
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
        port_.close();
        emit completed();
        return;
    }
    if (!exchangeFailed) {
        failure_ = Failure::NoAnswer;
        failureMessage_ = text(TextId::LinkNoAnswer)
                              .arg(describeStep(step_))
                              .arg(AnswerTimeoutMs);
    }
    if (diagnosticMode_) {
        appendLog(QStringLiteral("           Error!! \r\n"));
        appendLog(QStringLiteral("当前步（加开头两次应答共）：%1\r\n").arg(step_));
        appendLog(QStringLiteral("发送器状态：%1\r\n")
                      .arg(tmrSend.isActive() ? QStringLiteral("True") : QStringLiteral("False")));
        const qint64 waitingIn = port_.isOpen() ? port_.bytesAvailable() : 0;
        const qint64 waitingOut = port_.isOpen() ? port_.bytesToWrite() : 0;
        appendLog(QStringLiteral("缓冲期数据个数：%1  %2\r\n").arg(waitingIn).arg(waitingOut));
        appendLog(QStringLiteral("最近端口事件代码= %1\r\n\r\n").arg(static_cast<int>(port_.error())));
    }
    emit failed(failure_, failureMessage_);
}

void CloneSession::onPortError(QSerialPort::SerialPortError error)
{
    // NoError comes often and a waitForReadyRead that runs out reports
    // TimeoutError; neither is a fault of the line.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || portBroken_)
        return;
    if (!port_.isOpen())
        return;
    portBroken_ = true;
    failureMessage_ = text(TextId::LinkPortError).arg(devicePath_, port_.errorString());
    // A vanished device keeps raising ReadError until the port is closed; close
    // it from the event loop, not from inside Qt's own notification.
    QMetaObject::invokeMethod(this, &CloneSession::handleBrokenPort, Qt::QueuedConnection);
}

void CloneSession::handleBrokenPort()
{
    if (port_.isOpen())
        port_.close();
    port_.clearError();
    if (running_ && !aborted_ && !finished_)
        failExchange(Failure::PortError, failureMessage_);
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

QString CloneSession::text(int id) const
{
    return LoadText(languageIndex_, id);
}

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
        const int address = static_cast<uint8_t>(frame->bytes[2]) * 256 + static_cast<uint8_t>(frame->bytes[3]);
        const QString hex = QString::number(address, 16).toUpper();
        return text(TextId::StepWrite).arg(hex).arg(step);
    }
    return text(TextId::StepOther).arg(step);
}
