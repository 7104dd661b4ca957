#include "CloneCommandLine.h"

#include "link/CloneRunner.h"
#include "link/HandshakeSetting.h"
#include "link/SerialPortNames.h"
#include "linkdiagnosis/LinkFinding.h"
#include "linkdiagnosis/SessionDiagnosis.h"

#include <QTextStream>

bool ParseCloneCommandLine(const QStringList &args, CloneCommandLine &line, QString *error)
{
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            line.help = true;
            return true;
        }
        if (arg == QLatin1String("--port") || arg == QLatin1String("--retries")) {
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("%1 needs a value").arg(arg);
                return false;
            }
            const QString value = args[++i];
            if (arg == QLatin1String("--port")) {
                line.device = value;
            } else {
                bool ok = false;
                line.retries = value.toInt(&ok);
                if (!ok || line.retries < 0 || line.retries > 1000) {
                    *error = QStringLiteral("--retries takes a number from 0 to 1000, not \"%1\"").arg(value);
                    return false;
                }
            }
            continue;
        }
        if (arg.startsWith(QLatin1String("--")) && arg.size() > 2) {
            *error = QStringLiteral("unknown option %1").arg(arg);
            return false;
        }
        files << arg;
    }
    if (line.device.isEmpty()) {
        *error = QStringLiteral("--port DEVICE is required");
        return false;
    }
    if (files.size() != 1) {
        *error = QStringLiteral("exactly one data file is expected");
        return false;
    }
    line.file = files.front();
    return true;
}

QString CloneCommandUsage(int direction)
{
    if (direction == CloneRead)
        return QStringLiteral(
            "usage: zqp3-cli read --port DEVICE [--retries N] OUT.dat\n"
            "Reads the radio's channels and settings over the serial device DEVICE\n"
            "(for example /dev/ttyUSB0, or ttyUSB0: a name that does not start with\n"
            "/, ./ or ../ is under /dev) into the data file OUT.dat; bytes the radio\n"
            "does not send keep the values of a new file.\n"
            "  --retries N  start over at the handshake up to N times after a failure (default 0)\n"
            "Exit status: 0 done, 1 usage error, 3 link failure or file error.\n");
    return QStringLiteral(
        "usage: zqp3-cli write --port DEVICE [--retries N] IN.dat\n"
        "Writes the data file IN.dat to the radio on the serial device DEVICE.\n"
        "Channels outside the band the radio reports are sent empty, or on their\n"
        "receive frequency when only the transmit frequency lies outside.\n"
        "  --retries N  start over at the handshake up to N times after a failure (default 0)\n"
        "Exit status: 0 done, 1 usage error, 2 IN.dat is not a data file,\n"
        "3 link failure or file error.\n");
}

bool RunCloneCommandSession(CloneSession &session, const CloneCommandLine &line, QTextStream &err)
{
    const QString verb = session.direction() == CloneRead ? QStringLiteral("read") : QStringLiteral("write");
    const HandshakeChoice handshake = LoadHandshake();
    if (!handshake.warning.isEmpty())
        err << "zqp3-cli " << verb << ": " << handshake.warning << Qt::endl;
    session.setHandshake(handshake.letters);
    // Messages name the path really opened: "ttyUSB0" is /dev/ttyUSB0.
    session.setDevicePath(SerialDeviceLocation(line.device));

    CloneRunCallbacks callbacks;
    callbacks.progress = [&](int percent) { err << verb << ": " << percent << "%" << Qt::endl; };
    callbacks.notice = [&](const QString &text) { err << "zqp3-cli " << verb << ": " << text << Qt::endl; };
    const CloneRunResult result = RunCloneSession(session, line.retries, callbacks);
    if (result.completed)
        return true;
    err << "zqp3-cli " << verb << ": " << CloneFailureName(result.failure) << ": " << result.message;
    if (result.attempts > 1)
        err << " (after " << result.attempts << " attempts)";
    err << Qt::endl;
    // Then the likely cause and what to do, one line each.
    const QString why =
        FindingsText(DiagnoseCloneFailure(session, result.failure, SystemPaths::Real(), 0), 0);
    for (const QString &reason : why.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        err << "zqp3-cli " << verb << ": " << reason << Qt::endl;
    return false;
}
