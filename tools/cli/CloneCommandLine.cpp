/*
 * Turns the arguments of a clone command into a CloneCommandLine, runs one session from it and
 * words the results. Parsing fills the option fields first, then checks devices and file once
 * every argument has been seen. The session runner takes its direction from the session object,
 * sends progress and notices to the caller's error stream, and hands a failed run to the failure
 * report, which adds the diagnosis. The parser accepts several devices, but the runner here opens
 * the first one, so a caller with more radios needs its own loop.
 */
#include "CloneCommandLine.h"

#include "ProgressLines.h"

#include "link/CloneRunner.h"
#include "link/HandshakeSetting.h"
#include "link/SerialPortNames.h"
#include "linkdiagnosis/LinkFinding.h"
#include "linkdiagnosis/SerialDeviceList.h"
#include "linkdiagnosis/SessionDiagnosis.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

// Walks the arguments once, so options and the file may come in any order. Devices are appended to
// line and the other fields keep their defaults unless an option sets them, so pass a fresh
// CloneCommandLine. On false, line may be partly filled and should not be used.
bool ParseCloneCommandLine(int direction, const QStringList &args, CloneCommandLine &line, QString *error)
{
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // Help ends the parse with success before the checks for a device and a file, so a
            // caller must look at line.help before it uses the other fields.
            line.help = true;
            return true;
        }
        if (arg == QLatin1String("--port") || arg == QLatin1String("--retries")) {
            // A value option in last place has nothing to take: "read OUT.dat --port" stops here
            // instead of reading past the list.
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("%1 needs a value").arg(arg);
                return false;
            }
            // Advancing i consumes the value, so the loop does not see it again and count it as a
            // file.
            const QString value = args[++i];
            if (arg == QLatin1String("--port")) {
                line.devices << value;
            } else {
                bool ok = false;
                // toInt clears ok for text that is not a whole number and for one too large for an
                // int. So "x", "-1" and "1001" are refused, while "0" and "1000" pass.
                line.retries = value.toInt(&ok);
                if (!ok || line.retries < 0 || line.retries > 1000) {
                    *error = QStringLiteral("--retries takes a number from 0 to 1000, not \"%1\"").arg(value);
                    return false;
                }
            }
            continue;
        }
        if (arg == QLatin1String("--json")) {
            line.json = true;
            continue;
        }
        // The two write options are matched for CloneWrite alone. In a read they fall through to
        // the unknown option error below, which is also what keeps them out of diff.
        if (direction == CloneWrite && arg == QLatin1String("--verify")) {
            line.verify = true;
            continue;
        }
        if (direction == CloneWrite && arg == QLatin1String("--drop-out-of-band")) {
            line.dropOutOfBand = true;
            continue;
        }
        // The size test lets a bare "--" through as a file name. An argument with a single dash,
        // other than -h, is taken as a file name too.
        if (arg.startsWith(QLatin1String("--")) && arg.size() > 2) {
            *error = QStringLiteral("unknown option %1").arg(arg);
            return false;
        }
        files << arg;
    }
    // Checked after the loop because --port may follow the file. When both the device and the file
    // are missing, the device is the one reported.
    if (line.devices.isEmpty()) {
        *error = QStringLiteral("--port DEVICE is required");
        return false;
    }
    if (files.size() != 1) {
        *error = QStringLiteral("exactly one data file is expected");
        return false;
    }
    // Two sessions on one line would garble each other.
    QStringList resolved;
    // Compares the devices by the path they lead to, not by their spelling. With "--port ttyUSB0
    // --port /dev/ttyUSB0" both become /dev/ttyUSB0, so the second is found at index 0 and
    // refused, with both spellings in the message.
    for (const QString &device : line.devices) {
        const QString location = SerialDeviceLocation(device);
        // The path is made absolute and cleaned before links are resolved, so that relative
        // spellings of one device, such as "./a" and "./b/../a", give the same target.
        const QString target = ResolvedDevicePath(QDir::cleanPath(QFileInfo(location).absoluteFilePath()));
        const qsizetype seen = resolved.indexOf(target);
        if (seen >= 0) {
            // resolved gains one entry for each device that passes, in the same order, so an index
            // into it is also the index of the earlier device in line.devices.
            const QString first = line.devices[seen];
            *error = first == device
                ? QStringLiteral("the device %1 is given twice").arg(target)
                : QStringLiteral("%1 and %2 are the same device, %3: give each device once")
                      .arg(first, device, target);
            return false;
        }
        resolved << target;
    }
    line.file = files.front();
    return true;
}

// Any direction other than CloneRead gets the write text. Both texts end with their own newline,
// and UsageError adds none after the usage it prints.
QString CloneCommandUsage(int direction)
{
    if (direction == CloneRead)
        return QStringLiteral(
            "usage: zqp3-cli read --port DEVICE [--retries N] [--json] OUT.dat\n"
            "       zqp3-cli read --port DEVICE --port DEVICE... [--retries N] [--json] OUTDIR\n"
            "Reads the radio's channels and settings over the serial device DEVICE\n"
            "(for example /dev/ttyUSB0, or ttyUSB0: a name that does not start with\n"
            "/, ./ or ../ is under /dev) into the data file OUT.dat; bytes the radio\n"
            "does not send keep the values of a new file. With several --port, every\n"
            "radio is read at once, each into a new data file in OUTDIR named by its\n"
            "device's /dev/serial/by-id name, or else its whole path (dev-pts-0 for\n"
            "/dev/pts/0), and the time: dev-ttyUSB0-20261216-093000.dat, with -2, -3 ...\n"
            "added when that name is taken; no file there is ever replaced. One line per\n"
            "device on stdout at the end: \"DEVICE: read FILE\" or \"DEVICE: failed: REASON\".\n"
            "Before any radio is asked, the read makes sure it can create files where\n"
            "they go. A device may be given once (a link and the device it leads to count\n"
            "as one).\n"
            "On a terminal the progress is one line per radio on stderr, drawn again in\n"
            "place; when stderr is not a terminal no progress is printed, only notes.\n"
            "  --retries N  start over at the handshake up to N times after a failure (default 0)\n"
            "  --json       one JSON document on stdout instead of the lines (see the README)\n"
            "Exit status: 0 done, 1 usage error, 3 link failure or file error.\n");
    return QStringLiteral("usage: zqp3-cli write --port DEVICE [--port DEVICE...] [--retries N] [--verify]\n"
                          "                      [--drop-out-of-band] [--json] IN.dat\n"
                          "Writes the data file IN.dat to the radio on the serial device DEVICE; with\n"
                          "several --port, to every radio at once, each on its own (a radio that fails\n"
                          "neither stops nor slows the others; progress lines then begin with the\n"
                          "device). On a terminal the progress is one line per radio on stderr, drawn\n"
                          "again in place; when stderr is not a terminal no progress is printed, only\n"
                          "notes. At the end one line per device on stdout: \"DEVICE: written\",\n"
                          "\"DEVICE: written, verified\" or \"DEVICE: failed: REASON\" (REASON in\n"
                          "English, as the programming log has it). Every radio written is recorded\n"
                          "in programming-log.csv in the program's data folder; when its row cannot be\n"
                          "written, \"warning: programming log not written: REASON\" goes to stderr and\n"
                          "the radio's line ends \", not logged\" (the exit status stays). A device may\n"
                          "be given once (a link and the device it leads to count as one).\n"
                          "Nothing is written to a radio whose answer to the handshake names a band no\n"
                          "radio of this kind has (both limits within 100.0-700.0 MHz), nor to one whose\n"
                          "band holds none of the programmed channels of IN.dat (a garbled answer, or a\n"
                          "radio for another band), even with --drop-out-of-band. Programmed channels\n"
                          "outside the band the radio reports are refused: one line per channel,\n"
                          "\"channel N: ... not written ...\", and nothing is written.\n"
                          "Ctrl+C (SIGINT) or SIGTERM stops every write at its next frame: the radio gets\n"
                          "the end frame, a line says how far the write came and that the radio must be\n"
                          "written again before use, and the log row says \"failed: stopped at N%\".\n"
                          "  --drop-out-of-band  write the rest instead: a channel whose receive frequency\n"
                          "                      lies outside is sent empty, one whose transmit frequency\n"
                          "                      lies outside transmits on its receive frequency; the same\n"
                          "                      lines are printed as notes\n"
                          "  --verify            read the radio back afterwards and compare every byte\n"
                          "                      written; a difference is a failure, one line per byte\n"
                          "  --retries N         start over at the handshake up to N times after a failure\n"
                          "                      (default 0)\n"
                          "  --json              one JSON document on stdout instead of the lines (see the\n"
                          "                      README)\n"
                          "Exit status: 0 done, 1 usage error, 2 IN.dat is not a data file,\n"
                          "3 link failure, refused channels, a difference found by --verify, a write\n"
                          "stopped by SIGTERM, or file error (for any one of several radios),\n"
                          "130 a write stopped by SIGINT.\n");
}

// Sets up the handshake and device path before the run starts, then reports through err. A failure
// is printed here in full, so the caller has only to choose its exit status and, if it wants them,
// read the details from *run.
bool RunCloneCommandSession(CloneSession &session, const CloneCommandLine &line, QTextStream &err,
                            CloneRunResult *run)
{
    const QString verb = session.direction() == CloneRead ? QStringLiteral("read") : QStringLiteral("write");
    const HandshakeChoice handshake = LoadHandshake();
    // A warning does not stop the run: the session goes on with the letters that came with it.
    if (!handshake.warning.isEmpty())
        err << "zqp3-cli " << verb << ": " << handshake.warning << Qt::endl;
    session.setHandshake(handshake.letters);
    // Messages name the path really opened: "ttyUSB0" is /dev/ttyUSB0.
    session.setDevicePath(SerialDeviceLocation(line.devices.value(0)));

    ProgressLines progress(err, 1, StandardErrorIsTerminal());
    CloneRunCallbacks callbacks;
    // Both callbacks capture progress and verb by reference, so they must not be called after this
    // function returns.
    callbacks.progress = [&](int percent) {
        progress.setLine(0, verb + QStringLiteral(": %1%").arg(percent));
    };
    callbacks.notice = [&](const QString &text) {
        progress.note(QStringLiteral("zqp3-cli ") + verb + ": " + text);
    };
    const CloneRunResult result = RunCloneSession(session, line.retries, callbacks);
    // Progress is closed before the failure lines, which go to the same stream.
    progress.finish();
    // Copied before success is tested, so the caller gets the result of a failed run as well; diff
    // reads run.failure from it for its JSON.
    if (run)
        *run = result;
    if (result.completed)
        return true;
    ReportCloneFailure(verb, session, result.failure, result.message, result.attempts, err);
    return false;
}

// Writes one line with the failure's name and message, then the findings, with the same prefix on
// each line so that they can be told apart in mixed output.
void ReportCloneFailure(const QString &verb, CloneSession &session, CloneSession::Failure failure,
                        const QString &message, int attempts, QTextStream &err)
{
    err << "zqp3-cli " << verb << ": " << CloneFailureName(failure) << ": " << message;
    // A single attempt needs no count; with attempts at 3 the line ends in " (after 3 attempts)".
    if (attempts > 1)
        err << " (after " << attempts << " attempts)";
    err << Qt::endl;
    // Then the likely cause and what to do, one line each.
    const QString why = FindingsText(DiagnoseCloneFailure(session, failure, SystemPaths::Real(), 0), 0);
    // Skipping empty parts means that no findings print nothing, rather than a line holding just
    // the prefix.
    for (const QString &reason : why.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        err << "zqp3-cli " << verb << ": " << reason << Qt::endl;
}

// Builds the line from two choices: effect decides which frequencies are named, and written
// decides whether the ending tells what was done or what was refused.
QString OutOfBandLine(const OutOfBandChannel &channel, RadioBand band, bool written)
{
    // The band limits are in tenths of a MHz: 4000 and 4800 print as 400.0 and 480.0. Dividing by
    // 10.0 rather than 10 keeps the last digit, so 4005 gives 400.5.
    const QString radioBand = QStringLiteral("the radio's band %1\u2013%2 MHz")
                                  .arg(band.low / 10.0, 0, 'f', 1)
                                  .arg(band.high / 10.0, 0, 'f', 1);
    const bool leftOut = channel.effect == OutOfBandChannel::Effect::LeftOut;
    // A channel left out is described by its receive frequency alone. For the other effect the
    // transmit frequency is the one outside the band, so both are shown.
    const QString frequencies = leftOut
        ? QStringLiteral("channel %1: %2 MHz").arg(channel.channel).arg(channel.receiveText)
        : QStringLiteral("channel %1: %2 MHz, transmit %3 MHz")
              .arg(channel.channel)
              .arg(channel.receiveText, channel.transmitText);
    // A refusal says "not written" for both effects, since nothing was sent; the transmit case
    // adds which frequency was at fault.
    if (!written)
        return frequencies
            + (leftOut ? QStringLiteral(": not written (outside %1)")
                       : QStringLiteral(": not written (transmit frequency outside %1)"))
                  .arg(radioBand);
    // For a channel kept with a changed transmit side, the line reads like "channel 5: 450.00000
    // MHz, transmit 136.90000 MHz: transmits on its receive frequency (outside the radio's band
    // 400.0–480.0 MHz)".
    return frequencies
        + (leftOut ? QStringLiteral(": left out (outside %1)")
                   : QStringLiteral(": transmits on its receive frequency (outside %1)"))
              .arg(radioBand);
}
