/*
 * Runs the test-mode conversation with the radio as a state machine driven by two timers and the
 * line's signals. StartExchange opens the line and starts tmrSend; onSendTick sends the frame that
 * fits the state, and onAnswer moves on to the next frame or ends the exchange. Success, failure
 * and timeout all finish in onOvertimeTick, which closes the line and settles the next state. Run
 * leads through handshake and read to Adjusting, from where values can be sent, saved or
 * cancelled.
 */
#include "testmode/TuningSession.h"

#include "link/Handshake.h"
#include "testmode/TuningFrames.h"

namespace {
constexpr int kSendDelayMs = 1;
constexpr int kFailureDelayMs = 1;
} // namespace

TuningSession::TuningSession(QObject *parent) : QObject(parent), handshake_(DefaultHandshake)
{
    tmrSend.setSingleShot(true);
    tmrSend.setTimerType(Qt::PreciseTimer);
    tmrOvertime.setSingleShot(true);
    tmrOvertime.setTimerType(Qt::PreciseTimer);
    connect(&tmrSend, &QTimer::timeout, this, &TuningSession::onSendTick);
    connect(&tmrOvertime, &QTimer::timeout, this, &TuningSession::onOvertimeTick);
    connect(&line_, &RadioLine::answerStarted, this, &TuningSession::onAnswerStarted);
    connect(&line_, &RadioLine::answered, this, &TuningSession::onAnswer);
    connect(&line_, &RadioLine::broken, this, &TuningSession::onLineBroken);
}

TuningSession::~TuningSession() { Close(); }

void TuningSession::setTuningItem(int item) { tuningItem_ = ValidTuningItem(item); }

void TuningSession::SetValue(int value)
{
    // Kept in every state, but sent at once only in Adjusting. A value set while idle is replaced
    // by the radio's own when the next run reads the item.
    value_ = value;
    if (testState_ != Adjusting)
        return; // during an adjust it goes out when that ends (onOvertimeTick)
    setState(AdjustExchange);
    StartExchange();
}

bool TuningSession::Run()
{
    if (testState_ != Idle)
        return false;
    setState(HandshakeExchange);
    return StartExchange();
}

bool TuningSession::Save()
{
    // Also allowed while an adjust is in flight: StartExchange stops its timers, and its answer is
    // no longer awaited.
    if (testState_ != Adjusting && testState_ != AdjustExchange)
        return false;
    setState(SaveSequence);
    testSubStep_ = 0;
    return StartExchange();
}

bool TuningSession::Cancel()
{
    if (testState_ != Adjusting && testState_ != AdjustExchange)
        return false;
    setState(CancelSequence);
    testSubStep_ = 0;
    return StartExchange();
}

void TuningSession::Close()
{
    tmrSend.stop();
    tmrOvertime.stop();
    receiving_ = false;
    line_.close();
}

void TuningSession::setState(State state) { testState_ = state; }

bool TuningSession::StartExchange()
{
    tmrSend.stop();
    tmrOvertime.stop();
    receiving_ = false;
    // On failure both signals go out before this returns false, so callers of Run, Save and Cancel
    // hear of the error first.
    if (!line_.open(devicePath_)) {
        line_.close();
        setState(Idle);
        emit failed(Failure::OpenError, line_.errorString());
        emit idle();
        return false;
    }
    // The flags of the previous exchange must be cleared, or onOvertimeTick would judge this one
    // by the old result.
    exchangeDone_ = false;
    ignoreInput_ = false;
    exchangeFailed_ = false;
    expectedLength_ = 0;
    tmrSend.start(kSendDelayMs);
    return true;
}

void TuningSession::onSendTick()
{
    tmrSend.stop();
    const int code = TuningCode(tuningItem_, highFrequency_, narrow_);
    QByteArray frame;
    int expected = 0;
    bool end = false;
    switch (testState_) {
    case HandshakeExchange:
        frame = handshake_;
        expected = HandshakeAnswerLength;
        break;
    case ReadItemExchange:
        frame = BuildReadItemFrame(code);
        expected = ReadItemAnswerLength;
        break;
    case AdjustExchange:
        // The clamped value is remembered, because onOvertimeTick compares clamped values. With a
        // maximum of 255, a request for 300 counts as sent; comparing it unclamped would send it
        // again without end.
        lastSent_ = ClampTuningValue(tuningItem_, value_);
        frame = BuildAdjustFrame(tuningItem_, code, lastSent_);
        expected = AcknowledgeLength;
        break;
    case SaveSequence:
    case CancelSequence:
        // Substep 0 sends the leave frame, 1 the save frame and 2 the end frame. A cancel goes
        // from 0 straight to 2.
        if (testSubStep_ == 2) {
            frame = BuildEndFrame();
            end = true;
        } else if (testSubStep_ == 1 && testState_ == SaveSequence) {
            frame = BuildSaveFrame(tuningItem_, code, value_);
            expected = AcknowledgeLength;
        } else {
            frame = BuildLeaveFrame();
            expected = AcknowledgeLength;
        }
        break;
    case Idle:
    case Adjusting: return;
    }

    expectedLength_ = expected;
    // If the line counts as broken, the report is left to onLineBroken; other send errors are
    // reported here.
    if (!line_.send(frame, expected)) {
        if (!line_.isBroken())
            failExchange(Failure::PortError, line_.errorString());
        return;
    }
    if (end) {
        // No answer is awaited: the receive event goes off and the exchange
        // is over once the frame has had time to leave.
        receiving_ = false;
        exchangeDone_ = true;
        // The timer serves here as a plain wait. With exchangeDone_ set, its tick means success
        // and not a missing answer.
        tmrOvertime.start(EndFrameWaitMs);
        return;
    }
    receiving_ = true;
    tmrOvertime.start(AnswerTimeoutMs);
}

void TuningSession::onAnswerStarted()
{
    // An answer nobody awaits must not stop the timer, which may already be counting down to the
    // end of the exchange.
    if (ignoreInput_ || !receiving_ || expectedLength_ == 0) {
        line_.stopWaiting();
        return;
    }
    // The answer is coming: its completion is the line's to time from here.
    tmrOvertime.stop();
}

void TuningSession::onAnswer(const RadioLine::Answer &wait)
{
    if (ignoreInput_ || !receiving_ || expectedLength_ == 0)
        return;
    tmrOvertime.stop();
    if (line_.isBroken() || !line_.isOpen()) {
        failExchange(Failure::PortError, line_.brokenMessage());
        return;
    }
    if (!wait.complete) {
        failExchange(Failure::IncompleteAnswer, line_.incompleteReason(wait, describeFrame()));
        return;
    }
    // Only the last expected bytes count: with five received and three expected, the first two are
    // dropped.
    const QByteArray answer = wait.received.right(expectedLength_);
    switch (testState_) {
    case HandshakeExchange:
        // The read follows on the same open line without StartExchange, so exchangeDone_ stays
        // false and a missing answer still counts as a failure.
        setState(ReadItemExchange);
        tmrSend.start(kSendDelayMs);
        break;
    case ReadItemExchange:
        value_ = DecodeTuningAnswer(tuningItem_, answer);
        radioValue_ = value_;
        // Equal to value_, so the end of the read finds nothing left to send, unless a listener of
        // valueRead sets another value.
        lastSent_ = value_;
        emit valueRead(value_);
        endExchange();
        break;
    case AdjustExchange: endExchange(); break;
    case SaveSequence:
        testSubStep_ = testSubStep_ == 0 ? 1 : 2;
        tmrSend.start(kSendDelayMs);
        break;
    case CancelSequence:
        testSubStep_ = 2;
        tmrSend.start(kSendDelayMs);
        break;
    case Idle:
    case Adjusting: break;
    }
}

void TuningSession::LineStateEvent()
{
    if (ignoreInput_ || !receiving_ || !line_.isOpen())
        return;
    tmrSend.start(kSendDelayMs);
}

void TuningSession::onLineBroken(const QString &message)
{
    // Once the outcome is settled, a line that breaks afterwards no longer matters.
    if (!isExchangeInFlight() || ignoreInput_ || exchangeDone_)
        return;
    failExchange(Failure::PortError, message);
}

void TuningSession::failExchange(Failure reason, const QString &message)
{
    exchangeFailed_ = true;
    failure_ = reason;
    failureMessage_ = message;
    // Later line events are ignored from here on, which keeps the first reason as the one
    // reported.
    ignoreInput_ = true;
    tmrSend.stop();
    tmrOvertime.start(kFailureDelayMs);
}

void TuningSession::endExchange()
{
    exchangeDone_ = true;
    ignoreInput_ = true;
    tmrSend.stop();
    // The short timer lets the line's signal handler return before onOvertimeTick closes the line.
    tmrOvertime.start(kFailureDelayMs);
}

void TuningSession::onOvertimeTick()
{
    ignoreInput_ = false;
    receiving_ = false;
    tmrSend.stop();
    tmrOvertime.stop();
    line_.close();
    // Depends on the order of the State values: the handshake, read and adjust states must come
    // before SaveSequence. A finished save or cancel falls through to Idle.
    if (exchangeDone_ && testState_ < SaveSequence) {
        setState(Adjusting);
        // A listener may start a new exchange here, so the state is checked again before a waiting
        // value is sent. Of several values set during one adjust, only the last goes out.
        emit adjusting();
        // A value that came while the adjust was in flight.
        if (testState_ == Adjusting && ClampTuningValue(tuningItem_, value_) != lastSent_)
            SetValue(value_);
        return;
    }
    const bool wasExchange = isExchangeInFlight();
    if (wasExchange && !exchangeDone_) {
        // No recorded failure means that the timer simply ran out while waiting for the answer.
        if (!exchangeFailed_) {
            failure_ = Failure::NoAnswer;
            failureMessage_ =
                QStringLiteral("no answer to %1 within %2 ms").arg(describeFrame()).arg(AnswerTimeoutMs);
        }
    }
    // Set before the signals, so that a listener of idle can call Run again at once.
    setState(Idle);
    if (wasExchange && !exchangeDone_)
        emit failed(failure_, failureMessage_);
    emit idle();
}

QString TuningSession::describeFrame() const
{
    const int code = TuningCode(tuningItem_, highFrequency_, narrow_);
    switch (testState_) {
    case HandshakeExchange: return QStringLiteral("the handshake");
    case ReadItemExchange: return QStringLiteral("the read of item %1 (code %2)").arg(tuningItem_).arg(code);
    case AdjustExchange: return QStringLiteral("the adjust of item %1 (code %2)").arg(tuningItem_).arg(code);
    case SaveSequence:
        // Item 4 at low frequency and narrow has code 5, so the message names 0xAEEA.
        if (testSubStep_ == 1)
            return QStringLiteral("the save of item %1 at 0xAE%2")
                .arg(tuningItem_)
                .arg(QString::number(TuningAddress(code), 16).toUpper());
        return QStringLiteral("the leave frame (\"done\")");
    case CancelSequence: return QStringLiteral("the leave frame (\"done\")");
    case Idle:
    case Adjusting: break;
    }
    return QStringLiteral("no frame");
}
