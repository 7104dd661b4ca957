#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The radio's side of the test mode, without any I/O. After the handshake
// (which CloneRadio answers) the application reads one tuning value, adjusts
// it while the radio runs at it, and saves it or leaves it:
//   "T" code 0x02 0x00        -> enters the test state at that value:
//                                0x06, then the stored bytes (see below)
//   "A" code d1 d2            -> the radio runs at the new value, not stored; 0x06
//   "done"                    -> leaves the test state; 0x06
//   "W" n 0xAE addr d1 d2     -> after "done" only: stores n (1 or 2) bytes d1[, d2]
//                                at 0xAEaddr (0xAEE2 ... 0xAEF5); 0x06. Always six
//                                bytes on the line; the sixth of a 1-byte save is
//                                not stored.
// "DONE" ends the session as in the clone. The application closes the port
// between exchanges: the radio stays in its test state meanwhile.
//
// Each of the fifteen item codes has its place in memory: codes 0-2 (the
// power levels) at 0xAEE2-0xAEE4, codes 3-6 (Max Deviation, two bytes each)
// at 0xAEE6, 0xAEE8, 0xAEEA, 0xAEEC, codes 7-14 (QT and DQT deviation) at
// 0xAEEE-0xAEF5. A read answers 0x06, the byte at the code's address and, for
// Max Deviation, the byte after it (0x00 for the other items). Max Deviation is
// kept as x = 511 - value: x's top six bits in the first byte, its low three
// bits in bits 7-5 of the second.
class TuningRadio {
public:
    using Memory = std::array<std::uint8_t, 4096>;
    static constexpr int CodeCount = 15;

    // None: no tuning frame starts here (the clone frames are tried next);
    // Invalid: a tuning frame with a field the radio refuses (dropped).
    enum class Match { None, Invalid, NeedMore, Complete };

    explicit TuningRadio(Memory &memory) : memory_(memory) { }

    // Whether a tuning frame starts the buffer, given whether a session is
    // open; its length when complete.
    Match match(const std::vector<std::uint8_t> &buffer, bool inSession, std::size_t &length) const;

    struct Reply {
        std::vector<std::uint8_t> answer;
        std::string description; // for the log
    };
    // A complete frame that match() recognised.
    Reply handle(const std::vector<std::uint8_t> &frame);

    // The session ended (DONE, a new handshake, the simulator stopped).
    void reset();
    // In the test state, or left it and not yet ended: the session outlives
    // the port being closed.
    bool active() const { return mode_ != Mode::Off; }
    bool testing() const { return mode_ == Mode::Testing; }

    // The value the radio runs at for a code, or -1 when it has not been
    // tuned in this session.
    int liveValue(int code) const;

private:
    enum class Mode { Off, Testing, Left };

    static std::uint16_t codeAddress(int code);
    static bool twoBytes(int code) { return code >= 3 && code <= 6; }
    static int decode(int code, std::uint8_t first, std::uint8_t second);
    int storedValue(int code) const;

    Memory &memory_;
    Mode mode_ = Mode::Off;
    std::array<int, CodeCount> live_{};
    bool liveSet_[CodeCount] = {};
};
