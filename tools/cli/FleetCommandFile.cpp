/*
 * Prepares what a command needs before it talks to its radios: the image, the file's name and
 * hash, and the handshake letters, gathered in one structure. A data file that cannot be read
 * stops this before the settings are consulted, while a handshake warning does not. Two small
 * helpers supply device paths and the text for a stop by signal.
 */
#include "FleetCommandFile.h"

#include "CliSupport.h"
#include "JsonResults.h"
#include "link/HandshakeSetting.h"
#include "link/SerialPortNames.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>

std::optional<FleetCommandFile> ReadFleetCommandFile(const QString &verb, const CloneCommandLine &line,
                                                     QTextStream &err, int *exitCode)
{
    QString problem;
    // The reason is also collected in problem, so the JSON document can carry it.
    const std::optional<MemoryImage> image = ReadDataFileOrReport(line.file, exitCode, &problem);
    if (!image) {
        if (line.json)
            PrintJson(CommandErrorJson(verb, problem));
        return std::nullopt;
    }
    FleetCommandFile input;
    input.image = *image;
    input.name = QFileInfo(line.file).fileName();
    // The hash covers the file as stored, not the decoded image, so the file is opened again for
    // its raw bytes. If that fails, sha256 stays empty and the command goes on.
    QFile file(line.file);
    if (file.open(QIODevice::ReadOnly))
        input.sha256 = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    const HandshakeChoice handshake = LoadHandshake();
    if (!handshake.warning.isEmpty())
        err << "zqp3-cli " << verb << ": " << handshake.warning << Qt::endl;
    input.handshake = handshake.letters;
    return input;
}

QStringList DeviceLocations(const QStringList &devices)
{
    QStringList locations;
    for (const QString &device : devices)
        locations << SerialDeviceLocation(device);
    return locations;
}

QString StoppingNote(const QString &verb, int signalNumber)
{
    // Any signal other than SIGINT is worded as "terminated".
    return QStringLiteral("zqp3-cli %1: %2: stopping; every radio gets the end frame")
        .arg(verb, signalNumber == SIGINT ? QStringLiteral("interrupted") : QStringLiteral("terminated"));
}
