#pragma once

#include "model/MemoryImage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

// Exit status of every zqp3-cli command.
enum CliExit : int {
    ExitOk = 0,
    ExitUsage = 1,         // bad arguments
    ExitNotDataFile = 2,   // the input is not a valid data file (or image)
    ExitIoError = 3,       // the system refused a read or write
    ExitInterrupted = 130, // a write stopped by SIGINT (128 + 2, as shells report it)
};

// Standard output: every write to it is checked. Whatever a command prints
// there is data a script may keep, so a write that fails (a full disk, a
// closed file) fails the command: see FinishOutput.
QTextStream &CliOut();
QTextStream &CliErr();

// Flushes CliOut. When any write to standard output failed, prints
// "stdout: REASON" on stderr and returns ExitIoError; else returns status.
// Every command's exit status passes through it.
int FinishOutput(int status);

// True when the arguments ask for a command's help.
bool WantsHelp(const QStringList &args);

// Prints "zqp3-cli <command>: <problem>" and the usage to stderr; returns ExitUsage.
int UsageError(const QString &command, const QString &problem, const QString &usage);

// Reads the data file at path into an image. On failure prints the reason to
// stderr and sets *exitCode (and *problem to the line printed, when given).
std::optional<MemoryImage> ReadDataFileOrReport(const QString &path, int *exitCode,
                                                QString *problem = nullptr);

// Replaces the file at path atomically; on failure prints the system's error
// text and returns ExitIoError.
int WriteOutputOrReport(const QString &path, const QByteArray &bytes);
