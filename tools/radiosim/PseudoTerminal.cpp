/*
 * Opens a pseudo-terminal pair, sets its line settings through the slave side and then keeps or
 * releases that side. A descriptor of -1 means not open, which lets close() run at any time,
 * including from open() and the destructor.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::~PseudoTerminal() { close(); }

bool PseudoTerminal::open(std::string &error, DeviceSide side)
{
    close();
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        master_ = slave_ = -1;
        return false;
    }
    // The settings need an open slave descriptor, so this comes before the slave may be released.
    termios settings{};
    ::tcgetattr(slave_, &settings);
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    // CLOCAL ignores modem control lines and CREAD enables receiving.
    settings.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
    ::cfsetispeed(&settings, B2400);
    ::cfsetospeed(&settings, B2400);
    if (::tcsetattr(slave_, TCSANOW, &settings) != 0) {
        error = std::string("cannot set the pseudo-terminal to raw mode: ") + std::strerror(errno);
        close();
        return false;
    }
    if (side == DeviceSide::Released) {
        ::close(slave_);
        // Keeps close() from closing this number again after the system has given it to another
        // file.
        slave_ = -1;
    } else {
        ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    devicePath_ = name;
    return true;
}

void PseudoTerminal::close()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    master_ = slave_ = -1;
}

// Returns an empty string when nothing arrives in time. A hang-up or read error ends the loop and
// keeps what was read so far.
std::string PseudoTerminal::readWritten(int waitMs)
{
    std::string bytes;
    pollfd fd{master_, POLLIN, 0};
    while (master_ >= 0 && ::poll(&fd, 1, waitMs) > 0 && (fd.revents & POLLIN)) {
        char buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
        // Only the first wait is the caller's; from here on a gap of 20 ms ends the reading.
        waitMs = 20;
    }
    return bytes;
}
