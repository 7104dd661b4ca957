#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

// The serial line to the radio as the clone and the test mode use it: opened
// on a device path at 2400 baud, 8 data bits, no parity, 2 stop bits, one
// frame out at a time. Nothing here blocks: the answer to a frame is put
// together in the port's readyRead and two timers, and answered() hands it
// over, so several lines can run side by side on the window's thread.
//
// A port that reports a fault (the cable was pulled, the simulated radio went
// away) is closed at once, from the event loop: Qt would otherwise report the
// vanished device hundreds of thousands of times a second. broken() then tells
// the session.
class RadioLine : public QObject {
    Q_OBJECT
public:
    // An answer must be complete within this time of its first byte.
    static constexpr int PollIntervalMs = 10;
    static constexpr int AnswerCompleteLimitMs = 30 * PollIntervalMs;
    // When more bytes than awaited arrived, the line must be quiet this long
    // before the answer is taken (the last bytes are the answer).
    static constexpr int OverrunQuietMs = PollIntervalMs;
    // The quiet time for an answer of exactly the awaited length that begins
    // with a copy of the frame it answers: it may be an echo with the first
    // part of the answer behind it.
    static constexpr int EchoDoubtQuietMs = 10 * PollIntervalMs;

    explicit RadioLine(QObject *parent = nullptr);
    ~RadioLine() override;

    // Opens the device at 2400 baud 8N2 (closing it first if open) and empties
    // both buffers. Modem lines are left alone: pseudo-terminals and some
    // cables have none. A serial driver that can hand bytes over at once
    // (ASYNC_LOW_LATENCY) is asked to. False, with errorString() saying what
    // and why, when the device cannot be opened.
    bool open(const QString &devicePath);
    void close();
    // The language of the messages: 0 English (the default), 1 Chinese.
    void setLanguageIndex(int languageIndex) { languageIndex_ = languageIndex; }
    bool isOpen() const { return port_.isOpen(); }
    QString devicePath() const { return devicePath_; }
    QString errorString() const { return errorString_; }
    // Whether the driver took the low-latency request at the last open.
    bool lowLatency() const { return lowLatency_; }

    // The port reported a fault since it was opened; brokenMessage() says which.
    bool isBroken() const { return broken_; }
    QString brokenMessage() const { return brokenMessage_; }

    // Drops the bytes waiting and any answer being put together (stale
    // answers can never be taken for the answer to this frame), then hands the
    // frame to the port. With expectedLength > 0 the answer is awaited from
    // now on: answerStarted() at its first byte, answered() once it is whole
    // or has had AnswerCompleteLimitMs since its first byte. False, with
    // errorString() set, when the port does not take the frame.
    bool send(const QByteArray &frame, int expectedLength = 0);
    // Stops waiting for an answer; bytes that come later are dropped by the next send.
    void stopWaiting();
    bool isWaiting() const { return expected_ > 0; }

    struct Answer {
        QByteArray received; // every byte read, the echo of the frame included
        bool complete = false;
        qint64 awaited = 0; // the bytes that make the answer, an echo included
    };
    // Why an answer that is not complete was refused, in the line's language;
    // `what` names the exchange ("the handshake (step 0)").
    QString incompleteReason(const Answer &answer, const QString &what) const;

    // For the clone's diagnostic log.
    qint64 bytesWaiting() const { return port_.isOpen() ? port_.bytesAvailable() : 0; }
    qint64 bytesToWrite() const { return port_.isOpen() ? port_.bytesToWrite() : 0; }
    QSerialPort::SerialPortError lastError() const { return port_.error(); }

signals:
    void answerStarted();
    void answered(const RadioLine::Answer &answer);
    // The port failed; it is closed by the time this is emitted.
    void broken(const QString &message);

private:
    void onReadyRead();
    void onQuiet();
    void onLimit();
    void finishAnswer(bool complete);
    void onPortError(QSerialPort::SerialPortError error);
    void closeBrokenPort();
    void requestLowLatency();
    // How many bytes complete the answer to the frame just sent, given the
    // bytes waiting now, and how long the line must then stay quiet (0: take
    // it at once when exactly that many are in).
    struct AnswerWait {
        qint64 bytes = 0;
        int quietMs = 0;
    };
    AnswerWait answerWait(qint64 available);

    QSerialPort port_;
    QTimer quietTimer_;
    QTimer limitTimer_;
    QString devicePath_;
    QString errorString_;
    QByteArray lastFrame_;
    int expected_ = 0;      // answer bytes awaited; 0 while no answer is awaited
    bool started_ = false;  // the first byte of the awaited answer is in
    qint64 quietCount_ = 0; // bytes waiting when the quiet timer was armed
    qint64 awaitedBytes_ = 0;
    bool broken_ = false;
    bool lowLatency_ = false;
    QString brokenMessage_;
    int languageIndex_ = 0;
};
