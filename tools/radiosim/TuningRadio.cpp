/*
 * Recognises and answers the tuning frames of a session against the memory array it shares with
 * its owner. Received bytes go through match() first, which checks the fields against the current
 * mode; handle() then trusts a complete frame, indexes with it unchecked and moves the mode. T
 * enters the test state, A changes only the live value, done leaves, and W is taken only after
 * that. reset() returns everything to the starting state.
 */
#include "TuningRadio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint8_t kAck = 0x06;
// Address of memory_[0], so 0xAEE2 is index 0xEE2 (3810).
constexpr std::uint16_t kMemoryBase = 0xA000;
constexpr std::uint16_t kTuningFirst = 0xAEE2;
constexpr std::uint16_t kTuningLast = 0xAEF5;
constexpr char kLeaveFrame[] = "done";
constexpr std::size_t kLeaveLength = 4;
constexpr std::size_t kTuningFrameLength = 4; // "T" and "A"
constexpr std::size_t kSaveFrameLength = 6;

std::string hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

std::string hex2(unsigned value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

} // namespace

// Does no range check: match() refuses codes of CodeCount and above before handle() gets here.
std::uint16_t TuningRadio::codeAddress(int code)
{
    static constexpr std::uint16_t Addresses[CodeCount] = {
        0xAEE2, 0xAEE3, 0xAEE4,         // RF High, Mid, Low Power
        0xAEE6, 0xAEE8, 0xAEEA, 0xAEEC, // Max Deviation
        0xAEEE, 0xAEEF, 0xAEF0, 0xAEF1, // QT Deviation
        0xAEF2, 0xAEF3, 0xAEF4, 0xAEF5, // DQT Deviation
    };
    return Addresses[code];
}

int TuningRadio::decode(int code, std::uint8_t first, std::uint8_t second)
{
    if (!twoBytes(code))
        return first;
    // For example, bytes 0x20 0x60 give 8 * 32 + 3 = 259, so the value is 252.
    return 511 - (8 * first + second / 32);
}

int TuningRadio::storedValue(int code) const
{
    const std::size_t at = codeAddress(code) - kMemoryBase;
    // The second byte is read for one-byte items too, where decode() ignores it; even after the
    // last item, 0xAEF5, it lies inside the array.
    return decode(code, memory_[at], memory_[at + 1]);
}

int TuningRadio::liveValue(int code) const
{
    if (code < 0 || code >= CodeCount || !liveSet_[code])
        return -1;
    return live_[code];
}

// Fields are judged as soon as they arrive, so a bad one is refused without waiting for the rest.
// `length` is set only for NeedMore and Complete.
TuningRadio::Match TuningRadio::match(const std::vector<std::uint8_t> &buffer, bool inSession,
                                      std::size_t &length) const
{
    if (buffer.empty() || !inSession)
        return Match::None;
    switch (buffer.front()) {
    case 'T':
    case 'A':
        if (buffer.front() == 'A' ? mode_ != Mode::Testing : mode_ == Mode::Left)
            return Match::None;
        if (buffer.size() >= 2 && buffer[1] >= CodeCount)
            return Match::Invalid;
        length = kTuningFrameLength;
        return buffer.size() < length ? Match::NeedMore : Match::Complete;
    case 'd': {
        if (mode_ == Mode::Left)
            return Match::None;
        const std::size_t have = std::min(buffer.size(), kLeaveLength);
        // Compares only what has arrived: "do" asks for more, "dx" is no tuning frame.
        if (!std::equal(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(have), kLeaveFrame))
            return Match::None;
        length = kLeaveLength;
        return have < kLeaveLength ? Match::NeedMore : Match::Complete;
    }
    case 'W': {
        if (mode_ != Mode::Left)
            return Match::None;
        // After "done" only the save frame is taken.
        if (buffer.size() >= 2 && buffer[1] != 1 && buffer[1] != 2)
            return Match::Invalid;
        if (buffer.size() >= 3 && buffer[2] != 0xAE)
            return Match::Invalid;
        if (buffer.size() >= 4) {
            const unsigned address = 0xAE00u | buffer[3];
            // The count is already known to be 1 or 2 here. At 0xAEF5 one byte fits, while two
            // would end at 0xAEF6 and are refused.
            if (address < kTuningFirst || address + buffer[1] - 1 > kTuningLast)
                return Match::Invalid;
        }
        length = kSaveFrameLength;
        return buffer.size() < length ? Match::NeedMore : Match::Complete;
    }
    default: return Match::None;
    }
}

TuningRadio::Reply TuningRadio::handle(const std::vector<std::uint8_t> &frame)
{
    Reply reply;
    reply.answer.push_back(kAck);
    switch (frame.front()) {
    case 'T': {
        const int code = frame[1];
        const std::size_t at = codeAddress(code) - kMemoryBase;
        reply.answer.push_back(memory_[at]);
        reply.answer.push_back(twoBytes(code) ? memory_[at + 1] : 0x00);
        mode_ = Mode::Testing;
        // The live value starts from the stored one, until an A frame replaces it.
        live_[code] = storedValue(code);
        liveSet_[code] = true;
        reply.description = "T code " + std::to_string(code) + " -> test state, stored value "
            + std::to_string(live_[code]) + " (0x" + hex4(codeAddress(code)) + ")";
        break;
    }
    case 'A': {
        const int code = frame[1];
        live_[code] = decode(code, frame[2], frame[3]);
        liveSet_[code] = true;
        reply.description = "A code " + std::to_string(code) + " -> live value " + std::to_string(live_[code])
            + " (not stored)";
        break;
    }
    case 'd':
        mode_ = Mode::Left;
        reply.description = "done -> left the test state";
        break;
    case 'W': {
        const std::size_t count = frame[1];
        const unsigned address = 0xAE00u | frame[3];
        // Copies only the counted bytes, so the sixth byte of a 1-byte save is left out. The mode
        // stays Left, so further saves can follow.
        std::copy(frame.begin() + 4, frame.begin() + 4 + static_cast<std::ptrdiff_t>(count),
                  memory_.begin() + static_cast<std::ptrdiff_t>(address - kMemoryBase));
        reply.description = "W save " + std::to_string(count) + " byte(s) at 0x" + hex4(address) + ": "
            + hex2(frame[4]) + (count == 2 ? " " + hex2(frame[5]) : std::string()) + " -> stored";
        break;
    }
    // Drops the acknowledgement added above, leaving an empty answer.
    default: reply.answer.clear(); break;
    }
    return reply;
}

void TuningRadio::reset()
{
    mode_ = Mode::Off;
    // Clearing the flags is enough: liveValue() does not look at live_ without them.
    std::fill(std::begin(liveSet_), std::end(liveSet_), false);
}
