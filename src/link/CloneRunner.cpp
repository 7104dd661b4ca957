/*
 * Drives one CloneSession to its end by reacting to its signals in place of a user. A failure
 * either starts the session over or ends it with Cancel, and a run that ends does so through
 * finish. The running_ and ending_ flags decide which signals still count, and RunCloneSession
 * wraps a run in a local event loop.
 */
#include "link/CloneRunner.h"

#include <QEventLoop>

QString CloneFailureName(CloneSession::Failure failure)
{
    switch (failure) {
    case CloneSession::Failure::NoAnswer: return QStringLiteral("no answer");
    case CloneSession::Failure::IncompleteAnswer: return QStringLiteral("incomplete answer");
    case CloneSession::Failure::WrongAnswer: return QStringLiteral("wrong answer");
    case CloneSession::Failure::PortError: return QStringLiteral("port error");
    case CloneSession::Failure::UnusableBand: return QStringLiteral("unusable band");
    case CloneSession::Failure::OutOfBand: return QStringLiteral("channels outside the band");
    }
    return QStringLiteral("failure");
}

CloneRun::CloneRun(CloneSession &session, int retries, QObject *parent)
    : QObject(parent), session_(session), retriesLeft_(retries)
{
    connect(&session_, &CloneSession::progressChanged, this, &CloneRun::onProgress);
    connect(&session_, &CloneSession::completed, this, [this] {
        if (!running_ || ending_)
            return;
        result_.completed = true;
        finish();
    });
    connect(&session_, &CloneSession::failed, this, &CloneRun::onFailed);
    connect(&session_, &CloneSession::cancelled, this, [this] {
        if (ending_)
            finish();
    });
}

void CloneRun::start()
{
    running_ = true;
    ending_ = false;
    lastPercent_ = -1;
    ++result_.attempts;
    // A failed Begin takes no retry. running_ stays true until the queued finish, so
    // RunCloneSession enters its loop before quit arrives.
    if (!session_.Begin()) {
        result_.failure = CloneSession::Failure::PortError;
        result_.message = session_.errorString();
        // Queued, so that a receiver connected after start() hears it too.
        QMetaObject::invokeMethod(this, &CloneRun::finish, Qt::QueuedConnection);
    }
}

void CloneRun::stop()
{
    if (!running_ || ending_)
        return;
    result_.stopped = true;
    if (result_.message.isEmpty())
        result_.message = QStringLiteral("stopped");
    endWithCancel();
}

void CloneRun::onProgress(int value, int maximum)
{
    if (!running_ || ending_)
        return;
    // With a maximum of 130, value 2 gives 1.54 and so 2 %; value 3 gives 2.31, again 2 %, and no
    // second signal.
    const int percent = maximum > 0 ? qRound(100.0 * value / maximum) : 0;
    if (percent != lastPercent_)
        emit progress(percent);
    lastPercent_ = percent;
}

void CloneRun::onFailed(CloneSession::Failure reason, const QString &message)
{
    if (!running_ || ending_)
        return;
    result_.failure = reason;
    result_.message = message;
    if (retriesLeft_ > 0 && reason != CloneSession::Failure::OutOfBand) {
        // Counted down before the notice: with 2 retries the notices say 1 and then 0 left, and
        // the third failure ends the run.
        --retriesLeft_;
        ++result_.attempts;
        lastPercent_ = -1;
        emit notice((retriesLeft_ == 1 ? QStringLiteral("%1: %2; starting over (%3 retry left)")
                                       : QStringLiteral("%1: %2; starting over (%3 retries left)"))
                        .arg(CloneFailureName(reason), message)
                        .arg(retriesLeft_));
        session_.Retry();
        return;
    }
    endWithCancel();
}

void CloneRun::endWithCancel()
{
    ending_ = true;
    // On true, finish comes later through cancelled; on false that signal does not come, so it is
    // called directly.
    if (!session_.Cancel())
        finish(); // the port cannot even be opened for "DONE"
}

void CloneRun::finish()
{
    if (!running_)
        return;
    // Cleared before the signal, so a receiver sees a run that is over; the test above lets
    // finished() out once per start.
    running_ = false;
    ending_ = false;
    emit finished();
}

CloneRunResult RunCloneSession(CloneSession &session, int retries, const CloneRunCallbacks &callbacks)
{
    CloneRun run(session, retries);
    QEventLoop loop;
    if (callbacks.progress)
        QObject::connect(&run, &CloneRun::progress, &loop, callbacks.progress);
    if (callbacks.notice)
        QObject::connect(&run, &CloneRun::notice, &loop, callbacks.notice);
    QObject::connect(&run, &CloneRun::finished, &loop, &QEventLoop::quit);
    run.start();
    // A quit sent before exec has no effect, so a run that has already ended must not enter the
    // loop.
    if (run.isRunning())
        loop.exec();
    return run.result();
}
