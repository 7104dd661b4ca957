/*
 * Cuts the byte stream from the line into frames and turns them into Actions for the caller to
 * carry out; nothing here sends or closes anything itself. receive() and idle() run parse(), which
 * asks tryFrame() what stands at the front of buffer_ and passes complete frames to handleFrame().
 * That changes memory and session state first, then lets applyFaults() spoil the prepared answer.
 * lineClosed() and stop() skip parsing and at most end the session. All of them share buffer_,
 * tuning_ and the session fields without a lock, so calls must not overlap.
 */
#include "CloneRadio.h"

#include "link/Handshake.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint8_t Ack = 0x06;
constexpr std::uint8_t Nak = 0x15;
constexpr std::size_t CloneEndWordLength = sizeof(CloneEndWord) - 1;
constexpr std::size_t HandshakeReplyLength = 18;

std::string hexByte(std::uint8_t byte)
{
    // Two digits and the terminating NUL; 0x0A becomes "0A".
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

// The end is exclusive: 16 bytes at 0xAFF0 end at 0xB000 and pass, 16 at 0xAFF8 end at 0xB008 and
// fail. The sum is wider than 16 bits, so it cannot wrap round to a low address.
bool addressRangeValid(std::uint16_t address, std::size_t count)
{
    return count > 0 && address >= CloneRadio::BaseAddress
        && address + count <= CloneRadio::BaseAddress + std::tuple_size_v<CloneRadio::Memory>;
}

} // namespace

// memory and options are kept by reference and must outlive this object. faultSpent_ gets one
// entry per fault here, so the fault list must not grow afterwards.
CloneRadio::CloneRadio(Memory &memory, const SimOptions &options,
                       std::function<void(const std::string &)> log)
    : memory_(memory),
      tuning_(memory),
      options_(options),
      log_(std::move(log)),
      faultSpent_(options.faults.size(), false)
{
}

// May return several actions, in frame order, or none while a frame is still incomplete.
std::vector<CloneRadio::Action> CloneRadio::receive(const std::uint8_t *data, std::size_t size,
                                                    Clock::time_point now)
{
    if (size == 0)
        return {};
    std::vector<Action> actions;
    // A partial frame that waited too long is not continued by the new bytes.
    if (!buffer_.empty() && now - lastInput_ >= StaleAfter)
        actions = parse(now);
    buffer_.insert(buffer_.end(), data, data + size);
    // Set before parse(), which would otherwise take the new bytes for stale and drop a frame that
    // is still arriving.
    lastInput_ = now;
    std::vector<Action> more = parse(now);
    actions.insert(actions.end(), more.begin(), more.end());
    return actions;
}

std::vector<CloneRadio::Action> CloneRadio::idle(Clock::time_point now)
{
    if (buffer_.empty() || now - lastInput_ < StaleAfter)
        return {};
    return parse(now);
}

std::vector<CloneRadio::Action> CloneRadio::lineClosed(const std::string &reason)
{
    buffer_.clear();
    if (!inSession_ || tuning_.active())
        return {};
    return {endSession(reason)};
}

// Unlike lineClosed(), this also ends a session that is in the test state.
std::vector<CloneRadio::Action> CloneRadio::stop(const std::string &reason)
{
    buffer_.clear();
    if (!inSession_)
        return {};
    return {endSession(reason)};
}

std::vector<CloneRadio::Action> CloneRadio::parse(Clock::time_point now)
{
    std::vector<Action> actions;
    std::size_t dropped = 0;
    // True when called from idle() or for old bytes in receive(). The loop then runs until the
    // buffer is empty, as nothing is left waiting for more input.
    const bool stale = now - lastInput_ >= StaleAfter;
    while (!buffer_.empty()) {
        FrameKind kind{};
        std::size_t length = 0;
        const ParseResult result = tryFrame(kind, length);
        if (result == ParseResult::NeedMore && !stale)
            break;
        // Only the first byte goes, even from a stale partial frame. The rest is tried again, so a
        // complete frame behind it is still found.
        if (result != ParseResult::Complete) {
            buffer_.erase(buffer_.begin());
            ++dropped;
            continue;
        }
        // Logged before the frame is handled, so that the log keeps the order of the line and a
        // run of dropped bytes takes one entry.
        if (dropped > 0) {
            log_("ignored " + std::to_string(dropped) + " unrecognised byte(s)");
            dropped = 0;
        }
        handleFrame(kind, length, actions);
        // Must follow handleFrame(), which reads the frame from the front of the buffer.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length));
        // Bytes queued behind a close fault are discarded, since the line is gone for them.
        if (!actions.empty() && actions.back().closeLine) {
            buffer_.clear();
            break;
        }
    }
    if (dropped > 0)
        log_("ignored " + std::to_string(dropped) + " unrecognised byte(s)");
    return actions;
}

// Looks at the front of buffer_, which must not be empty, without consuming anything. kind and
// length count only when the result is Complete.
CloneRadio::ParseResult CloneRadio::tryFrame(FrameKind &kind, std::size_t &length) const
{
    const std::string &handshake = options_.handshake;
    // The handshake is tried first and may start with any capital letter, even 'R', 'W' or 'D'.
    // While all bytes so far agree with it the answer is NeedMore; the first differing byte lets
    // the other frames be tried.
    const std::size_t prefix = std::min(buffer_.size(), handshake.size());
    if (std::equal(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(prefix),
                   handshake.begin())) {
        if (prefix < handshake.size())
            return ParseResult::NeedMore;
        kind = FrameKind::Handshake;
        length = handshake.size();
        return ParseResult::Complete;
    }
    // Asked before the switch below because the test mode's save frame also starts with 'W'.
    switch (tuning_.match(buffer_, inSession_, length)) {
    case TuningRadio::Match::Complete: kind = FrameKind::Tuning; return ParseResult::Complete;
    case TuningRadio::Match::NeedMore: return ParseResult::NeedMore;
    case TuningRadio::Match::Invalid: return ParseResult::Invalid;
    case TuningRadio::Match::None: break;
    }
    switch (buffer_.front()) {
    case 'R':
    case 'W': {
        if (buffer_.size() < 4)
            return ParseResult::NeedMore;
        const std::size_t count = buffer_[1];
        const auto address = static_cast<std::uint16_t>(buffer_[2] << 8 | buffer_[3]);
        // Checked as soon as the header is there, so a bad 'W' header is refused without waiting
        // for its data.
        if (!addressRangeValid(address, count))
            return ParseResult::Invalid;
        kind = buffer_.front() == 'R' ? FrameKind::Read : FrameKind::Write;
        // A write of 16 bytes is 20 bytes long; a read request is 4 whatever its count.
        length = kind == FrameKind::Read ? 4 : 4 + count;
        return buffer_.size() < length ? ParseResult::NeedMore : ParseResult::Complete;
    }
    case 'D': {
        const std::size_t have = std::min(buffer_.size(), CloneEndWordLength);
        if (!std::equal(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(have), CloneEndWord))
            return ParseResult::Invalid;
        if (have < CloneEndWordLength)
            return ParseResult::NeedMore;
        kind = FrameKind::Done;
        length = CloneEndWordLength;
        return ParseResult::Complete;
    }
    default: return ParseResult::Invalid;
    }
}

// Expects tryFrame() to have validated the frame, so counts and addresses are used unchecked here.
void CloneRadio::handleFrame(FrameKind kind, std::size_t length, std::vector<Action> &actions)
{
    const std::vector<std::uint8_t> frame(buffer_.begin(),
                                          buffer_.begin() + static_cast<std::ptrdiff_t>(length));
    std::string description;
    Action action;
    action.frameLength = length;

    if (kind == FrameKind::Handshake) {
        // The old session gets its own action ahead of the handshake's answer. It has to come
        // before the increment of session_ to carry the old number.
        if (inSession_)
            actions.push_back(endSession("new handshake"));
        tuning_.reset();
        inSession_ = true;
        echoActive_ = false;
        frame_ = 0;
        ++session_;
        action.answer.assign(options_.replyId.begin(), options_.replyId.end());
        // High byte first, low limit first: 1360 is 0x0550 and goes out as 05 50, 1740 is 0x06CC
        // and goes out as 06 CC.
        for (std::uint16_t limit : {options_.bandLow, options_.bandHigh}) {
            action.answer.push_back(static_cast<std::uint8_t>(limit >> 8));
            action.answer.push_back(static_cast<std::uint8_t>(limit & 0xFF));
        }
        description = "handshake " + options_.handshake + " -> band " + std::to_string(options_.bandLow) + "-"
            + std::to_string(options_.bandHigh);
    } else {
        // The frame is still consumed by parse(), but it yields no action and takes no frame
        // number, so it cannot trigger a fault.
        if (!inSession_) {
            log_("ignored a "
                 + std::string(kind == FrameKind::Done       ? "DONE"
                                   : kind == FrameKind::Read ? "R"
                                                             : "W")
                 + " frame outside a session (no handshake yet)");
            return;
        }
        if (kind == FrameKind::Done) {
            description = "DONE";
        } else if (kind == FrameKind::Tuning) {
            TuningRadio::Reply reply = tuning_.handle(frame);
            action.answer = std::move(reply.answer);
            description = reply.description;
        } else {
            const std::size_t count = frame[1];
            const auto address = static_cast<std::uint16_t>(frame[2] << 8 | frame[3]);
            const std::size_t offset = address - BaseAddress;
            const std::string where = hexByte(frame[1]) + " " + hexByte(frame[2]) + hexByte(frame[3]);
            const auto at = memory_.begin() + static_cast<std::ptrdiff_t>(offset);
            if (kind == FrameKind::Read) {
                action.answer.push_back(Ack);
                action.answer.insert(action.answer.end(), at, at + static_cast<std::ptrdiff_t>(count));
                description = "R " + where + " -> " + std::to_string(action.answer.size()) + " bytes";
            } else {
                std::copy(frame.begin() + 4, frame.end(), at);
                action.answer.push_back(Ack);
                description = "W " + where + " -> stored, ack";
                // Runs after the copy, so the byte just received is what gets inverted: 0x12 is
                // kept as 0xED. The acknowledgement stays as it is.
                for (const std::uint16_t wrong : options_.wrongBytes) {
                    if (wrong >= address && wrong < address + count) {
                        memory_[wrong - BaseAddress] =
                            static_cast<std::uint8_t>(~memory_[wrong - BaseAddress]);
                        description += " [fault: wrong byte stored at " + hexByte(wrong >> 8)
                            + hexByte(wrong & 0xFF) + "]";
                    }
                }
            }
        }
    }

    // The handshake has just reset frame_, so it is frame 0 and the next served frame is 1.
    const int frameNumber = frame_++;
    std::string note;
    applyFaults(frameNumber, frame.empty() ? 0 : frame.front(), action, note);
    // Tested after applyFaults(), so the frame that switches the echo on is echoed too.
    if (echoActive_)
        action.echo = frame;
    log_("session " + std::to_string(session_) + " frame " + std::to_string(frameNumber) + ": " + description
         + note);

    // Comes before the DONE case: a close fault on the end frame is reported as "close fault".
    if (action.closeLine) {
        inSession_ = false;
        tuning_.reset();
        action.sessionEnd = "close fault";
        action.session = session_;
    } else if (kind == FrameKind::Done) {
        inSession_ = false;
        tuning_.reset();
        action.sessionEnd = "end frame";
        action.session = session_;
    }
    actions.push_back(std::move(action));
}

// Echo faults add to whatever else happens, but at most one other fault changes a frame's answer:
// the first in option order that matches and is not used up. With silence@1,once and then
// garbage@1, the first session to reach frame 1 gets silence and the next gets garbage.
void CloneRadio::applyFaults(int frame, std::uint8_t frameStart, Action &action, std::string &note)
{
    bool answerFaultDone = false;
    for (std::size_t i = 0; i < options_.faults.size(); ++i) {
        const FaultSpec &fault = options_.faults[i];
        if (fault.once && faultSpent_[i])
            continue;
        if (fault.kind == FaultKind::Echo) {
            if (frame >= fault.frame && !echoActive_) {
                echoActive_ = true;
                faultSpent_[i] = true;
                note += " [fault: echo from here to the end of the session]";
            }
            continue;
        }
        if (frame != fault.frame || answerFaultDone)
            continue;
        answerFaultDone = true;
        faultSpent_[i] = true;
        note += " [fault: " + faultKindName(fault.kind) + "]";
        switch (fault.kind) {
        case FaultKind::Silence: action.answer.clear(); break;
        case FaultKind::WrongAck:
            if (!action.answer.empty())
                action.answer.front() = Nak;
            break;
        case FaultKind::Garbage: {
            std::uniform_int_distribution<int> byte(0, 255);
            // The length stays right, so only the content can give the answer away as wrong.
            for (auto &b : action.answer)
                b = static_cast<std::uint8_t>(byte(random_));
            // The first byte is never the acknowledgement, nor the first byte
            // of the frame (the application would take it for an echo arriving).
            while (!action.answer.empty()
                   && (action.answer.front() == Ack || action.answer.front() == frameStart))
                action.answer.front() = static_cast<std::uint8_t>(byte(random_));
            break;
        }
        // Rounds down: 18 bytes become 9, 17 become 8, and a lone acknowledgement becomes nothing.
        case FaultKind::Short: action.answer.resize(action.answer.size() / 2); break;
        case FaultKind::Close:
            action.answer.clear();
            action.closeLine = true;
            break;
        case FaultKind::Echo: break;
        }
    }
}

// The action carries no answer and a frame length of 0; it only reports the end. session_ stays
// unchanged until the next handshake.
CloneRadio::Action CloneRadio::endSession(const std::string &reason)
{
    Action action;
    action.sessionEnd = reason;
    action.session = session_;
    inSession_ = false;
    echoActive_ = false;
    tuning_.reset();
    return action;
}
