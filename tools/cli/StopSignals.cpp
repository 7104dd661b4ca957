#include "StopSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace {

int gSignalPipe[2] = {-1, -1};

extern "C" void ForwardSignal(int signalNumber)
{
    const char byte = static_cast<char>(signalNumber);
    // Nothing can be done about a full pipe inside a handler; one byte is enough.
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
}

void Install(int signalNumber, struct sigaction *previous)
{
    struct sigaction action { };
    action.sa_handler = ForwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, previous);
    // A signal ignored from the start (a job started in the background) stays ignored.
    if (previous->sa_handler == SIG_IGN)
        sigaction(signalNumber, previous, nullptr);
}

} // namespace

StopSignals::StopSignals(QObject *parent) : QObject(parent)
{
    if (gSignalPipe[0] >= 0 || ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // one at a time; without a pipe the signals keep their default
    notifier_ = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::onReadable);
    Install(SIGINT, &previousInt_);
    Install(SIGTERM, &previousTerm_);
}

StopSignals::~StopSignals()
{
    if (!notifier_)
        return;
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
    delete notifier_;
    ::close(gSignalPipe[0]);
    ::close(gSignalPipe[1]);
    gSignalPipe[0] = gSignalPipe[1] = -1;
}

void StopSignals::onReadable()
{
    char byte = 0;
    while (::read(gSignalPipe[0], &byte, 1) == 1) {
        if (received_ != 0)
            continue;
        received_ = static_cast<unsigned char>(byte);
        // A second Ctrl+C is meant: it ends the program at once.
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
        emit stopRequested(received_);
    }
}
