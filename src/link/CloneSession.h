#pragma once

#include "link/CloneFrames.h"
#include "link/LineAnswer.h"
#include "link/RadioLine.h"

#include <QObject>
#include <QString>
#include <QTimer>

// One read from or write to the radio over a serial port, frame by frame:
// tmrSend (1 ms) sends the frame of Step and arms tmrOvertime (800 ms, 100 ms
// after the end frame); the port's readyRead takes the answer in, checks it and
// arms tmrSend again. tmrOvertime firing ends the session: completed() after the
// end frame, otherwise failed(). Everything runs on the caller's thread; the
// only blocking is the short answer wait (at most 300 ms) and the 30 ms / 300 ms
// pauses around reopening the port.
class CloneSession : public QObject {
    Q_OBJECT
public:
    enum class Failure {
        NoAnswer,         // nothing within 800 ms of a frame
        IncompleteAnswer, // an answer that did not complete, or kept growing, within 300 ms
        WrongAnswer,      // an answer without 0x06 where the radio must acknowledge
        PortError,        // the port failed or vanished; the message holds the system's text
    };
    Q_ENUM(Failure)

    // For a read, the answers land in radioImage as they arrive. For a write,
    // the working copy is taken from radioImage and grid now (see CloneTransfer)
    // and radioImage is never changed.
    CloneSession(int direction, MemoryImage &radioImage, const GridTexts *grid, QObject *parent = nullptr);
    ~CloneSession() override;

    void setDevicePath(const QString &path) { devicePath_ = path; }
    QString devicePath() const { return devicePath_; }
    void setHandshake(const QByteArray &letters) { handshake_ = letters; }
    // The language of the messages: 0 English (the default), 1 Chinese.
    void setLanguageIndex(int languageIndex)
    {
        languageIndex_ = languageIndex;
        line_.setLanguageIndex(languageIndex);
    }
    QByteArray handshake() const { return handshake_; }

    // Opens the port at 2400 baud 8N2 and starts at the handshake. Returns
    // false, with errorString() set and nothing sent, when the port cannot be
    // opened.
    bool Begin();
    // Starts over at the handshake after a failure; the port is closed and
    // reopened. A port that cannot be reopened ends in failed(PortError).
    void Retry();
    // Stops the session, reopens the port and sends "DONE" so the radio leaves
    // clone mode, waits 300 ms for it to drain, then closes the port. Returns
    // false with errorString() set when the port could not be opened for that;
    // the session is stopped all the same.
    bool Cancel();
    // Stops the timers and closes the port; sends nothing.
    void Close();

    QString errorString() const { return errorString_; }

    // After failed(): what came back for the frame that failed (nothing, only
    // its echo, or other bytes), and how many frames the radio had answered
    // in this session before it.
    LineAnswer failureAnswer() const { return ClassifyLineAnswer(lastFrame_, lastReceived_); }
    int answeredFrames() const { return answered_; }

    int Step() const { return step_; }
    int LastStep() const { return transfer_.lastStep(); }
    int ExpectedLength() const { return expectedLength_; }
    bool Finished() const { return finished_; }
    bool Aborted() const { return aborted_; }
    int direction() const { return transfer_.direction(); }
    int progressMaximum() const { return LastStep() - 1; }
    int progressValue() const { return progress_; }
    bool isPortOpen() const { return line_.isOpen(); }
    const MemoryImage &workImage() const { return transfer_.workImage(); }
    RadioBand radioBand() const { return transfer_.radioBand(); }

    // The diagnostic log: frames sent, bytes received, failures, completion.
    void setDiagnosticMode(bool on);
    bool diagnosticMode() const { return diagnosticMode_; }
    QString diagnosticLog() const { return diagnosticLog_; }
    void clearDiagnosticLog();

    // A short description of a step, in the session's language.
    QString describeStep(int step) const;

private:
    QString text(int id) const;

public:
signals:
    void progressChanged(int value, int maximum);
    void completed();
    void failed(CloneSession::Failure reason, const QString &message);
    void diagnosticLogChanged();

private:
    void onSendTick();
    void onOvertimeTick();
    void onReadyRead();
    void onLineBroken(const QString &message);
    bool openPort();
    void startAtHandshake();
    void failExchange(Failure reason, const QString &message);
    void appendLog(const QString &line);
    void logBytes(const QString &prefix, const QByteArray &bytes);

    CloneTransfer transfer_;
    RadioLine line_;
    QTimer tmrSend;
    QTimer tmrOvertime;
    QString devicePath_;
    QByteArray handshake_;
    int languageIndex_ = 0;
    QString errorString_;

    int step_ = 0;
    int expectedLength_ = 0;
    int progress_ = 0;
    int answered_ = 0;        // frames answered and accepted in this session
    QByteArray lastFrame_;    // the frame sent last
    QByteArray lastReceived_; // what came back for it
    bool finished_ = false;
    bool aborted_ = false;
    bool running_ = false; // between Begin/Retry and the end of the session
    Failure failure_ = Failure::NoAnswer;
    QString failureMessage_;

    bool diagnosticMode_ = false;
    QString diagnosticLog_;
};
