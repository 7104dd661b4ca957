#pragma once

#include <string>

// A pseudo-terminal that stands in for a serial device: the master side stays
// here, the slave side (the device path) is what a serial port opens. Bytes
// pass unchanged (raw mode, 8 data bits, no parity, 2 stop bits, 2400 baud).
//
// The simulated radio releases the slave side, so when the application closes
// its port the master sees a hang-up, and when the master closes the
// application's port sees the device go away. A test that only needs a device
// to open keeps the slave side too, so the device stays usable between opens.
class PseudoTerminal {
public:
    enum class DeviceSide { Released, Kept };

    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool open(std::string &error, DeviceSide side = DeviceSide::Released);
    void close();

    bool isOpen() const { return master_ >= 0; }
    int masterFd() const { return master_; }
    const std::string &devicePath() const { return devicePath_; }

    // Everything written to the device so far: waits up to waitMs for the
    // first bytes, then takes what follows within 20 ms of each other.
    std::string readWritten(int waitMs);

private:
    int master_ = -1;
    int slave_ = -1;
    std::string devicePath_;
};
