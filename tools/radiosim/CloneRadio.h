#pragma once

#include "SimOptions.h"
#include "TuningRadio.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

// The radio's side of the clone protocol, without any I/O: bytes from the
// line go in, what the radio sends back comes out. Frames:
//   handshake (six letters)      -> 18 bytes: 14 of replyId, low limit, high limit
//   "R" n addrH addrL            -> 0x06 and n bytes of memory
//   "W" n addrH addrL + n bytes  -> stored, 0x06
//   "DONE"                       -> session ends, no answer
// The test mode's frames ("T", "A", "done" and its save frame) are handed to
// a TuningRadio; while it is active, closing the line does not end the session.
// Frames other than the handshake are only served inside a session. Bytes
// that start no frame are dropped one at a time until a frame starts; a
// partial frame that sees no further byte for a while is dropped the same way.
class CloneRadio {
public:
    using Memory = std::array<std::uint8_t, 4096>;
    using Clock = std::chrono::steady_clock;
    static constexpr std::uint16_t BaseAddress = 0xA000;
    static constexpr auto StaleAfter = std::chrono::milliseconds(250);

    // One received frame and what the radio does about it.
    struct Action {
        std::vector<std::uint8_t> echo;   // sent straight away (echo fault)
        std::vector<std::uint8_t> answer; // sent once the frame has fully arrived
        std::size_t frameLength = 0;      // bytes of the frame, for the line time
        bool closeLine = false;           // close the line and stop
        std::string sessionEnd;           // not empty: a session ended, for this reason
        int session = 0;                  // the session that ended
    };

    CloneRadio(Memory &memory, const SimOptions &options, std::function<void(const std::string &)> log);

    // Bytes received from the line at `now`.
    std::vector<Action> receive(const std::uint8_t *data, std::size_t size, Clock::time_point now);
    // Called now and then while the line is quiet: drops a stale partial frame.
    std::vector<Action> idle(Clock::time_point now);
    // The application closed the line: ends an open session, unless the radio
    // is in its test state (the test mode closes the port between exchanges).
    std::vector<Action> lineClosed(const std::string &reason);
    // The simulator stops: ends an open session whatever it is.
    std::vector<Action> stop(const std::string &reason);

    bool inSession() const { return inSession_; }
    bool inTestState() const { return tuning_.active(); }

private:
    enum class FrameKind { Handshake, Read, Write, Done, Tuning };
    enum class ParseResult { Complete, NeedMore, Invalid };

    std::vector<Action> parse(Clock::time_point now);
    ParseResult tryFrame(FrameKind &kind, std::size_t &length) const;
    void handleFrame(FrameKind kind, std::size_t length, std::vector<Action> &actions);
    void applyFaults(int frame, std::uint8_t frameStart, Action &action, std::string &note);
    Action endSession(const std::string &reason);

    Memory &memory_;
    TuningRadio tuning_;
    const SimOptions &options_;
    std::function<void(const std::string &)> log_;
    std::vector<bool> faultSpent_;
    std::vector<std::uint8_t> buffer_;
    Clock::time_point lastInput_{};
    bool inSession_ = false;
    bool echoActive_ = false;
    int session_ = 0;
    int frame_ = 0;
    std::mt19937 random_{std::random_device{}()};
};
