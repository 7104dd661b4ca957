#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

QT_BEGIN_NAMESPACE
// Readable failure messages for texts.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

// What a run of zqp3-cli (ZQP3_CLI_PATH) gave back.
struct CliRun {
    int exitCode = -1; // -1 when the tool did not end normally
    QString out;
    QString err;
    qint64 elapsedMs = 0; // the whole run, start-up included
};

// The settings folder (XDG_CONFIG_HOME) every run of the tool in this test
// program gets, so no run reads or writes the user's settings.
inline QString CliConfigHome()
{
    static QTemporaryDir dir;
    return dir.path();
}

// setUp prepares the process before it starts (its output, its limits).
inline CliRun RunCli(const QStringList &args, int timeoutMs = 60000,
                     const std::function<void(QProcess &)> &setUp = {})
{
    QProcess process;
    if (setUp)
        setUp(process);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), CliConfigHome());
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(ZQP3_CLI_PATH), args);
    EXPECT_TRUE(process.waitForFinished(timeoutMs))
        << "zqp3-cli did not end: " << args.join(' ').toStdString();
    CliRun run;
    run.elapsedMs = clock.elapsed();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
