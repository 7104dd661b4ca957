// zqp3-cli doctor --port DEVICE
#include "CliSupport.h"

#include "link/HandshakeSetting.h"
#include "link/SerialPortNames.h"
#include "linkdiagnosis/PortDiagnosis.h"
#include "linkdiagnosis/RadioProbe.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

namespace {

// DoctorCommand turns this text into a QString with fromLatin1, so it has to stay within Latin-1:
// a character stored as several UTF-8 bytes would be printed as several wrong ones.
const char *const Usage = "usage: zqp3-cli doctor --port DEVICE\n"
                          "Checks the serial device DEVICE and the radio behind it, and prints one\n"
                          "line per finding, \"ok:\", \"warning:\" or \"problem:\" and what was found,\n"
                          "followed for anything not fine by what to do about it:\n"
                          "  - the device exists and is a character device (if not: the serial\n"
                          "    devices that do exist);\n"
                          "  - this user may read and write it (if not: its group, whether you are\n"
                          "    in it, and the command that fixes it);\n"
                          "  - no other program holds it (if one does: which, by its lock file or its\n"
                          "    open files);\n"
                          "  - no known grabber of serial cables runs (brltty, ModemManager), and\n"
                          "    whether brltty is installed;\n"
                          "  - a probe: the device is opened as for a read (2400 baud 8N2), the\n"
                          "    handshake and the read of the first channels are sent, then \"DONE\";\n"
                          "    what comes back is a radio, nothing (silent), only the echo of what\n"
                          "    was sent (a cable without the radio), or other bytes (another device\n"
                          "    or speed); after an answer to the handshake, what became of the read\n"
                          "    (no answer, a short or a wrong one, the device gone). A radio whose\n"
                          "    answer names a band no radio of this kind has (its answer is garbled,\n"
                          "    or it is another device) is a problem. Nothing is written to the\n"
                          "    radio's memory.\n"
                          "A name that does not start with /, ./ or ../ is under /dev.\n"
                          "Exit status: 0 the radio answered, 1 it did not (or a usage error).\n";

// The switch has no default, so a compiler that checks enum switches can point out a severity
// added later. Problem leaves the switch for the final return, which also gives every path a value
// to return.
const char *Tag(LinkFinding::Severity severity)
{
    switch (severity) {
    case LinkFinding::Severity::Ok: return "ok";
    case LinkFinding::Severity::Warning: return "warning";
    case LinkFinding::Severity::Problem: break;
    }
    return "problem";
}

// Writes the findings in list order, so the order in which DoctorCommand appends them is the order
// the user reads. The cause follows the tag, and the remedy, worded by the DiagnosisRemedy text,
// goes on the same line.
void Print(const QList<LinkFinding> &findings)
{
    for (const LinkFinding &finding : findings) {
        CliOut() << Tag(finding.severity) << ": " << finding.cause;
        // A finding with an empty remedy ends after its cause, which keeps the remedy wording from
        // appearing with nothing in it.
        if (!finding.remedy.isEmpty())
            CliOut() << ' ' << LoadText(0, TextId::DiagnosisRemedy).arg(finding.remedy);
        CliOut() << '\n';
    }
    CliOut() << Qt::flush;
}

} // namespace

// Works in stages: the arguments, the checks of the device file, then the probe over the link.
// Findings are gathered in one list and printed once, either when the device file rules out a
// probe or after the probe.
int DoctorCommand(const QStringList &args)
{
    const QString usage = QString::fromLatin1(Usage);
    QString device;
    // Arguments are judged from left to right and the first one that asks for help or does not fit
    // ends the command. When --port is given twice, the later device replaces the earlier one.
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            CliOut() << usage << Qt::flush;
            return ExitOk;
        }
        // The bound check makes sure a value follows. A --port at the very end fails it and falls
        // through to the error below, which then says that the value is missing. The argument
        // after --port is taken as it is, even when it starts with a dash.
        if (arg == QLatin1String("--port") && i + 1 < args.size()) {
            device = args[++i];
            continue;
        }
        return UsageError(QStringLiteral("doctor"),
                          arg == QLatin1String("--port")
                              ? QStringLiteral("--port needs a value")
                              : QStringLiteral("unexpected argument \"%1\"").arg(arg),
                          usage);
    }
    // Catches both a command line without --port and one whose value is an empty string.
    if (device.isEmpty())
        return UsageError(QStringLiteral("doctor"), QStringLiteral("--port DEVICE is required"), usage);

    const QString path = SerialDeviceLocation(device);
    const SystemPaths paths = SystemPaths::Real();
    const DeviceCheck check = CheckSerialDevice(path, paths);
    QList<LinkFinding> findings = DeviceFindings(check, 0);
    // Without an existing character device there is nothing to open, so the findings so far are
    // the whole answer and neither the handshake setting nor the probe is touched.
    if (!check.access.exists || !check.access.characterDevice) {
        Print(findings);
        return 1;
    }
    // Loaded only now because only the probe needs it. A warning about the setting goes to
    // standard error, apart from the findings, and the probe still runs with the letters that were
    // returned.
    const HandshakeChoice handshake = LoadHandshake();
    if (!handshake.warning.isEmpty())
        CliErr() << "zqp3-cli doctor: " << handshake.warning << Qt::endl;
    const RadioProbeResult probe = ProbeRadio(path, handshake.letters, 0);
    if (probe.outcome == RadioProbeResult::Outcome::CannotOpen) {
        // The port's general hint about group dialout is left out: the checks
        // above give the advice that fits this device.
        QString openError = probe.openError;
        openError.remove(LoadText(0, TextId::LinkPermissionHint));
        // The remedy is left empty, so Print writes the cause alone; any advice comes from the
        // other findings in the list.
        findings << LinkFinding{LinkFinding::Kind::CannotOpen,
                                LinkFinding::Severity::Problem,
                                LoadText(0, TextId::FindingCannotOpen).arg(path, openError),
                                {}};
        // The checks above found no reason: say what an open failure then means.
        if (!HasProblem(DeviceFindings(check, 0))) {
            // Of this second diagnosis only DeviceBusy findings are kept; the other kinds are
            // dropped, as the list already holds the open failure and the results of the device
            // checks.
            for (const LinkFinding &finding : DiagnoseOpenFailure(path, paths, 0)) {
                if (finding.kind == LinkFinding::Kind::DeviceBusy)
                    findings << finding;
            }
        }
    } else {
        // Appended after the device findings, so the output reads from the device file outwards to
        // the radio.
        findings << ProbeFindings(path, probe, 0);
    }
    Print(findings);
    // The status depends on the probe alone: a warning found earlier does not change it. A radio
    // that answered still gives 1 when its band is not usable, which agrees with the usage text
    // calling such an answer a problem.
    return probe.outcome == RadioProbeResult::Outcome::Radio && IsUsableBand(probe.band) ? ExitOk : 1;
}
