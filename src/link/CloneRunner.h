#pragma once

#include "link/CloneSession.h"

#include <QObject>

#include <functional>

// Runs a clone session to its end without windows: Begin, then on a failure
// start over at the handshake (as the dialog's Retry does) up to `retries`
// times, and after the last failure tell the radio the session is over
// ("DONE", as the dialog's Cancel does). A refusal of channels outside the
// band is final: starting over would meet the same band.
struct CloneRunResult {
    bool completed = false;
    bool stopped = false; // stop() ended it
    CloneSession::Failure failure = CloneSession::Failure::NoAnswer;
    QString message;  // what failed, for the user
    int attempts = 0; // sessions started
};

// The same without blocking: start() returns at once, finished() follows, so
// several runs can go on side by side in one thread.
class CloneRun : public QObject {
    Q_OBJECT
public:
    CloneRun(CloneSession &session, int retries, QObject *parent = nullptr);

    void start();
    // Ends the session where it is and sends "DONE"; finished() follows with
    // result().stopped set.
    void stop();
    bool isRunning() const { return running_; }
    const CloneRunResult &result() const { return result_; }
    CloneSession &session() { return session_; }

signals:
    void progress(int percent);       // on every change of the whole percentage
    void notice(const QString &text); // retries and other remarks
    void finished();

private:
    void onProgress(int value, int maximum);
    void onFailed(CloneSession::Failure reason, const QString &message);
    void endWithCancel();
    void finish();

    CloneSession &session_;
    int retriesLeft_ = 0;
    int lastPercent_ = -1;
    bool running_ = false;
    bool ending_ = false;
    CloneRunResult result_;
};

struct CloneRunCallbacks {
    std::function<void(int percent)> progress;   // on every change of the whole percentage
    std::function<void(const QString &)> notice; // retries and other remarks
};

// A CloneRun to its end in an event loop of its own.
CloneRunResult RunCloneSession(CloneSession &session, int retries, const CloneRunCallbacks &callbacks = {});

QString CloneFailureName(CloneSession::Failure failure);
