/*
 * Turns the command line into a SimOptions value and holds the help text. parseSimOptions() walks
 * the arguments once and hands numbers, reply ids and faults to the small parsers above it. Those
 * only report failure; the message for the user is put together in parseSimOptions(), which stops
 * at the first mistake. An option that sets a single value may be repeated and the last one
 * counts, while faults and wrong bytes are collected in order.
 */
#include "SimOptions.h"

#include "link/Handshake.h"

#include <charconv>

namespace {

// Accepts decimal, or hexadecimal after 0x, within min and max inclusive. value may already have
// been changed when the result is false, so callers must not use it then.
bool parseNumber(const std::string &text, long min, long max, long &value)
{
    if (text.empty())
        return false;
    const char *first = text.data();
    const char *last = text.data() + text.size();
    int base = 10;
    // std::from_chars does not take the prefix itself, so it is skipped here. A bare "0x" is too
    // short for this branch and fails below, because decimal parsing stops at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        first += 2;
        base = 16;
    }
    auto [end, ec] = std::from_chars(first, last, value, base);
    // The whole text must be used up: "12x" parses as 12 but leaves the x, so it is refused.
    return ec == std::errc() && end == last && value >= min && value <= max;
}

constexpr std::size_t ReplyIdLength = 14;

// TEXT of at most 14 characters, padded with spaces, or 0x and 28 hex digits.
std::optional<std::string> parseReplyId(const std::string &text)
{
    // Only the exact length of 30 selects the hex form. A shorter text such as "0x12" is taken
    // literally and padded like any other.
    if (text.size() == 2 + 2 * ReplyIdLength && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::string bytes;
        for (std::size_t i = 2; i < text.size(); i += 2) {
            long value = 0;
            // The prefix is put back for each pair so that parseNumber() reads it as hexadecimal:
            // "41" becomes 0x41. A pair like "-5" parses as a negative number and fails the lower
            // bound.
            if (!parseNumber("0x" + text.substr(i, 2), 0, 0xFF, value))
                return std::nullopt;
            // Zero bytes are kept, since std::string stores its length and does not end at a NUL.
            bytes.push_back(static_cast<char>(value));
        }
        return bytes;
    }
    if (text.size() > ReplyIdLength)
        return std::nullopt;
    // The result has 14 bytes in either form, which the layout of the handshake reply relies on.
    return text + std::string(ReplyIdLength - text.size(), ' ');
}

// The names must match those in faultKindName(), and the help and error texts, when a kind is
// added.
std::optional<FaultKind> faultKindFromName(const std::string &name)
{
    if (name == "silence")
        return FaultKind::Silence;
    if (name == "wrong-ack")
        return FaultKind::WrongAck;
    if (name == "garbage")
        return FaultKind::Garbage;
    if (name == "short")
        return FaultKind::Short;
    if (name == "echo")
        return FaultKind::Echo;
    if (name == "close")
        return FaultKind::Close;
    return std::nullopt;
}

// For "short@2,once" the suffix is cut first, leaving "short@2"; the part before the '@' gives the
// kind and the part after it the frame, 2. The suffix has to go first, or "2,once" would fail as a
// number.
std::optional<FaultSpec> parseFault(const std::string &text)
{
    std::string faultText = text;
    FaultSpec fault;
    const std::string onceSuffix = ",once";
    if (faultText.size() > onceSuffix.size()
        && faultText.compare(faultText.size() - onceSuffix.size(), onceSuffix.size(), onceSuffix) == 0) {
        fault.once = true;
        faultText.resize(faultText.size() - onceSuffix.size());
    }
    const auto at = faultText.find('@');
    if (at == std::string::npos)
        return std::nullopt;
    const auto kind = faultKindFromName(faultText.substr(0, at));
    long frame = 0;
    // An empty frame number, as in "short@", is refused by parseNumber().
    if (!kind || !parseNumber(faultText.substr(at + 1), 0, 100000, frame))
        return std::nullopt;
    fault.kind = *kind;
    fault.frame = static_cast<int>(frame);
    return fault;
}

} // namespace

std::string faultKindName(FaultKind kind)
{
    switch (kind) {
    case FaultKind::Silence: return "silence";
    case FaultKind::WrongAck: return "wrong-ack";
    case FaultKind::Garbage: return "garbage";
    case FaultKind::Short: return "short";
    case FaultKind::Echo: return "echo";
    case FaultKind::Close: return "close";
    }
    // Reached only for a value outside the enum. With no default in the switch, compilers can warn
    // when a new kind is left out.
    return "?";
}

// Returns no options on any mistake and explains it in error. --help does not end the loop, so a
// bad argument after it still fails.
std::optional<SimOptions> parseSimOptions(const std::vector<std::string> &args, std::string &error)
{
    SimOptions options;
    // Set before the loop so that --handshake can replace it.
    options.handshake = DefaultHandshake;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. Whatever follows is taken, even if it starts with dashes. arg still refers
        // to the option's own name afterwards, which the error messages need.
        auto value = [&](std::string &out) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        long number = 0;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--pace") {
            options.pace = true;
        } else if (arg == "--pace-baud") {
            if (!value(text))
                return std::nullopt;
            // Written straight into the options; on failure they are discarded, so a value out of
            // range does not get out.
            if (!parseNumber(text, 300, 115200, options.paceBaud)) {
                error = "--pace-baud takes a line speed from 300 to 115200, not \"" + text + "\"";
                return std::nullopt;
            }
            // Giving a speed turns pacing on by itself, so the order of --pace and --pace-baud
            // does not matter.
            options.pace = true;
        } else if (arg == "--silent" || arg == "--echo" || arg == "--garbage") {
            // Any earlier line mode blocks this one, so even the same option given twice is
            // refused.
            if (options.lineMode != LineMode::Radio) {
                error = "only one of --silent, --echo and --garbage can be given";
                return std::nullopt;
            }
            options.lineMode = arg == "--silent" ? LineMode::Silent
                : arg == "--echo"                ? LineMode::Echo
                                                 : LineMode::Garbage;
        } else if (arg == "--memory") {
            if (!value(options.memoryFile))
                return std::nullopt;
        } else if (arg == "--dump") {
            if (!value(options.dumpFile))
                return std::nullopt;
        } else if (arg == "--band-low" || arg == "--band-high") {
            if (!value(text))
                return std::nullopt;
            // The upper bound is what fits the two bytes each limit takes in the handshake reply,
            // and it makes the cast below lossless.
            if (!parseNumber(text, 0, 0xFFFF, number)) {
                error = arg + " takes a number from 0 to 65535 (100 kHz units), not \"" + text + "\"";
                return std::nullopt;
            }
            (arg == "--band-low" ? options.bandLow : options.bandHigh) = static_cast<std::uint16_t>(number);
        } else if (arg == "--handshake") {
            if (!value(text))
                return std::nullopt;
            // Length and letters are checked together; lower case, digits and accented letters all
            // fail the range test.
            bool letters = text.size() == HandshakeLength;
            for (char c : text)
                letters = letters && c >= 'A' && c <= 'Z';
            if (!letters) {
                error = "--handshake takes six capital letters, not \"" + text + "\"";
                return std::nullopt;
            }
            options.handshake = text;
        } else if (arg == "--reply-id") {
            if (!value(text))
                return std::nullopt;
            const auto replyId = parseReplyId(text);
            if (!replyId) {
                error =
                    "--reply-id takes at most 14 characters, or 0x and 28 hex digits; not \"" + text + "\"";
                return std::nullopt;
            }
            options.replyId = *replyId;
        } else if (arg == "--wrong-byte") {
            if (!value(text))
                return std::nullopt;
            // These bounds are CloneRadio::BaseAddress and the last address of its 4096-byte
            // memory, 0xA000 + 4095 = 0xAFFF. They have to change along with those.
            if (!parseNumber(text, 0xA000, 0xAFFF, number)) {
                error = "--wrong-byte takes a radio address from 0xA000 to 0xAFFF, not \"" + text + "\"";
                return std::nullopt;
            }
            options.wrongBytes.push_back(static_cast<std::uint16_t>(number));
        } else if (arg == "--fault") {
            if (!value(text))
                return std::nullopt;
            const auto fault = parseFault(text);
            if (!fault) {
                error = "--fault takes KIND@FRAME or KIND@FRAME,once with KIND one of silence, wrong-ack, "
                        "garbage, short, echo, close; not \""
                    + text + "\"";
                return std::nullopt;
            }
            // The order of the options is kept, because applyFaults() gives a frame's answer to
            // the first fault that matches.
            options.faults.push_back(*fault);
        } else {
            error = "unknown argument \"" + arg + "\" (try --help)";
            return std::nullopt;
        }
    }
    return options;
}

// The ranges, defaults and fault names in this text are written out by hand and have to be updated
// together with parseSimOptions().
std::string simUsage()
{
    // Appended piece by piece: GCC 12 warns wrongly (-Warray-bounds) about
    // the same text joined with operator+ once <string> comes precompiled.
    std::string usage = R"(Usage: zqp3-radiosim [OPTIONS]

A simulated ZQ-P3 radio on a pseudo-terminal, for trying the programming
software without a radio and for automated tests. It prints the device path
of its serial line on the first line of its output; point the application's
port at that path (for example ZQP3_COM1=/dev/pts/5 zqp3, or
zqp3-cli read --port /dev/pts/5 out.dat). It then answers clone sessions
(handshake, read requests, write frames, end frame) from its own 4096-byte
memory (radio addresses 0xA000 to 0xAFFF) and logs one line per frame on its
error output. It runs until interrupted (Ctrl+C or SIGTERM).

It also plays the radio's side of the test mode: after the handshake, "T"
reads a tuning value from its memory (0xAEE2 to 0xAEF5) and enters the test
state, "A" changes the value the radio runs at without storing it (the log
shows it), "done" leaves the test state, and the six-byte "W" save frame that
may follow stores one or two bytes there. The test state outlasts the port
being closed between exchanges; "DONE" ends the session.

Options:
  --memory FILE        load the memory from FILE (exactly 4096 bytes, address
                       0xA000 first); default every byte 0xFF
  --dump FILE          write the memory to FILE at start and after every
                       session (end frame received, or line closed by the
                       application outside the test state); the file is
                       replaced atomically
  --band-low UNITS     low band limit the handshake reply reports, in 100 kHz
                       units (default 1360 = 136.0 MHz)
  --band-high UNITS    high band limit, same units (default 1740 = 174.0 MHz)
  --handshake LETTERS  the six capital letters that open a session (default
                       )";
    // Inserted from the constant, so the help shows the same default that parseSimOptions() starts
    // with.
    usage += DefaultHandshake;
    // The literal starts with the bracket that closes "(default". A raw string ends only at a
    // closing bracket directly followed by a quote, so the text must not contain that pair.
    usage += R"()
  --reply-id TEXT      bytes 1 to 14 of the handshake reply, which the
                       application does not interpret: TEXT of at most 14
                       characters, padded with spaces, or 0x and 28 hex
                       digits for any bytes (default ZQP3-SIMULATED)
  --pace               keep the timing of the real line, 2400 baud 8N2
                       (4.583 ms per byte): frames take their line time to
                       arrive and answers go out byte by byte; runs at
                       real-time priority where allowed, so a busy PC
                       does not delay the radio's answers
  --pace-baud BAUD     --pace at BAUD instead of 2400 (tests that need the
                       line's timing without all of its slowness)
  --fault KIND@FRAME[,once]
                       misbehave at frame FRAME of a session (frame 0 is the
                       handshake, frame 1 the first read or write frame; the
                       end frame counts too):
                         silence    no answer to that frame
                         wrong-ack  first answer byte 0x15 instead of 0x06
                         garbage    random bytes of the answer's length, the
                                    first never 0x06 nor the frame's first byte
                         short      only the first half of the answer
                                    (nothing for a one-byte acknowledgement)
                         echo       from that frame on, every frame received
                                    is sent back before its answer
                         close      close the line and exit
                       ",once" limits the fault to the first session that
                       reaches the frame, so a retried session succeeds.
                       The option may be repeated. A write frame's data is
                       stored whatever the fault does to its answer.
  --wrong-byte ADDR    a write that covers radio address ADDR (0xA000 to 0xAFFF)
                       stores the inverse of the byte sent there, and still
                       acknowledges the frame (a memory cell that does not
                       keep what it is given); may be repeated
  --silent             no radio on the line: everything sent is read and
                       nothing ever comes back (a cable with the radio off
                       or not plugged in)
  --echo               no radio on the line: every byte received is sent
                       straight back and nothing else (a cable that loops
                       back, or echoes without a radio behind it)
  --garbage            no radio on the line: every frame is answered with
                       as many bytes that are neither its echo nor a valid
                       answer (another device, or a line at another speed)
                       Only one of --silent, --echo and --garbage is taken;
                       with any of them the other options about the radio
                       do not matter.
  --help               show this text

Exit status: 0 when ended by a signal or a close fault, 1 for a usage error,
2 when the memory file cannot be read or has the wrong size, 3 when no
pseudo-terminal can be opened.
)";
    return usage;
}
