#include "PseudoTerminal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::open(std::string &error)
{
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        master_ = -1;
        return false;
    }
    termios settings{};
    ::tcgetattr(slave, &settings);
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    settings.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
    ::cfsetispeed(&settings, B2400);
    ::cfsetospeed(&settings, B2400);
    if (::tcsetattr(slave, TCSANOW, &settings) != 0) {
        error = std::string("cannot set the pseudo-terminal to raw mode: ") + std::strerror(errno);
        ::close(slave);
        close();
        return false;
    }
    ::close(slave);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    devicePath_ = name;
    return true;
}

void PseudoTerminal::close()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}
