#include "link/CloneRunner.h"

#include <QEventLoop>
#include <QTimer>

QString CloneFailureName(CloneSession::Failure failure)
{
    switch (failure) {
    case CloneSession::Failure::NoAnswer: return QStringLiteral("no answer");
    case CloneSession::Failure::IncompleteAnswer: return QStringLiteral("incomplete answer");
    case CloneSession::Failure::WrongAnswer: return QStringLiteral("wrong answer");
    case CloneSession::Failure::PortError: return QStringLiteral("port error");
    }
    return QStringLiteral("failure");
}

CloneRunResult RunCloneSession(CloneSession &session, int retries, const CloneRunCallbacks &callbacks)
{
    CloneRunResult result;
    QEventLoop loop;
    int lastPercent = -1;
    int retriesLeft = retries;

    const auto progress =
        QObject::connect(&session, &CloneSession::progressChanged, &loop, [&](int value, int maximum) {
            const int percent = maximum > 0 ? qRound(100.0 * value / maximum) : 0;
            if (percent != lastPercent && callbacks.progress)
                callbacks.progress(percent);
            lastPercent = percent;
        });
    const auto done = QObject::connect(&session, &CloneSession::completed, &loop, [&] {
        result.completed = true;
        loop.quit();
    });
    const auto failed = QObject::connect(
        &session, &CloneSession::failed, &loop, [&](CloneSession::Failure reason, const QString &message) {
            result.failure = reason;
            result.message = message;
            if (retriesLeft > 0) {
                --retriesLeft;
                ++result.attempts;
                lastPercent = -1;
                if (callbacks.notice)
                    callbacks.notice(QStringLiteral("%1: %2; starting over (%3 retries left)")
                                         .arg(CloneFailureName(reason), message)
                                         .arg(retriesLeft));
                session.Retry();
                return;
            }
            session.Cancel();
            loop.quit();
        });

    ++result.attempts;
    if (!session.Begin()) {
        result.failure = CloneSession::Failure::PortError;
        result.message = session.errorString();
    } else {
        loop.exec();
    }
    QObject::disconnect(progress);
    QObject::disconnect(done);
    QObject::disconnect(failed);
    return result;
}
