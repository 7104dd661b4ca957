/*
 * Runs the simulator as a child process and collects its error output in one growing log, which
 * the counting and waiting methods search. start() hands over the dump path and any image stored
 * by setMemory() on the command line, so the image has to be set first. The device path is the
 * first line of standard output; after that the read channel is the error output. Memory travels
 * both ways through files in the temporary folder, and the destructor ends the process before that
 * folder is removed.
 */
#include "support/RadioSim.h"

#include <QDeadlineTimer>
#include <QFile>

#ifndef ZQP3_RADIOSIM_PATH
#error "ZQP3_RADIOSIM_PATH must name the zqp3-radiosim program"
#endif

namespace {
const QByteArray SessionEndMarker = " ended: ";
}

RadioSim::RadioSim(QStringList extraArgs) : extraArgs_(std::move(extraArgs))
{
    process_.setProgram(programPath());
}

RadioSim::~RadioSim() { stop(); }

QString RadioSim::programPath() { return QStringLiteral(ZQP3_RADIOSIM_PATH); }

QString RadioSim::dumpPath() const { return dir_.filePath(QStringLiteral("radio-dump.bin")); }

void RadioSim::setMemory(const QByteArray &image)
{
    QFile file(dir_.filePath(QStringLiteral("radio-memory.bin")));
    if (file.open(QIODevice::WriteOnly) && file.write(image) == image.size())
        memoryGiven_ = true;
}

bool RadioSim::start(int timeoutMs)
{
    if (!dir_.isValid()) {
        log_ += "no temporary folder for the simulator\n";
        return false;
    }
    QStringList args{QStringLiteral("--dump"), dumpPath()};
    if (memoryGiven_)
        args << QStringLiteral("--memory") << dir_.filePath(QStringLiteral("radio-memory.bin"));
    args << extraArgs_;
    process_.setArguments(args);
    process_.start();
    if (!process_.waitForStarted(timeoutMs)) {
        log_ += "cannot start " + programPath().toLocal8Bit() + ": " + process_.errorString().toLocal8Bit()
            + "\n";
        return false;
    }
    QDeadlineTimer deadline(timeoutMs);
    // A line can be buffered already, so the check comes before the wait. A partial line leads to
    // another round with the time that is left.
    while (!process_.canReadLine()) {
        if (process_.state() != QProcess::Running || deadline.hasExpired()
            || !process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            // The line may have arrived just as the process ended or the time ran out, so the
            // buffer is looked at once more before giving up.
            if (!process_.canReadLine()) {
                drainLog();
                return false;
            }
        }
    }
    devicePath_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    // Nothing more comes on the output; waiting for reading now means the log.
    process_.setReadChannel(QProcess::StandardError);
    return !devicePath_.isEmpty();
}

QByteArray RadioSim::memory() const
{
    QFile file(dumpPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Reading empties the process's own buffer, so each call appends only what is new and log_ keeps
// the whole history.
void RadioSim::drainLog() const { log_ += process_.readAllStandardError(); }

int RadioSim::sessionsEnded() const
{
    drainLog();
    return static_cast<int>(log_.count(SessionEndMarker));
}

bool RadioSim::waitForSessionsEnded(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (sessionsEnded() < count) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running)
            return sessionsEnded() >= count;
        // Waiting also reads the pipe, so the log grows without a running event loop. The short
        // slices let the deadline and the process state be checked again.
        process_.waitForReadyRead(10);
    }
    return true;
}

bool RadioSim::waitForLog(const QString &text, int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (log().count(text) < count) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running)
            return log().count(text) >= count;
        process_.waitForReadyRead(10);
    }
    return true;
}

bool RadioSim::isRunning() const { return process_.state() == QProcess::Running; }

bool RadioSim::waitForExit(int timeoutMs)
{
    if (process_.state() == QProcess::NotRunning)
        return true;
    const bool exited = process_.waitForFinished(timeoutMs);
    drainLog();
    return exited;
}

QString RadioSim::log() const
{
    drainLog();
    return QString::fromLocal8Bit(log_);
}

void RadioSim::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(1000);
    }
    drainLog();
}
