#include "link/RadioLine.h"

#include "texts/StringIds.h"
#include "texts/StringTable.h"

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

RadioLine::RadioLine(QObject *parent) : QObject(parent)
{
    quietTimer_.setSingleShot(true);
    quietTimer_.setTimerType(Qt::PreciseTimer);
    limitTimer_.setSingleShot(true);
    limitTimer_.setTimerType(Qt::PreciseTimer);
    connect(&quietTimer_, &QTimer::timeout, this, &RadioLine::onQuiet);
    connect(&limitTimer_, &QTimer::timeout, this, &RadioLine::onLimit);
    connect(&port_, &QSerialPort::readyRead, this, &RadioLine::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &RadioLine::onPortError);
}

RadioLine::~RadioLine() { close(); }

bool RadioLine::open(const QString &devicePath)
{
    stopWaiting();
    if (port_.isOpen())
        port_.close();
    devicePath_ = devicePath;
    errorString_.clear();
    broken_ = false;
    brokenMessage_.clear();
    lastFrame_.clear();
    lowLatency_ = false;
    port_.setPortName(devicePath);
    port_.setBaudRate(QSerialPort::Baud2400);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::TwoStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        errorString_ = LoadText(languageIndex_, TextId::LinkCannotOpen).arg(devicePath, port_.errorString());
        if (port_.error() == QSerialPort::PermissionError)
            errorString_ += LoadText(languageIndex_, TextId::LinkPermissionHint);
        port_.clearError();
        return false;
    }
    requestLowLatency();
    port_.clear();
    port_.clearError();
    return true;
}

void RadioLine::requestLowLatency()
{
    // USB serial adapters hold received bytes back for up to 16 ms unless the
    // driver is told to hand them over at once. Drivers that do not know the
    // request (a pseudo-terminal among them) refuse it; that is fine.
#ifdef Q_OS_LINUX
    const int fd = static_cast<int>(port_.handle());
    serial_struct serial{};
    if (fd < 0 || ::ioctl(fd, TIOCGSERIAL, &serial) != 0)
        return;
    serial.flags |= ASYNC_LOW_LATENCY;
    lowLatency_ = ::ioctl(fd, TIOCSSERIAL, &serial) == 0;
#endif
}

void RadioLine::close()
{
    stopWaiting();
    if (port_.isOpen())
        port_.close();
}

bool RadioLine::send(const QByteArray &frame, int expectedLength)
{
    stopWaiting();
    errorString_.clear();
    if (!port_.isOpen()) {
        errorString_ = LoadText(languageIndex_, TextId::LinkNotOpen).arg(devicePath_);
        return false;
    }
    lastFrame_ = frame;
    port_.readAll();
    port_.clear(QSerialPort::Input);
    if (port_.write(frame) != frame.size() || !port_.flush()) {
        errorString_ = LoadText(languageIndex_, TextId::LinkCannotSend).arg(devicePath_, port_.errorString());
        return false;
    }
    expected_ = expectedLength;
    return true;
}

void RadioLine::stopWaiting()
{
    expected_ = 0;
    started_ = false;
    quietTimer_.stop();
    limitTimer_.stop();
}

void RadioLine::onReadyRead()
{
    if (expected_ == 0 || !port_.isOpen())
        return;
    if (!started_) {
        started_ = true;
        limitTimer_.start(AnswerCompleteLimitMs);
        emit answerStarted();
        if (expected_ == 0 || !port_.isOpen())
            return; // the receiver stopped waiting
    }
    const qint64 available = port_.bytesAvailable();
    const AnswerWait wait = answerWait(available);
    awaitedBytes_ = wait.bytes;
    if (available < wait.bytes) {
        quietTimer_.stop();
        return;
    }
    if (available == wait.bytes && wait.quietMs == 0) {
        finishAnswer(true);
        return;
    }
    // Take it once nothing more arrives for the quiet time.
    quietCount_ = available;
    quietTimer_.start(available > wait.bytes ? OverrunQuietMs : wait.quietMs);
}

void RadioLine::onQuiet()
{
    if (expected_ == 0 || !port_.isOpen())
        return;
    if (port_.bytesAvailable() != quietCount_) {
        onReadyRead(); // bytes came in meanwhile: judge them afresh
        return;
    }
    finishAnswer(true);
}

void RadioLine::onLimit()
{
    if (expected_ == 0)
        return;
    finishAnswer(false);
}

void RadioLine::finishAnswer(bool complete)
{
    Answer answer;
    answer.complete = complete;
    answer.awaited = awaitedBytes_;
    answer.received = port_.isOpen() ? port_.readAll() : QByteArray();
    stopWaiting();
    emit answered(answer);
}

RadioLine::AnswerWait RadioLine::answerWait(qint64 available)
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
    if (echoArriving || (frameFirst && available > expected_))
        return {frameSize + expected_, 0};
    // Such an answer could also be an echo with the first part of the answer
    // behind it; a radio does not pause mid-answer, so a longer quiet settles it.
    return {expected_, frameFirst ? EchoDoubtQuietMs : 0};
}

void RadioLine::onPortError(QSerialPort::SerialPortError error)
{
    // NoError comes often and a read that runs out reports TimeoutError;
    // neither is a fault of the line.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || broken_)
        return;
    if (!port_.isOpen())
        return;
    broken_ = true;
    brokenMessage_ = LoadText(languageIndex_, TextId::LinkPortError).arg(devicePath_, port_.errorString());
    stopWaiting();
    // Closed from the event loop, not from inside Qt's own notification.
    QMetaObject::invokeMethod(this, &RadioLine::closeBrokenPort, Qt::QueuedConnection);
}

void RadioLine::closeBrokenPort()
{
    if (!broken_)
        return; // reopened meanwhile
    if (port_.isOpen())
        port_.close();
    port_.clearError();
    emit broken(brokenMessage_);
}

QString RadioLine::incompleteReason(const Answer &answer, const QString &what) const
{
    if (answer.received.size() < answer.awaited)
        return LoadText(languageIndex_, TextId::LinkIncompleteAnswer)
            .arg(what)
            .arg(answer.received.size())
            .arg(answer.awaited)
            .arg(AnswerCompleteLimitMs);
    return LoadText(languageIndex_, TextId::LinkStillArriving)
        .arg(what)
        .arg(AnswerCompleteLimitMs)
        .arg(answer.received.size())
        .arg(answer.awaited);
}
