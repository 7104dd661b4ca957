#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the simulated radio does wrong, and when. Frames are counted per
// session; frame 0 is the handshake.
enum class FaultKind { Silence, WrongAck, Garbage, Short, Echo, Close };

struct FaultSpec {
    FaultKind kind = FaultKind::Silence;
    int frame = 0;
    bool once = false; // only in the first session that reaches `frame`
};

// What is on the line: the radio, or a line that fails as real ones do.
enum class LineMode {
    Radio,   // the simulated radio
    Silent,  // reads everything, answers nothing (a cable without a radio that echoes nothing)
    Echo,    // sends back exactly what it receives (a cable looping back, no radio)
    Garbage, // answers with bytes that are neither the echo nor a valid answer
};

struct SimOptions {
    std::string memoryFile;       // empty: every byte 0xFF
    std::string dumpFile;         // empty: no dump
    std::uint16_t bandLow = 1360; // 100 kHz units
    std::uint16_t bandHigh = 1740;
    std::string handshake;                  // six letters
    std::string replyId = "ZQP3-SIMULATED"; // bytes 1 to 14 of the handshake reply
    bool pace = false;                      // the line's timing, 8N2 at paceBaud
    long paceBaud = 2400;                   // the radio's line speed
    std::vector<FaultSpec> faults;
    std::vector<std::uint16_t> wrongBytes; // addresses a write stores wrongly

    LineMode lineMode = LineMode::Radio;
    bool help = false;
};

// Parses the command line (without the program name). On error returns
// nothing and sets `error` to a one-line explanation.
std::optional<SimOptions> parseSimOptions(const std::vector<std::string> &args, std::string &error);

std::string faultKindName(FaultKind kind);

// The --help text.
std::string simUsage();
