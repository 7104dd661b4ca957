// zqp3-cli check --port DEVICE [--port DEVICE...] [--retries N] [--json] IN.dat
#include "CliSupport.h"

#include "CloneCommandLine.h"
#include "FleetCommandFile.h"
#include "JsonResults.h"
#include "ProgressLines.h"
#include "StopSignals.h"
#include "fleet/FleetCheck.h"
#include "fleet/ProgrammingLog.h"
#include "history/DataFolder.h"
#include "imagecompare/DifferenceTexts.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"

namespace {

// check's own statuses, as diff's: 1 is "a radio differs".
enum CheckExit : int {
    ExitAllSame = 0,
    ExitSomeDiffer = 1,
    // Other commands of this tool, such as channels, use 1 for a usage error. Here 1 already says
    // that a radio differs, so scripts can tell the two apart.
    ExitCheckUsage = 4,
};

const QString kUsage =
    QStringLiteral("usage: zqp3-cli check --port DEVICE [--port DEVICE...] [--retries N] [--json] IN.dat\n"
                   "Reads every radio at once (nothing is written to any of them) and compares each\n"
                   "with what a write of IN.dat would have put there: IN.dat as the write prepares\n"
                   "it, with the band filter of that radio's answer to the handshake applied (as\n"
                   "--drop-out-of-band writes it), over the channels and 0xAE90-0xAE9F, which a\n"
                   "write sends and a read shows (as \"zqp3-cli diff --port DEVICE --as-written\").\n"
                   "On stdout, each differing line as \"zqp3-cli diff\" prints it, after its device\n"
                   "(\"DEVICE: channel 5: Rx Freq: 446.00625 -> 446.01250\"), then one line per\n"
                   "device: \"DEVICE: same\", \"DEVICE: differs (N)\" (N lines) or \"DEVICE: failed:\n"
                   "REASON\" (REASON in English, as the programming log has it). A radio whose answer\n"
                   "names a band a write would send nothing to fails (\"unusable band ...\"). Notes\n"
                   "and the diagnosis of a failure go to stderr, each line after its device; on a\n"
                   "terminal also the progress. Every radio checked is recorded in\n"
                   "programming-log.csv in the program's data folder (\"checked: same\", \"checked:\n"
                   "differs (N)\", \"failed: REASON\"); when its row cannot be written, the radio's\n"
                   "line ends \", not logged\" (the exit status stays). A device may be given once\n"
                   "(a link and the device it leads to count as one). Ctrl+C or SIGTERM stops\n"
                   "every read at its next frame (the radio gets the end frame): it fails.\n"
                   "  --retries N  start over at the handshake up to N times after a failure (default 0)\n"
                   "  --json       one JSON document on stdout instead of the lines (see the README)\n"
                   "Exit status: 0 every radio the same, 1 a radio differs and none failed, 2 IN.dat\n"
                   "is not a data file, 3 a radio failed, a file could not be read or stdout not be\n"
                   "written, 4 usage error.\n");

// The status UsageError returns is dropped on purpose, because it would not be the one this
// command promises.
int CheckUsageError(const QString &problem)
{
    UsageError(QStringLiteral("check"), problem, kUsage);
    return ExitCheckUsage;
}

QJsonObject CheckRadioJson(const FleetCheckRadio &radio)
{
    QJsonObject json = RadioJson(radio.device, radio.byIdName, radio.handshakeReply, radio.radioBand);
    switch (radio.state) {
    case FleetCheckRadio::State::Same: SetRadioResult(json, QStringLiteral("same"), radio.resultText); break;
    case FleetCheckRadio::State::Differs:
        SetRadioResult(json, QStringLiteral("differs"), radio.resultText);
        break;
    // Takes in stopped radios as well as failed ones, so a stopped read appears as "failed" in the
    // JSON.
    default:
        SetRadioResult(json, QStringLiteral("failed"), radio.resultText);
        // Cuts the leading "failed: " (8 characters) off the result text, so "failed: no answer"
        // gives the reason "no answer". The text has to begin with exactly that prefix.
        json[QStringLiteral("reason")] = radio.resultText.mid(QStringLiteral("failed: ").size());
        break;
    }
    SetOutOfBand(json, radio.outOfBand);
    json[QStringLiteral("differences")] = DifferencesJson(radio.differences);
    json[QStringLiteral("differenceCount")] = radio.differenceCount;
    json[QStringLiteral("logged")] = radio.logError.isEmpty();
    return json;
}

} // namespace

// Reads the data file, lets FleetCheck read and compare all the radios, and prints the results
// once they are all in. While the reads run, signals from the check drive the progress and the
// notes on stderr; stdout stays empty until the end, so its lines keep the order of the radios.
// The exit status is worked out from the final states, where a failure counts for more than a
// difference.
int CheckCommand(const QStringList &args)
{
    CloneCommandLine line;
    QString error;
    // Parsed as a clone read, since this command takes its options from that side and writes to no
    // radio.
    if (!ParseCloneCommandLine(CloneRead, args, line, &error))
        return CheckUsageError(error);
    if (line.help) {
        CliOut() << kUsage << Qt::flush;
        return ExitOk;
    }
    int exitCode = ExitOk;
    QTextStream &err = CliErr();
    const std::optional<FleetCommandFile> input =
        ReadFleetCommandFile(QStringLiteral("check"), line, err, &exitCode);
    if (!input)
        return exitCode;
    ProgramState state;
    // The image has to be in place before the grid texts are made from this state. Both are
    // declared ahead of the check that is given them, so they outlive it.
    state.RadioImage = input->image;
    // The band filter tests the frequencies as the channel grid would show them.
    const ImageGridTexts texts(state);

    FleetCheckOptions options;
    options.handshake = input->handshake;
    options.retries = line.retries;
    options.dataFileName = input->name;
    options.dataFileSha256 = input->sha256;
    options.logPath = ProgrammingLogPath(AppDataFolder());
    FleetCheck check(state.RadioImage, texts, options);

    // A device's position in this list is the index that the signals carry, and prefix and the
    // progress lines both rely on it.
    const QStringList devices = DeviceLocations(line.devices);
    const auto prefix = [&](int index) { return devices[index] + QStringLiteral(": "); };
    ProgressLines progress(err, int(devices.size()), StandardErrorIsTerminal());
    // Connected before the run starts, so that no change of state is missed. The handlers hold
    // references to local variables and are only valid while this function runs.
    QObject::connect(&check, &FleetCheck::radioChanged, [&](int index) {
        const FleetCheckRadio &radio = check.radios()[index];
        switch (radio.state) {
        // This and the reading state return instead of breaking: they are not final, so the check
        // for a log error after the switch does not concern them yet.
        case FleetCheckRadio::State::Waiting: return;
        case FleetCheckRadio::State::Reading:
            progress.setLine(index, prefix(index) + QStringLiteral("read: %1%").arg(radio.percent));
            return;
        case FleetCheckRadio::State::Same:
        case FleetCheckRadio::State::Differs:
            // These notes appear for a radio that is the same too, because the band filter changes
            // what a write would have sent even when nothing differs.
            for (const OutOfBandChannel &channel : radio.outOfBand)
                progress.note(prefix(index) + QStringLiteral("zqp3-cli check: as written: ")
                              + OutOfBandLine(channel, radio.radioBand, true));
            break;
        case FleetCheckRadio::State::Failed:
            // For an unusable band the message is printed alone, without the report that the other
            // failures get.
            if (radio.failure == CloneSession::Failure::UnusableBand) {
                progress.note(prefix(index) + QStringLiteral("zqp3-cli check: ") + radio.message);
            } else {
                // The report is written to a string first, because it can run to several lines and
                // each needs the device in front. Two lines for /dev/ttyUSB0 thus become two notes
                // that both start with "/dev/ttyUSB0: ", and the empty part after the last line
                // break is skipped.
                QString failureLines;
                QTextStream failure(&failureLines);
                ReportCloneFailure(QStringLiteral("check"), check.sessionOf(index), radio.failure,
                                   radio.message, radio.attempts, failure);
                for (const QString &text : failureLines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                    progress.note(prefix(index) + text);
            }
            break;
        case FleetCheckRadio::State::Stopped:
            progress.note(prefix(index) + QStringLiteral("zqp3-cli check: stopped"));
            break;
        }
        // Only a warning: a row missing from the log changes neither the radio's result nor the
        // exit status.
        if (!radio.logError.isEmpty())
            progress.note(prefix(index) + QStringLiteral("warning: programming log not written: ")
                          + radio.logError);
    });
    QObject::connect(&check, &FleetCheck::radioNotice, [&](int index, const QString &text) {
        progress.note(prefix(index) + QStringLiteral("zqp3-cli check: ") + text);
    });
    // Lives to the end of the function, so it covers the whole run.
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, [&](int signalNumber) {
        progress.note(StoppingNote(QStringLiteral("check"), signalNumber));
        // Only asks the check to stop. RunFleetCheck still returns in the normal way, so the
        // radios that were stopped are listed and counted below.
        check.stop();
    });
    RunFleetCheck(check, devices);
    // Ends the progress display before any result goes to stdout, as both may share one terminal.
    progress.finish();

    bool anyFailed = false;
    bool anyDiffers = false;
    QJsonArray radios;
    for (const FleetCheckRadio &radio : check.radios()) {
        // A stopped radio was not fully compared, so it counts as failed and never as the same.
        anyFailed = anyFailed || radio.state == FleetCheckRadio::State::Failed
            || radio.state == FleetCheckRadio::State::Stopped;
        anyDiffers = anyDiffers || radio.state == FleetCheckRadio::State::Differs;
        radios.append(CheckRadioJson(radio));
    }
    if (line.json) {
        PrintJson(CommandJson(QStringLiteral("check"), line.file, radios));
    } else {
        QTextStream &out = CliOut();
        // Two passes over the radios put all the differing lines first and the summaries last.
        // With two devices, the last two lines are always one summary for each.
        for (const FleetCheckRadio &radio : check.radios())
            for (const QString &text : DifferenceLines(radio.differences))
                out << radio.device << ": " << text << '\n';
        for (const FleetCheckRadio &radio : check.radios())
            out << FleetCheckSummaryLine(radio) << '\n';
        out << Qt::flush;
    }
    // Tested before the differences: if one radio differs and another failed, the status is 3,
    // since the comparison is incomplete.
    if (anyFailed)
        return ExitIoError;
    return anyDiffers ? ExitSomeDiffer : ExitAllSame;
}
