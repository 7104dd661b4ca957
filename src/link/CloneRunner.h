#pragma once

#include "link/CloneSession.h"

#include <functional>

// Runs a clone session to its end without windows: Begin, then on a failure
// start over at the handshake (as the dialog's Retry does) up to `retries`
// times, and after the last failure tell the radio the session is over
// ("DONE", as the dialog's Cancel does). Spins its own event loop.
struct CloneRunResult {
    bool completed = false;
    CloneSession::Failure failure = CloneSession::Failure::NoAnswer;
    QString message;  // what failed, for the user
    int attempts = 0; // sessions started
};

struct CloneRunCallbacks {
    std::function<void(int percent)> progress;   // on every change of the whole percentage
    std::function<void(const QString &)> notice; // retries and other remarks
};

CloneRunResult RunCloneSession(CloneSession &session, int retries, const CloneRunCallbacks &callbacks = {});

QString CloneFailureName(CloneSession::Failure failure);
