// zqp3-radiosim: a simulated radio on a pseudo-terminal. See --help.
#include "CloneRadio.h"
#include "MemoryFile.h"
#include "PseudoTerminal.h"
#include "SimOptions.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = CloneRadio::Clock;

// 8 data bits, 2 stop bits and the start bit: 11 bit times a byte (4.583 ms
// at the radio's 2400 baud).
std::chrono::nanoseconds ByteTime(long baud) { return std::chrono::nanoseconds(11 * 1000000000LL / baud); }

volatile std::sig_atomic_t stopRequested = 0;
int signalPipe[2] = {-1, -1};

void onStopSignal(int)
{
    stopRequested = 1;
    const char byte = 0;
    [[maybe_unused]] const auto ignored = ::write(signalPipe[1], &byte, 1);
}

// A radio answers on its own clock, whatever the PC is busy with. When pacing,
// ask for a real-time (or at least a raised) priority so a loaded machine does
// not delay the answers; the simulator sleeps between bytes, so it never hogs
// a core. Without the right to do so it runs as it is.
std::string raiseSchedulingPriority()
{
    sched_param param{};
    param.sched_priority = 1;
    if (::sched_setscheduler(0, SCHED_FIFO, &param) == 0)
        return "real-time priority";
    if (::setpriority(PRIO_PROCESS, 0, -10) == 0)
        return "raised priority";
    return "normal priority";
}

bool installSignalHandlers()
{
    if (::pipe(signalPipe) != 0)
        return false;
    struct sigaction action { };
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a blocked write or sleep returns
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

class Simulator {
public:
    Simulator(const SimOptions &options, CloneRadio::Memory &memory, PseudoTerminal &line)
        : options_(options),
          memory_(memory),
          line_(line),
          started_(Clock::now()),
          radio_(memory, options, [this](const std::string &text) { log(text); })
    {
    }

    void log(const std::string &text) const
    {
        const double seconds = std::chrono::duration<double>(Clock::now() - started_).count();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "[%8.3f] ", seconds);
        std::cerr << stamp << text << std::endl;
    }

    bool dump()
    {
        if (options_.dumpFile.empty())
            return true;
        std::string error;
        if (dumpMemoryFile(options_.dumpFile, memory_, error))
            return true;
        log("error: " + error);
        return false;
    }

    void run()
    {
        bool hungUp = false;
        Clock::time_point lineFreeAt{};
        while (!stopRequested) {
            pollfd fds[2] = {{line_.masterFd(), POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
            const int ready = ::poll(fds, 2, 50);
            if (ready < 0 && errno == EINTR)
                continue;
            if (fds[1].revents != 0)
                break;
            const Clock::time_point now = Clock::now();
            bool lineGone = (fds[0].revents & (POLLHUP | POLLERR)) != 0;
            if (fds[0].revents & POLLIN) {
                std::uint8_t buffer[1024];
                const ssize_t got = ::read(line_.masterFd(), buffer, sizeof buffer);
                if (got > 0) {
                    if (hungUp)
                        log("the application opened the line");
                    hungUp = false;
                    // The bytes came at once; on the real line the last of them
                    // arrives only after the line time of all of them.
                    lineFreeAt =
                        std::max(lineFreeAt, now) + static_cast<long>(got) * ByteTime(options_.paceBaud);
                    if (options_.lineMode != LineMode::Radio) {
                        failingLine(buffer, static_cast<std::size_t>(got), lineFreeAt);
                        continue;
                    }
                    if (!perform(radio_.receive(buffer, static_cast<std::size_t>(got), now), lineFreeAt))
                        return;
                    continue;
                }
                lineGone = true;
            }
            if (lineGone) {
                if (!hungUp && radio_.inSession())
                    log(radio_.inTestState()
                            ? "the application closed the line; the radio stays in its test state"
                            : "the application closed the line");
                hungUp = true;
                perform(radio_.lineClosed("line closed"), lineFreeAt);
                // No peer: the master reports a hang-up until one opens the
                // device again, so wait here instead of polling in a loop.
                pollfd stop = {signalPipe[0], POLLIN, 0};
                ::poll(&stop, 1, 20);
                continue;
            }
            if (!perform(radio_.idle(now), lineFreeAt))
                return;
        }
        perform(radio_.stop("simulator stopped"), lineFreeAt);
        log("stopped");
    }

private:
    // --silent, --echo, --garbage: a line without the radio behind it.
    void failingLine(const std::uint8_t *data, std::size_t size, Clock::time_point lineFreeAt)
    {
        const std::string count = std::to_string(size) + " byte(s)";
        switch (options_.lineMode) {
        case LineMode::Radio: return;
        case LineMode::Silent: log("silent line: took " + count + ", answered nothing"); return;
        case LineMode::Echo:
            send(std::vector<std::uint8_t>(data, data + size), lineFreeAt);
            log("echo line: sent back " + count);
            return;
        case LineMode::Garbage: {
            // Each byte differs from the one received in its place, so the
            // answer is never the echo, and none is the acknowledgement 0x06.
            std::vector<std::uint8_t> garbage(data, data + size);
            for (auto &byte : garbage) {
                byte ^= 0xA5;
                if (byte == 0x06)
                    byte = 0xF9;
            }
            send(garbage, lineFreeAt);
            log("garbage line: took " + count + ", answered as many other bytes");
            return;
        }
        }
    }

    // Carries out what the radio decided; false when the line is closed for good.
    bool perform(const std::vector<CloneRadio::Action> &actions, Clock::time_point lineFreeAt)
    {
        for (const CloneRadio::Action &action : actions) {
            if (!action.echo.empty())
                writeAll(action.echo.data(), action.echo.size());
            if (!action.answer.empty())
                send(action.answer, lineFreeAt);
            if (!action.sessionEnd.empty()) {
                const bool dumped = dump();
                log("session " + std::to_string(action.session) + " ended: " + action.sessionEnd
                    + (dumped && !options_.dumpFile.empty() ? "; memory dumped to " + options_.dumpFile
                                                            : ""));
            }
            if (action.closeLine) {
                line_.close();
                log("closed the line (close fault)");
                return false;
            }
        }
        return true;
    }

    void send(const std::vector<std::uint8_t> &bytes, Clock::time_point lineFreeAt)
    {
        if (!options_.pace) {
            writeAll(bytes.data(), bytes.size());
            return;
        }
        const Clock::time_point start = std::max(Clock::now(), lineFreeAt);
        for (std::size_t i = 0; i < bytes.size() && !stopRequested; ++i) {
            std::this_thread::sleep_until(start + static_cast<long>(i + 1) * ByteTime(options_.paceBaud));
            writeAll(&bytes[i], 1);
        }
    }

    void writeAll(const std::uint8_t *data, std::size_t size)
    {
        while (size > 0 && !stopRequested) {
            const ssize_t n = ::write(line_.masterFd(), data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return; // nobody on the line: the bytes are lost, as on a real cable
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }

    const SimOptions &options_;
    CloneRadio::Memory &memory_;
    PseudoTerminal &line_;
    Clock::time_point started_;
    CloneRadio radio_;
};

} // namespace

int main(int argc, char **argv)
{
    std::string error;
    const auto options = parseSimOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "zqp3-radiosim: " << error << std::endl;
        return 1;
    }
    if (options->help) {
        std::cout << simUsage();
        return 0;
    }

    CloneRadio::Memory memory;
    memory.fill(0xFF);
    if (!options->memoryFile.empty() && !loadMemoryFile(options->memoryFile, memory, error)) {
        std::cerr << "zqp3-radiosim: " << error << std::endl;
        return 2;
    }
    if (!options->dumpFile.empty() && !dumpMemoryFile(options->dumpFile, memory, error)) {
        std::cerr << "zqp3-radiosim: " << error << std::endl;
        return 2;
    }
    if (!installSignalHandlers()) {
        std::cerr << "zqp3-radiosim: cannot set up signal handling" << std::endl;
        return 3;
    }
    PseudoTerminal line;
    if (!line.open(error)) {
        std::cerr << "zqp3-radiosim: " << error << std::endl;
        return 3;
    }
    std::cout << line.devicePath() << std::endl;

    const std::string priority = options->pace ? raiseSchedulingPriority() : std::string();
    Simulator simulator(*options, memory, line);
    if (options->lineMode != LineMode::Radio)
        simulator.log(std::string(options->lineMode == LineMode::Silent     ? "silent"
                                      : options->lineMode == LineMode::Echo ? "echo"
                                                                            : "garbage")
                      + " line on " + line.devicePath() + ", no radio");
    else
        simulator.log("radio on " + line.devicePath() + ", band " + std::to_string(options->bandLow) + "-"
                      + std::to_string(options->bandHigh) + ", handshake " + options->handshake
                      + (options->pace ? ", paced at " + std::to_string(options->paceBaud) + " baud 8N2 ("
                                 + priority + ")"
                                       : ""));
    simulator.run();
    return 0;
}
