#pragma once

#include "link/RadioLine.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

// The test mode's exchanges with the radio: read one tuning value, send every
// new value while the user changes it, then save it into the radio's memory
// or leave the stored value as it was. The window (frmTestMode) and
// "zqp3-cli tune" drive it the same way.
//
// Every exchange opens the port, sends its frames one at a time and closes
// the port again: tmrSend (1 ms) sends the frame of TestState and
// TestSubStep and arms tmrOvertime (500 ms, 100 ms after the End frame); the
// line hands over the whole answer and the session moves on; tmrOvertime firing ends
// the exchange. Silence, a short answer or a port that fails returns to idle;
// failed() says why, for the command line (the window shows nothing).
//
//   idle --Run--> handshake --18 bytes--> read item --3 bytes--> adjusting
//   adjusting --value--> adjust --1 byte--> adjusting
//   adjusting --Save--> Leave, Save, End --> idle
//   adjusting --Cancel--> Leave, End --> idle
class TuningSession : public QObject {
    Q_OBJECT
public:
    enum State : std::uint8_t {
        Idle = 0,
        Adjusting = 1,
        HandshakeExchange = 2,
        ReadItemExchange = 3,
        AdjustExchange = 4,
        SaveSequence = 5,
        CancelSequence = 6,
    };
    enum class Failure {
        OpenError,        // the port could not be opened; nothing was sent
        NoAnswer,         // nothing within 500 ms of a frame
        IncompleteAnswer, // an answer that did not complete within 300 ms
        PortError,        // the port failed or the device vanished
    };
    Q_ENUM(Failure)

    static constexpr int AnswerTimeoutMs = 500;
    static constexpr int EndFrameWaitMs = 100;

    explicit TuningSession(QObject *parent = nullptr);
    ~TuningSession() override;

    void setDevicePath(const QString &path) { devicePath_ = path; }
    QString devicePath() const { return devicePath_; }
    void setHandshake(const QByteArray &letters) { handshake_ = letters; }

    // The selections frames are built from, taken when each frame is built.
    void setTuningItem(int item);
    int TuningItem() const { return tuningItem_; }
    void setHighFrequency(bool high) { highFrequency_ = high; }
    bool highFrequency() const { return highFrequency_; }
    void setNarrow(bool narrow) { narrow_ = narrow; }
    bool narrow() const { return narrow_; }

    // The value box. While adjusting, a new value goes to the radio at once;
    // one that comes while an adjust is in flight goes out when that adjust
    // ends, unless the value is back to what was sent (only the latest value
    // is kept).
    void SetValue(int value);
    int value() const { return value_; }
    // The value last read from the radio, and the value the radio runs at
    // (the last one read or adjusted).
    int RadioValue() const { return radioValue_; }
    int lastSentValue() const { return lastSent_; }

    int TestState() const { return testState_; }
    int TestSubStep() const { return testSubStep_; }
    int ExpectedLength() const { return expectedLength_; }
    bool ExchangeDone() const { return exchangeDone_; }
    bool IgnoreInput() const { return ignoreInput_; }
    bool isPortOpen() const { return line_.isOpen(); }
    bool isExchangeInFlight() const { return testState_ >= HandshakeExchange; }

    // Each returns whether it started. Run starts only from idle. Save and
    // Cancel start only once a value has been read (adjusting, or an adjust
    // in flight, which they replace): during the Run exchange and during a
    // save or cancel sequence they do nothing.
    bool Run();
    bool Save();
    bool Cancel();

    // A line-state event of the port during an exchange (anything but
    // received data): the frame of the current state goes out once more.
    // Qt reports no such events for serial ports; this is where a port
    // wrapper that can see them hands them in.
    void LineStateEvent();

    // Stops the timers and closes the port; sends nothing.
    void Close();

signals:
    // A read item ended: the radio's value, clamped to the item's range.
    void valueRead(int value);
    // A read item or an adjust ended normally: the window offers OK and Cancel.
    void adjusting();
    // Back to idle: a save or cancel sequence finished, or an exchange failed.
    void idle();
    // Emitted before idle() when an exchange failed, or when a port cannot be
    // opened (OpenError; the window shows its message).
    void failed(TuningSession::Failure reason, const QString &message);

private:
    bool StartExchange();
    void onSendTick();
    void onOvertimeTick();
    void onAnswerStarted();
    void onAnswer(const RadioLine::Answer &answer);
    void onLineBroken(const QString &message);
    void failExchange(Failure reason, const QString &message);
    void endExchange();
    void setState(State state);
    QString describeFrame() const;

    RadioLine line_;
    QTimer tmrSend;
    QTimer tmrOvertime;
    QString devicePath_;
    QByteArray handshake_;

    State testState_ = Idle;
    int testSubStep_ = 0;
    int tuningItem_ = 1;
    bool highFrequency_ = false;
    bool narrow_ = false;
    int expectedLength_ = 0;
    bool exchangeDone_ = false;
    bool ignoreInput_ = false;
    bool receiving_ = false; // the receive event is on
    int value_ = 0;
    int radioValue_ = 0;
    int lastSent_ = 0;

    bool exchangeFailed_ = false;
    Failure failure_ = Failure::NoAnswer;
    QString failureMessage_;
};
