#pragma once

#include "link/CloneFrames.h"
#include "link/LineAnswer.h"
#include "link/RadioLine.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

// One read from or write to the radio over a serial port, frame by frame:
// tmrSend (at once, from the event loop) sends the frame of Step and arms
// tmrOvertime (800 ms, 30 ms after the end frame); the line hands over the
// whole answer, which is checked before tmrSend is armed again. tmrOvertime firing ends the session:
// completed() after the end frame, otherwise failed(). Everything runs on the
// caller's thread and nothing blocks it: the pauses around reopening the port
// are timers too, so several sessions can run side by side.
//
// A write checks the radio's answer to the handshake before the first write
// frame: a band no radio of this kind has, or one that holds none of the
// programmed channels, ends the session (the end frame is still sent) with
// UnusableBand; programmed channels outside the band are handled as the
// OutOfBandPolicy says.
// "the handshake (step 0)", "channel 3 (step 3)" ... in the language given.
QString DescribeCloneStep(int direction, int step, int languageIndex);

class CloneSession : public QObject {
    Q_OBJECT
public:
    enum class Failure {
        NoAnswer,         // nothing within 800 ms of a frame
        IncompleteAnswer, // an answer that did not complete, or kept growing, within 300 ms
        WrongAnswer,      // an answer without 0x06 where the radio must acknowledge
        PortError,        // the port failed or vanished; the message holds the system's text
        UnusableBand, // a write met a band no radio has, or one holding none of its channels; nothing written
        OutOfBand,    // a write refused channels outside the radio's band; nothing written
    };
    Q_ENUM(Failure)

    // What a write does with programmed channels outside the radio's band.
    enum class OutOfBandPolicy {
        Ask,       // outOfBandFound(); the session waits for ContinueWrite() or Cancel()
        Refuse,    // end the session with OutOfBand before the first write frame
        WriteRest, // write what the band filter leaves
    };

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
    int languageIndex() const { return languageIndex_; }
    QByteArray handshake() const { return handshake_; }
    void setOutOfBandPolicy(OutOfBandPolicy policy) { outOfBandPolicy_ = policy; }

    // Opens the port at 2400 baud 8N2 and starts at the handshake. Returns
    // false, with errorString() set and nothing sent, when the port cannot be
    // opened.
    bool Begin();
    // Starts over at the handshake after a failure; the port is closed and,
    // 30 ms later, reopened. A port that cannot be reopened ends in
    // failed(PortError).
    void Retry();
    // Stops the session, reopens the port and sends "DONE" so the radio leaves
    // clone mode; 300 ms later, once it has drained, the port is closed and
    // cancelled() follows. Returns false with errorString() set when the port
    // could not be opened for that (nothing follows then); the session is
    // stopped all the same.
    bool Cancel();
    // Stops the timers and closes the port; sends nothing.
    void Close();
    // After outOfBandFound(): write what the band filter leaves.
    void ContinueWrite();
    bool isWaitingForConsent() const { return awaitingConsent_; }
    // Between Begin() (or Retry()) and the end of the session.
    bool isRunning() const { return running_; }

    QString errorString() const { return errorString_; }

    // After failed(): what came back for the frame that failed (nothing, only
    // its echo, or other bytes), and how many frames the radio had answered
    // in this session before it.
    LineAnswer failureAnswer() const { return ClassifyLineAnswer(lastFrame_, lastReceived_); }
    int answeredFrames() const { return answered_; }
    // A write: whether a write frame has gone out since Begin(), in any
    // attempt. From then on the radio may hold part of the new data.
    bool writeFrameSent() const { return writeFrameSent_; }
    // The progress as a whole percentage of the data frames answered.
    int progressPercent() const
    {
        return progressMaximum() > 0 ? qRound(100.0 * progress_ / progressMaximum()) : 0;
    }

    int Step() const { return step_; }
    int LastStep() const { return transfer_.lastStep(); }
    int ExpectedLength() const { return expectedLength_; }
    bool Finished() const { return finished_; }
    bool Aborted() const { return aborted_; }
    int direction() const { return transfer_.direction(); }
    int progressMaximum() const { return LastStep() - 1; }
    int progressValue() const { return progress_; }
    bool isPortOpen() const { return line_.isOpen(); }
    bool lowLatency() const { return line_.lowLatency(); }
    const MemoryImage &workImage() const { return transfer_.workImage(); }
    RadioBand radioBand() const { return transfer_.radioBand(); }
    QByteArray handshakeReply() const { return transfer_.handshakeReply(); }
    // For a write, after the handshake: the channels the band filter changed.
    QList<OutOfBandChannel> outOfBandChannels() const { return transfer_.outOfBandChannels(); }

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
    // A write found programmed channels outside the radio's band (policy Ask).
    void outOfBandFound(const QList<OutOfBandChannel> &channels);
    // After Cancel(): the end frame has drained and the port is closed.
    void cancelled();
    void diagnosticLogChanged();

private:
    void onSendTick();
    void onOvertimeTick();
    void onAnswerStarted();
    void onAnswer(const RadioLine::Answer &answer);
    void onLineBroken(const QString &message);
    void onReopenTick();
    void onDrainTick();
    bool openPort();
    void startAtHandshake();
    // After the handshake of a write: false when the session must not go on.
    bool checkBandBeforeWriting();
    void failExchange(Failure reason, const QString &message);
    void endWithFailure(Failure reason, const QString &message);
    void stopTimers();
    void appendLog(const QString &line);
    void logBytes(const QString &prefix, const QByteArray &bytes);

    CloneTransfer transfer_;
    RadioLine line_;
    QTimer tmrSend;
    QTimer tmrOvertime;
    QTimer tmrReopen;
    QTimer tmrDrain;
    QString devicePath_;
    QByteArray handshake_;
    int languageIndex_ = 0;
    QString errorString_;
    OutOfBandPolicy outOfBandPolicy_ = OutOfBandPolicy::WriteRest;

    int step_ = 0;
    int expectedLength_ = 0;
    int progress_ = 0;
    int answered_ = 0;        // frames answered and accepted in this session
    QByteArray lastFrame_;    // the frame sent last
    QByteArray lastReceived_; // what came back for it
    bool finished_ = false;
    bool aborted_ = false;
    bool running_ = false;         // between Begin/Retry and the end of the session
    bool endingInFailure_ = false; // the end frame goes out, then failed()
    bool awaitingConsent_ = false;
    bool consentGiven_ = false;
    bool writeFrameSent_ = false;
    QList<OutOfBandChannel> consentedChannels_;
    Failure failure_ = Failure::NoAnswer;
    QString failureMessage_;

    bool diagnosticMode_ = false;
    QString diagnosticLog_;
};
