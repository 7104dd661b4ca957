#pragma once

#include "CloneCommandLine.h"
#include "model/MemoryImage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// The data file "write" and "check" work from, with what the programming log
// says of it, and the handshake letters their sessions open with.
struct FleetCommandFile {
    MemoryImage image;
    QString name;         // the file's name, without its folder
    QByteArray sha256;    // of the file's bytes on disk
    QByteArray handshake; // from the settings, or the default
};

// Reads line.file. When it cannot be read the reason is reported (as a JSON
// document with --json), *exitCode says how the command ends and nothing is
// returned. A warning about the handshake setting goes to err, after
// "zqp3-cli VERB: ".
std::optional<FleetCommandFile> ReadFleetCommandFile(const QString &verb, const CloneCommandLine &line,
                                                     QTextStream &err, int *exitCode);

// The devices as the messages name them: the path really opened ("ttyUSB0"
// is /dev/ttyUSB0).
QStringList DeviceLocations(const QStringList &devices);

// "zqp3-cli VERB: interrupted: stopping; every radio gets the end frame"
// (terminated for SIGTERM).
QString StoppingNote(const QString &verb, int signalNumber);
