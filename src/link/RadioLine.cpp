#include "link/RadioLine.h"

#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QElapsedTimer>

#include <algorithm>

RadioLine::RadioLine(QObject *parent) : QObject(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, &RadioLine::readyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &RadioLine::onPortError);
}

RadioLine::~RadioLine() { close(); }

bool RadioLine::open(const QString &devicePath)
{
    if (port_.isOpen())
        port_.close();
    devicePath_ = devicePath;
    errorString_.clear();
    broken_ = false;
    brokenMessage_.clear();
    lastFrame_.clear();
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
    port_.clear();
    port_.clearError();
    return true;
}

void RadioLine::close()
{
    if (port_.isOpen())
        port_.close();
}

bool RadioLine::send(const QByteArray &frame)
{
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
    return true;
}

void RadioLine::waitUntilWritten(int ms)
{
    if (port_.isOpen())
        port_.waitForBytesWritten(ms);
}

bool RadioLine::waitForBytes(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (port_.isOpen() && !broken_ && port_.bytesAvailable() == 0) {
        const qint64 remaining = ms - elapsed.elapsed();
        if (remaining <= 0)
            break;
        port_.waitForReadyRead(static_cast<int>(remaining));
    }
    return port_.isOpen() && port_.bytesAvailable() > 0;
}

RadioLine::Answer RadioLine::awaitAnswer(int expectedLength)
{
    Answer answer;
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 available = port_.bytesAvailable();
    AnswerWait wait = answerWait(available, expectedLength);
    while (!answer.complete) {
        if (broken_ || !port_.isOpen())
            return answer;
        const qint64 remaining = AnswerCompleteLimitMs - elapsed.elapsed();
        if (remaining <= 0)
            break;
        if (available >= wait.bytes) {
            // Enough bytes: take them once nothing more arrives for the quiet time.
            if (!port_.waitForReadyRead(static_cast<int>(std::min<qint64>(wait.quietMs, remaining)))) {
                if (!broken_ && port_.bytesAvailable() == available)
                    answer.complete = true;
            }
        } else {
            port_.waitForReadyRead(static_cast<int>(remaining));
        }
        if (port_.isOpen())
            available = port_.bytesAvailable();
        wait = answerWait(available, expectedLength);
    }
    answer.awaited = wait.bytes;
    answer.received = port_.read(available);
    return answer;
}

RadioLine::AnswerWait RadioLine::answerWait(qint64 available, int expectedLength)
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
    if (echoArriving || (frameFirst && available > expectedLength))
        return {frameSize + expectedLength, PollIntervalMs};
    // Such an answer could also be an echo with the first part of the answer
    // behind it; a radio does not pause mid-answer, so a longer quiet settles it.
    return {expectedLength, frameFirst ? EchoDoubtQuietMs : PollIntervalMs};
}

void RadioLine::onPortError(QSerialPort::SerialPortError error)
{
    // NoError comes often and a waitForReadyRead that runs out reports
    // TimeoutError; neither is a fault of the line.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || broken_)
        return;
    if (!port_.isOpen())
        return;
    broken_ = true;
    brokenMessage_ = LoadText(languageIndex_, TextId::LinkPortError).arg(devicePath_, port_.errorString());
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
