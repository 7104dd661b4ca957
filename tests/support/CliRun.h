#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// What a run of zqp3-cli (ZQP3_CLI_PATH) gave back.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

inline CliRun RunCli(const QStringList &args, int timeoutMs = 30000)
{
    QProcess process;
    process.start(QStringLiteral(ZQP3_CLI_PATH), args);
    EXPECT_TRUE(process.waitForFinished(timeoutMs)) << args.join(' ').toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}
