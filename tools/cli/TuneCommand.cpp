// zqp3-cli tune --port DEVICE --item N [--high] [--narrow] [--set VALUE [--save]]
#include "CliSupport.h"

#include "link/HandshakeSetting.h"
#include "link/SerialPortNames.h"
#include "linkdiagnosis/PortDiagnosis.h"
#include "linkdiagnosis/SessionDiagnosis.h"
#include "testmode/TuningFrames.h"
#include "testmode/TuningSession.h"

#include <QEventLoop>

namespace {

// Takes one TuningSession through a read, an optional set, and then a save or a cancel, and prints
// the value that was read. The arguments are parsed into a TuneLine and copied into the session;
// each request to it is followed by WaitForExchange, which runs a local event loop until the
// session reports adjusting or idle. The read and the set must leave the session in Adjusting,
// while the last step is judged by whether the failed signal has left a message. Session failures
// all go through one lambda, which adds the likely cause and gives the exit status.
const char *const Usage =
    "usage: zqp3-cli tune --port DEVICE --item N [--high] [--narrow] [--set VALUE [--save]]\n"
    "Reads tuning item N of the radio on the serial device DEVICE and prints its\n"
    "value on stdout. Items: 1 RF High Power, 2 RF Mid Power, 3 RF Low Power,\n"
    "4 Max Deviation, 5 QT Deviation, 6 DQT Deviation.\n"
    "  --high       the High test frequency (items 4-6; default Low)\n"
    "  --narrow     the 12.5 kHz bandwidth (items 4-6; default 25 kHz)\n"
    "  --set VALUE  then let the radio run at VALUE (0-255, 0-511 for item 4)\n"
    "  --save       then store VALUE in the radio's memory; without it the\n"
    "               stored value is left as it was\n"
    "The radio is always taken out of its test state at the end.\n"
    "Exit status: 0 done, 1 usage error, 3 port or radio link failure.\n";

// The parsed command line. item has no usable default: 0 lies outside 1 to TuningItemCount, so a
// line that passes the checks has named one. value counts only when set is true.
struct TuneLine {
    QString device;
    int item = 0;
    bool high = false;
    bool narrow = false;
    bool set = false;
    int value = 0;
    bool save = false;
    bool help = false;
};

// Collects the item and the value as text and checks them after the loop, so the order of the
// options does not matter: "--set 300 --item 4" is measured against the maximum of item 4 although
// the value comes first. An option given twice keeps its last value. On false, error holds the
// message and line may be partly filled.
bool ParseTuneLine(const QStringList &args, TuneLine &line, QString *error)
{
    QString itemText;
    QString valueText;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Help ends the scan at once and skips the checks for required options, so the caller must
        // look at line.help before it uses the device or the item. A bad word before --help is
        // still an error.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            line.help = true;
            return true;
        }
        if (arg == QLatin1String("--high")) {
            line.high = true;
        } else if (arg == QLatin1String("--narrow")) {
            line.narrow = true;
        } else if (arg == QLatin1String("--save")) {
            line.save = true;
        } else if (arg == QLatin1String("--port") || arg == QLatin1String("--item")
                   || arg == QLatin1String("--set")) {
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("%1 needs a value").arg(arg);
                return false;
            }
            // The next word is taken as it stands, and ++i keeps the loop from seeing it again. So
            // "--set -5" fails the range check below with a message about the value, not as an
            // unknown option.
            const QString value = args[++i];
            if (arg == QLatin1String("--port")) {
                line.device = value;
            } else if (arg == QLatin1String("--item")) {
                itemText = value;
            } else {
                line.set = true;
                valueText = value;
            }
        } else {
            *error = arg.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option %1").arg(arg)
                                                      : QStringLiteral("unexpected argument \"%1\"").arg(arg);
            return false;
        }
    }
    if (line.device.isEmpty()) {
        *error = QStringLiteral("--port DEVICE is required");
        return false;
    }
    bool ok = false;
    line.item = itemText.toInt(&ok);
    // toInt also fails on empty text; the separate test is there to tell a missing --item from a
    // bad one. The message spells out 6, so it has to change together with TuningItemCount.
    if (itemText.isEmpty() || !ok || line.item < 1 || line.item > TuningItemCount) {
        *error = itemText.isEmpty() ? QStringLiteral("--item N is required")
                                    : QStringLiteral("--item takes 1 to 6, not \"%1\"").arg(itemText);
        return false;
    }
    if (line.set) {
        line.value = valueText.toInt(&ok);
        // The limit depends on the item, so this must come after the item has been checked: 300
        // passes for item 4 (up to 511) and is refused for item 1 (up to 255).
        const int maximum = TuningMaximum(line.item);
        if (!ok || line.value < 0 || line.value > maximum) {
            *error = QStringLiteral("--set takes 0 to %1 for item %2, not \"%3\"")
                         .arg(maximum)
                         .arg(line.item)
                         .arg(valueText);
            return false;
        }
    }
    if (line.save && !line.set) {
        *error = QStringLiteral("--save needs --set VALUE");
        return false;
    }
    return true;
}

// Lets the session's exchange run to its end: adjusting or idle.
void WaitForExchange(TuningSession &session)
{
    // An exchange that is already over will not emit again, and without this test the loop below
    // would wait for a signal that has gone by.
    if (!session.isExchangeInFlight())
        return;
    QEventLoop loop;
    const auto adjusting = QObject::connect(&session, &TuningSession::adjusting, &loop, &QEventLoop::quit);
    const auto idle = QObject::connect(&session, &TuningSession::idle, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(adjusting);
    QObject::disconnect(idle);
}

} // namespace

int TuneCommand(const QStringList &args)
{
    const QString usage = QString::fromLatin1(Usage);
    TuneLine line;
    QString error;
    if (!ParseTuneLine(args, line, &error))
        return UsageError(QStringLiteral("tune"), error, usage);
    if (line.help) {
        CliOut() << usage << Qt::flush;
        return ExitOk;
    }

    TuningSession session;
    // A warning about the handshake goes to stderr and does not stop the command; stdout carries
    // nothing but the value.
    const HandshakeChoice handshake = LoadHandshake();
    if (!handshake.warning.isEmpty())
        CliErr() << "zqp3-cli tune: " << handshake.warning << Qt::endl;
    session.setHandshake(handshake.letters);
    session.setDevicePath(line.device);
    session.setTuningItem(line.item);
    session.setHighFrequency(line.high);
    session.setNarrow(line.narrow);

    QString failure;
    // This start value holds if the session leaves the expected state without having emitted
    // failed; the report then looks for a cause as for a silent radio.
    TuningSession::Failure failureReason = TuningSession::Failure::NoAnswer;
    QObject::connect(&session, &TuningSession::failed,
                     [&](TuningSession::Failure reason, const QString &message) {
                         failure = message;
                         failureReason = reason;
                     });
    // After a failed read the radio is at most in its test state at the value
    // it holds; later, it may be running at a value that is not stored.
    const auto reportFailure = [&](bool valueWasRead) {
        CliErr() << "zqp3-cli tune: " << failure;
        if (valueWasRead)
            CliErr() << " (the radio may still be in its test state: run the command again, "
                        "or switch the radio off and on)";
        CliErr() << Qt::endl;
        // The likely cause where it can be told: a port that cannot be opened
        // or went away, or a radio that sent nothing at all.
        QList<LinkFinding> why;
        const QString device = SerialDeviceLocation(session.devicePath());
        // Each reason has its own diagnosis; for a reason not listed here the list stays empty and
        // only the message above is printed.
        if (failureReason == TuningSession::Failure::OpenError)
            why = DiagnoseOpenFailure(device, SystemPaths::Real(), 0);
        else if (failureReason == TuningSession::Failure::PortError)
            why = DiagnoseDeviceTrouble(device, SystemPaths::Real(), 0);
        else if (failureReason == TuningSession::Failure::NoAnswer)
            why = {DiagnoseLineAnswer(device, LineAnswer::Nothing, 0, 0)};
        for (const QString &reason : FindingsText(why, 0).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            CliErr() << "zqp3-cli tune: " << reason << Qt::endl;
        return ExitIoError;
    };

    session.Run();
    WaitForExchange(session);
    // Adjusting means that the read succeeded and the session holds the radio ready for a new
    // value; any other state after the wait is a failure.
    if (session.TestState() != TuningSession::Adjusting)
        return reportFailure(false);
    // Printed before anything is changed, so this is the value found in the radio, not the one
    // from --set. It stays on stdout even if a later step fails.
    CliOut() << session.RadioValue() << Qt::endl;

    if (line.set) {
        session.SetValue(line.value);
        WaitForExchange(session);
        if (session.TestState() != TuningSession::Adjusting)
            return reportFailure(true);
    }
    // One of the two has to run in every case, also after a plain read, because the session is
    // still in Adjusting here. Cancel leaves the stored value alone.
    if (line.save)
        session.Save();
    else
        session.Cancel();
    WaitForExchange(session);
    // The state test of the earlier steps does not fit here, since Save and Cancel are meant to
    // leave Adjusting; an empty message shows that no step has failed.
    if (!failure.isEmpty())
        return reportFailure(true);
    return ExitOk;
}
