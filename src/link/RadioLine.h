#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

// The serial line to the radio as the clone and the test mode use it: opened
// on a device path at 2400 baud, 8 data bits, no parity, 2 stop bits, one
// frame out at a time, its answer waited for in the port's readyRead.
//
// A port that reports a fault (the cable was pulled, the simulated radio went
// away) is closed at once, from the event loop: Qt would otherwise report the
// vanished device hundreds of thousands of times a second. broken() then tells
// the session.
class RadioLine : public QObject {
    Q_OBJECT
public:
    // An answer is complete once it holds the awaited bytes and the line has
    // been quiet for one poll interval; it must get there within 30 polls.
    static constexpr int PollIntervalMs = 10;
    static constexpr int AnswerCompleteLimitMs = 30 * PollIntervalMs;
    // The quiet time for an answer that begins with a copy of the frame it answers.
    static constexpr int EchoDoubtQuietMs = 10 * PollIntervalMs;

    explicit RadioLine(QObject *parent = nullptr);
    ~RadioLine() override;

    // Opens the device at 2400 baud 8N2 (closing it first if open) and empties
    // both buffers. Modem lines are left alone: pseudo-terminals and some
    // cables have none. False, with errorString() saying what and why, when
    // the device cannot be opened.
    bool open(const QString &devicePath);
    void close();
    // The language of the messages: 0 English (the default), 1 Chinese.
    void setLanguageIndex(int languageIndex) { languageIndex_ = languageIndex; }
    bool isOpen() const { return port_.isOpen(); }
    QString devicePath() const { return devicePath_; }
    QString errorString() const { return errorString_; }

    // The port reported a fault since it was opened; brokenMessage() says which.
    bool isBroken() const { return broken_; }
    QString brokenMessage() const { return brokenMessage_; }

    // Drops the bytes waiting (stale answers can never be taken for the answer
    // to this frame), then hands the frame to the port. False, with
    // errorString() set, when the port does not take it.
    bool send(const QByteArray &frame);
    // Blocks until the bytes handed to the port have gone out, at most ms.
    void waitUntilWritten(int ms);
    // Blocks until at least one byte is waiting, at most ms; false when none came.
    bool waitForBytes(int ms);

    struct Answer {
        QByteArray received; // every byte read, the echo of the frame included
        bool complete = false;
        qint64 awaited = 0; // the bytes that make the answer, an echo included
    };
    // Called when the first bytes are in: waits until expectedLength bytes
    // have arrived (after the frame itself when a cable echoes it) and the
    // line has then been quiet for a poll interval (longer when the bytes
    // start like the frame), for at most AnswerCompleteLimitMs. Not complete
    // when the time ran out or the port broke meanwhile.
    Answer awaitAnswer(int expectedLength);
    // Why an answer that is not complete was refused, in the line's language;
    // `what` names the exchange ("the handshake (step 0)").
    QString incompleteReason(const Answer &answer, const QString &what) const;

    // For the clone's diagnostic log.
    qint64 bytesWaiting() const { return port_.isOpen() ? port_.bytesAvailable() : 0; }
    qint64 bytesToWrite() const { return port_.isOpen() ? port_.bytesToWrite() : 0; }
    QSerialPort::SerialPortError lastError() const { return port_.error(); }

signals:
    void readyRead();
    // The port failed; it is closed by the time this is emitted.
    void broken(const QString &message);

private:
    void onPortError(QSerialPort::SerialPortError error);
    void closeBrokenPort();
    // How many bytes complete the answer to the frame just sent, given the
    // bytes waiting now, and how long the line must then stay quiet.
    struct AnswerWait {
        qint64 bytes = 0;
        int quietMs = 0;
    };
    AnswerWait answerWait(qint64 available, int expectedLength);

    QSerialPort port_;
    QString devicePath_;
    QString errorString_;
    QByteArray lastFrame_;
    bool broken_ = false;
    QString brokenMessage_;
    int languageIndex_ = 0;
};
