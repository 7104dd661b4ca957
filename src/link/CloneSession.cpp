/*
 * Carries a clone over the line one frame at a time, driven by timers and the line's signals.
 * onSendTick sends the frame of step_; onAnswer checks the answer through CloneTransfer, moves
 * step_ on and starts the send timer again. Unless Cancel or Close steps in, an attempt ends in
 * onOvertimeTick, which handles a timeout, a failed exchange and the wait after the end frame, and
 * emits completed or failed. For a write, checkBandBeforeWriting stands between the handshake and
 * the first data frame. running_, aborted_, awaitingConsent_ and expectedLength_ tell the slots
 * which late events to ignore.
 */
#include "link/CloneSession.h"

#include "link/Handshake.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <algorithm>

namespace {

// The next frame leaves as soon as the event loop comes round after an
// accepted answer: a pause here is time the line stands idle.
constexpr int SendDelayMs = 0;
// The limit for the first sign of an answer; once one starts, onAnswerStarted stops this clock and
// the line times the rest.
constexpr int AnswerTimeoutMs = 800;
// After the end frame nothing is awaited; the port stays open until the end
// frame has left the line (4 bytes at 2400 baud 8N2, 18 ms) and a USB
// adapter has passed it on, so closing it (which sets the port's settings
// back) cannot cut it short.
constexpr int EndFrameWaitMs = 30;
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
    // Single shot, so each tick needs a new start; precise, as Qt's coarse timers may be off by 5
    // %, here 40 ms of the 800.
    for (QTimer *timer : {&tmrSend, &tmrOvertime, &tmrReopen, &tmrDrain}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&tmrSend, &QTimer::timeout, this, &CloneSession::onSendTick);
    connect(&tmrOvertime, &QTimer::timeout, this, &CloneSession::onOvertimeTick);
    connect(&tmrReopen, &QTimer::timeout, this, &CloneSession::onReopenTick);
    connect(&tmrDrain, &QTimer::timeout, this, &CloneSession::onDrainTick);
    connect(&line_, &RadioLine::answerStarted, this, &CloneSession::onAnswerStarted);
    connect(&line_, &RadioLine::answered, this, &CloneSession::onAnswer);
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

void CloneSession::stopTimers()
{
    tmrSend.stop();
    tmrOvertime.stop();
    tmrReopen.stop();
    tmrDrain.stop();
    line_.stopWaiting();
}

// Resets what belongs to a single attempt. consentGiven_ and writeFrameSent_ are left alone: they
// outlast a Retry, and Begin clears them.
void CloneSession::startAtHandshake()
{
    step_ = 0;
    expectedLength_ = 0;
    finished_ = false;
    aborted_ = false;
    endingInFailure_ = false;
    awaitingConsent_ = false;
    running_ = true;
    progress_ = 0;
    answered_ = 0;
    lastFrame_.clear();
    lastReceived_.clear();
    transfer_.ForgetHandshake();
    clearDiagnosticLog();
    emit progressChanged(progress_, progressMaximum());
    tmrSend.start(SendDelayMs);
}

bool CloneSession::Begin()
{
    stopTimers();
    errorString_.clear();
    consentGiven_ = false;
    writeFrameSent_ = false;
    if (!openPort()) {
        running_ = false;
        return false;
    }
    startAtHandshake();
    return true;
}

// Returns at once; the outcome comes by signal. running_ is set again because a reported failure
// left it false, and onReopenTick does nothing without it.
void CloneSession::Retry()
{
    stopTimers();
    line_.close();
    running_ = true;
    finished_ = false;
    awaitingConsent_ = false;
    // The radio needs a moment between the port closing and opening again.
    tmrReopen.start(RetryPauseMs);
}

void CloneSession::onReopenTick()
{
    if (!running_)
        return;
    if (!openPort()) {
        // Back to the question, now with the port's own complaint.
        failExchange(Failure::PortError, errorString_);
        return;
    }
    startAtHandshake();
}

// True means that cancelled follows after the drain time; on false no signal comes and
// errorString_ holds the reason. With running_ false and expectedLength_ 0, whatever the radio
// still sends is ignored.
bool CloneSession::Cancel()
{
    stopTimers();
    running_ = false;
    aborted_ = false;
    awaitingConsent_ = false;
    expectedLength_ = 0;
    errorString_.clear();
    if (!openPort())
        return false;
    if (!line_.send(QByteArray(CloneEndWord))) {
        errorString_ = line_.errorString();
        line_.close();
        return false;
    }
    // Give the four bytes time to leave before the port closes.
    tmrDrain.start(CancelDrainMs);
    return true;
}

void CloneSession::onDrainTick()
{
    line_.close();
    emit cancelled();
}

void CloneSession::Close()
{
    // Read before stopTimers, which stops tmrDrain and would make this false.
    const bool draining = tmrDrain.isActive();
    stopTimers();
    running_ = false;
    awaitingConsent_ = false;
    expectedLength_ = 0;
    line_.close();
    if (draining)
        emit cancelled(); // whoever waits for the end of a Cancel is not left waiting
}

void CloneSession::ContinueWrite()
{
    if (!awaitingConsent_ || !running_)
        return;
    awaitingConsent_ = false;
    consentGiven_ = true;
    // Kept for a later Retry, where checkBandBeforeWriting asks again if the list differs. step_
    // is already 1, so the timer sends the first data frame.
    consentedChannels_ = transfer_.outOfBandChannels();
    tmrSend.start(SendDelayMs);
}

void CloneSession::onSendTick()
{
    tmrSend.stop();
    if (!running_ || aborted_ || awaitingConsent_)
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
    if (!line_.send(frame->bytes, expectedLength_)) {
        if (!line_.isBroken())
            failExchange(Failure::PortError, line_.errorString());
        return;
    }
    if (diagnosticMode_)
        logBytes(QStringLiteral("PC       : "), frame->bytes);
    if (direction() == CloneWrite && step_ > 0 && step_ < transfer_.lastStep())
        writeFrameSent_ = true;
    // No answer follows the end frame, so the overtime timer serves as a plain wait; its tick
    // reports success, or the failure stored by endWithFailure.
    if (step_ == transfer_.lastStep()) {
        finished_ = !endingInFailure_;
        expectedLength_ = 0;
        tmrOvertime.start(EndFrameWaitMs);
    } else {
        tmrOvertime.start(AnswerTimeoutMs);
    }
}

void CloneSession::onAnswerStarted()
{
    if (aborted_ || !running_ || expectedLength_ == 0) {
        line_.stopWaiting();
        return;
    }
    // The answer is coming: its completion is the line's to time from here.
    tmrOvertime.stop();
}

void CloneSession::onAnswer(const RadioLine::Answer &wait)
{
    if (aborted_ || !running_ || expectedLength_ == 0)
        return;
    tmrOvertime.stop();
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
    // The last bytes count: if 16 arrive where 15 are expected, the first is dropped.
    const QByteArray answer = received.right(expectedLength_);
    if (!transfer_.ApplyCloneAnswer(step_, answer)) {
        failExchange(Failure::WrongAnswer,
                     text(TextId::LinkWrongAnswer)
                         .arg(describeStep(step_))
                         .arg(static_cast<uint8_t>(answer.at(0)), 2, 16, QLatin1Char('0')));
        return;
    }
    ++answered_;
    expectedLength_ = 0;
    if (step_ > 0) {
        ++progress_;
        emit progressChanged(progress_, progressMaximum());
        if (!running_)
            return; // a receiver stopped the session
    }
    ++step_;
    // step_ is 1 but no data frame has left yet, so a write can still stop before it sends image
    // data. On false, endWithFailure has already scheduled the end frame.
    if (step_ == 1 && direction() == CloneWrite && !checkBandBeforeWriting())
        return;
    // Consent may still be open, in which case ContinueWrite starts the timer later, or a receiver
    // of outOfBandFound may have ended the session.
    if (!awaitingConsent_ && running_)
        tmrSend.start(SendDelayMs);
}

// Returns false when it has ended the session itself. True does not yet mean go: the caller must
// also look at awaitingConsent_.
bool CloneSession::checkBandBeforeWriting()
{
    const RadioBand band = transfer_.radioBand();
    const auto mhz = [](int units) { return QString::number(units / 10.0, 'f', 1); };
    const QList<OutOfBandChannel> channels = transfer_.outOfBandChannels();
    // A grid without programmed channels must not match the test below, where 0 left out of 0
    // would look like all of them.
    const int programmed = transfer_.programmedChannelCount();
    const auto leftOut = std::count_if(channels.begin(), channels.end(), [](const OutOfBandChannel &c) {
        return c.effect == OutOfBandChannel::Effect::LeftOut;
    });
    // Writing the rest would empty every channel: whatever the policy, such a
    // band is a garbled answer or a radio for another band.
    if (band.low < band.high && programmed > 0 && leftOut == programmed) {
        endWithFailure(
            Failure::UnusableBand,
            programmed == 1
                ? text(TextId::BandHoldsTheOnlyChannel).arg(mhz(band.low), mhz(band.high))
                : text(TextId::BandHoldsNoChannel).arg(mhz(band.low), mhz(band.high)).arg(programmed));
        return false;
    }
    if (!IsUsableBand(band)) {
        endWithFailure(Failure::UnusableBand, text(TextId::BandNotUsable).arg(mhz(band.low), mhz(band.high)));
        return false;
    }
    if (channels.isEmpty())
        return true;
    switch (outOfBandPolicy_) {
    case OutOfBandPolicy::WriteRest: return true;
    case OutOfBandPolicy::Refuse:
        endWithFailure(Failure::OutOfBand,
                       text(channels.size() == 1 ? TextId::OutOfBandRefusedOne : TextId::OutOfBandRefused)
                           .arg(channels.size())
                           .arg(mhz(band.low), mhz(band.high)));
        return false;
    // The lists compare channel numbers, texts and effects, so a radio whose band cuts other
    // channels, or cuts them otherwise, brings up the question again.
    case OutOfBandPolicy::Ask:
        // A retry that meets the same radio does not ask again.
        if (consentGiven_ && consentedChannels_ == channels)
            return true;
        // Set before the signal, so a receiver may call ContinueWrite straight from its slot.
        awaitingConsent_ = true;
        emit outOfBandFound(channels);
        return true;
    }
    return true;
}

// Skips to the last step (117 in a write) and leaves the end frame to onSendTick; onOvertimeTick
// emits failed about 30 ms after it is sent.
void CloneSession::endWithFailure(Failure reason, const QString &message)
{
    // The radio is told the session is over before the failure is reported.
    endingInFailure_ = true;
    failure_ = reason;
    failureMessage_ = message;
    step_ = transfer_.lastStep();
    tmrSend.start(SendDelayMs);
}

// Ends the attempt without an end frame: aborted_ blocks further sending and answers until the
// tick. Restarting tmrOvertime replaces a pending answer timeout, so one failure is reported, not
// two.
void CloneSession::failExchange(Failure reason, const QString &message)
{
    aborted_ = true;
    failure_ = reason;
    failureMessage_ = message;
    tmrSend.stop();
    line_.stopWaiting();
    tmrOvertime.start(FailureDelayMs);
}

void CloneSession::onOvertimeTick()
{
    // Noted before aborted_ is cleared; with neither flag set and the session unfinished, the tick
    // is a plain timeout and becomes NoAnswer below.
    const bool exchangeFailed = aborted_ || endingInFailure_;
    aborted_ = false;
    tmrSend.stop();
    tmrOvertime.stop();
    line_.stopWaiting();
    if (!running_)
        return;
    // Cleared before the signals go out, so a receiver can call Retry at once and the running_ it
    // sets stands.
    running_ = false;
    expectedLength_ = 0; // bytes arriving while the question is open are not an answer
    if (finished_) {
        if (diagnosticMode_)
            appendLog(QStringLiteral("           Complete!! \r\n\r\n\r\n"));
        line_.close();
        emit completed();
        return;
    }
    // The end frame has gone out here, so the port is no longer needed; after a failed exchange it
    // is not closed here, and Retry or Close does that.
    if (endingInFailure_)
        line_.close();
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

// A break does not replace an outcome already settled: a finished session stays complete, and a
// failure already noted keeps its own reason.
void CloneSession::onLineBroken(const QString &message)
{
    if (running_ && !aborted_ && !finished_ && !endingInFailure_)
        failExchange(Failure::PortError, message);
}

// The log is emptied on switching off as well; startAtHandshake empties it too, so it covers one
// attempt.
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
    return DescribeCloneStep(direction(), step, languageIndex_);
}

QString DescribeCloneStep(int direction, int step, int languageIndex)
{
    const auto text = [languageIndex](int id) { return LoadText(languageIndex, id); };
    if (step == 0)
        return text(TextId::StepHandshake);
    if (step == CloneLastStep(direction))
        return text(TextId::StepEndFrame).arg(step);
    if (direction == CloneRead) {
        if (step <= 128)
            return text(TextId::StepReadChannel).arg(step);
        return text(TextId::StepReadSettings).arg(step);
    }
    // The address is shown in hexadecimal: step 116 gives AED3. A step outside the schedule has no
    // range and falls to the general text.
    if (const auto range = WriteStepRange(step))
        return text(TextId::StepWrite).arg(QString::number(range->address, 16).toUpper()).arg(step);
    return text(TextId::StepOther).arg(step);
}
