#pragma once

#include <string>

// The simulator's serial line: a pseudo-terminal whose master side the
// simulator keeps and whose slave side (the device path) the application opens.
// The simulator does not keep the slave open itself, so when the application
// closes its port the master sees a hang-up, and when the simulator closes the
// master the application's port sees the device go away.
class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // Opens the pair and sets the slave to raw 8 data bits, no parity,
    // 2 stop bits at 2400 baud.
    bool open(std::string &error);
    void close();

    int masterFd() const { return master_; }
    const std::string &devicePath() const { return devicePath_; }

private:
    int master_ = -1;
    std::string devicePath_;
};
