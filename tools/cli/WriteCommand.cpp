// zqp3-cli write --port DEVICE [--port DEVICE...] [--retries N] [--verify] [--drop-out-of-band] IN.dat
#include "CliSupport.h"

#include "CloneCommandLine.h"
#include "FleetCommandFile.h"
#include "JsonResults.h"
#include "ProgressLines.h"
#include "StopSignals.h"
#include "fleet/FleetWrite.h"
#include "fleet/ProgrammingLog.h"
#include "history/DataFolder.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

namespace {

// What a radio's write said besides its progress, one line each.
QStringList RadioReport(const FleetRadio &radio, bool verify)
{
    const RadioWriteResult &result = radio.result;
    QStringList lines;
    for (const OutOfBandChannel &channel : result.outOfBand)
        lines << OutOfBandLine(channel, result.band, result.written);
    // Only a stop before the image was complete ends here. Whether a write frame had gone out
    // decides between "stopped part way", with the percentage, and "stopped before writing". A
    // radio stopped later, during the verify, has result.written set and goes on below.
    if (radio.state == FleetRadio::State::Stopped && !result.written) {
        lines << QStringLiteral("zqp3-cli write: ")
                + (result.writeFrameSent
                       ? LoadText(0, TextId::WriteStoppedPartWay).arg(result.stoppedAtPercent)
                       : LoadText(0, TextId::WriteStoppedBeforeWriting));
        return lines;
    }
    // For a radio that failed before it was written, only the channel lines are returned;
    // WriteCommand adds the cause of the failure itself.
    if (!result.written)
        return lines;
    if (!result.outOfBand.isEmpty())
        lines << (result.outOfBand.size() == 1
                      ? QStringLiteral(
                          "zqp3-cli write: 1 channel outside the radio's band was written as the "
                          "line above says")
                      : QStringLiteral("zqp3-cli write: %1 channels outside the radio's band were written as "
                                       "the lines above say")
                            .arg(result.outOfBand.size()));
    if (!verify)
        return lines;
    // One line for each differing byte, then one with the count: three differences give four
    // lines. If there are no differences, success is claimed only when result.verified is set, so
    // a read-back that did not finish gets neither message.
    if (!result.differences.isEmpty()) {
        for (const VerifyDifference &difference : result.differences)
            lines << VerifyDifferenceText(difference, 0);
        lines << (result.differences.size() == 1
                      ? QStringLiteral(
                          "zqp3-cli write: verify failed: 1 byte read back differs from what was "
                          "written")
                      : QStringLiteral("zqp3-cli write: verify failed: %1 bytes read back differ from what "
                                       "was written")
                            .arg(result.differences.size()));
    } else if (result.verified) {
        lines << QStringLiteral("zqp3-cli write: verified: every byte read back is the byte written");
    }
    return lines;
}

// Builds one radio's entry of the --json document from the same FleetRadio that the text output
// uses. It is called after the run, when the results no longer change.
QJsonObject WriteRadioJson(const FleetRadio &radio)
{
    const RadioWriteResult &result = radio.result;
    QJsonObject json = RadioJson(radio.device, radio.byIdName, result.handshakeReply, result.band);
    // A radio stopped after its image was complete counts as written, although its state is not
    // Written. A verify that found differences leaves the state at Failed, and without a stop that
    // is reported as failed even though result.written is true.
    const bool written = radio.state == FleetRadio::State::Written || (result.stopped && result.written);
    SetRadioResult(json, written ? QStringLiteral("written") : QStringLiteral("failed"), radio.resultText);
    // Cuts off the first 8 characters without looking at them: "failed: no answer" becomes "no
    // answer". The result text of a radio that was not written must therefore begin with that
    // prefix.
    if (!written)
        json[QStringLiteral("reason")] = radio.resultText.mid(QStringLiteral("failed: ").size());
    json[QStringLiteral("verified")] = result.verified;
    // What the band filter changed, when anything was sent.
    if (result.writeFrameSent)
        SetOutOfBand(json, result.outOfBand);
    json[QStringLiteral("differences")] = VerifyDifferencesJson(result.differences);
    json[QStringLiteral("logged")] = radio.logError.isEmpty();
    return json;
}

} // namespace

// Reads the data file once and lets one FleetWrite send it to all named devices. While that runs,
// the handlers connected here turn its signals into progress lines and notes on stderr; the
// results go to stdout only afterwards, as one summary line per radio or one JSON document. The
// fleet's signals name a radio by its index, which also picks its device and its progress line.
int WriteCommand(const QStringList &args)
{
    const QString usage = CloneCommandUsage(CloneWrite);
    CloneCommandLine line;
    QString error;
    if (!ParseCloneCommandLine(CloneWrite, args, line, &error))
        return UsageError(QStringLiteral("write"), error, usage);
    if (line.help) {
        CliOut() << usage << Qt::flush;
        return ExitOk;
    }
    int exitCode = ExitOk;
    QTextStream &err = CliErr();
    const std::optional<FleetCommandFile> input =
        ReadFleetCommandFile(QStringLiteral("write"), line, err, &exitCode);
    if (!input)
        return exitCode;
    // Both texts and fleet are built from this object, so it is declared before them and is
    // destroyed after them.
    ProgramState state;
    state.RadioImage = input->image;
    // The band filter tests the frequencies as the channel grid would show them.
    const ImageGridTexts texts(state);

    FleetWriteOptions options;
    options.handshake = input->handshake;
    options.retries = line.retries;
    options.verify = line.verify;
    options.outOfBandPolicy =
        line.dropOutOfBand ? CloneSession::OutOfBandPolicy::WriteRest : CloneSession::OutOfBandPolicy::Refuse;
    options.dataFileName = input->name;
    options.dataFileSha256 = input->sha256;
    options.logPath = ProgrammingLogPath(AppDataFolder());
    FleetWrite fleet(state.RadioImage, texts, options);

    // Messages name the path really opened: "ttyUSB0" is /dev/ttyUSB0. With
    // several radios every line but the summary begins with its device.
    const QStringList devices = DeviceLocations(line.devices);
    const bool several = devices.size() > 1;
    // devices must keep the order handed to RunFleetWrite, since index comes from the fleet's
    // signals. With a single device the prefix is empty and the lines stay short.
    const auto prefix = [&](int index) {
        return several ? devices[index] + QStringLiteral(": ") : QString();
    };
    ProgressLines progress(err, int(devices.size()), StandardErrorIsTerminal());
    // Handles the running states only. The second handler on the same signal below takes the end
    // states, so one change never produces both a percentage and a final note.
    QObject::connect(&fleet, &FleetWrite::radioChanged, [&](int index) {
        const FleetRadio &radio = fleet.radios()[index];
        if (radio.state == FleetRadio::State::Writing || radio.state == FleetRadio::State::Verifying)
            progress.setLine(index,
                             prefix(index)
                                 + (radio.state == FleetRadio::State::Writing ? QStringLiteral("write: ")
                                                                              : QStringLiteral("verify: "))
                                 + QString::number(radio.percent) + QLatin1Char('%'));
    });
    QObject::connect(&fleet, &FleetWrite::radioNotice, [&](int index, const QString &text) {
        progress.note(prefix(index) + QStringLiteral("zqp3-cli write: ") + text);
    });
    // Prints a radio's closing notes when it reaches an end state: first its report, then the
    // cause of a failure, then a log warning. Nothing here remembers what was printed, so this
    // relies on the signal coming once per radio in an end state.
    QObject::connect(&fleet, &FleetWrite::radioChanged, [&](int index) {
        const FleetRadio &radio = fleet.radios()[index];
        if (radio.state == FleetRadio::State::Written || radio.state == FleetRadio::State::Failed
            || radio.state == FleetRadio::State::Stopped) {
            for (const QString &text : RadioReport(radio, line.verify))
                progress.note(prefix(index) + text);
            if (radio.state == FleetRadio::State::Failed) {
                // The failure text is collected in a string first, so that each of its lines can
                // get the device prefix and pass through progress, which keeps it apart from the
                // percentage lines.
                QString failureLines;
                QTextStream failure(&failureLines);
                ReportCloneFailure(QStringLiteral("write"), fleet.sessionOf(index), radio.result.failure,
                                   radio.result.message, radio.result.attempts, failure);
                // When the image was written and bytes differ, RadioReport has already told of the
                // failed verify, and the general failure text would say it again. If the read-back
                // itself broke off, there are no differences and the text is printed.
                if (!radio.result.written || radio.result.differences.isEmpty())
                    for (const QString &text : failureLines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                        progress.note(prefix(index) + text);
            }
            if (!radio.logError.isEmpty())
                progress.note(prefix(index) + QStringLiteral("warning: programming log not written: ")
                              + radio.logError);
        }
    });
    // Ctrl+C or a kill: every radio gets its end frame and its log row first.
    StopSignals stopSignals;
    // Called from the event loop, not inside the system's signal handler, so it may print and call
    // into the fleet like any other code.
    QObject::connect(&stopSignals, &StopSignals::stopRequested, [&](int signalNumber) {
        progress.note(StoppingNote(QStringLiteral("write"), signalNumber));
        fleet.stop();
    });
    // All handlers must be connected by now, because the fleet emits its signals during this call.
    // The code below relies on the results being final when it returns.
    RunFleetWrite(fleet, devices);
    // Ends the progress output on stderr before the results go to stdout, so the two do not run
    // together on a terminal.
    progress.finish();
    if (line.json) {
        QJsonArray radios;
        for (const FleetRadio &radio : fleet.radios())
            radios.append(WriteRadioJson(radio));
        PrintJson(CommandJson(QStringLiteral("write"), line.file, radios));
    } else {
        for (const FleetRadio &radio : fleet.radios())
            CliOut() << FleetSummaryLine(radio) << '\n';
        CliOut() << Qt::flush;
    }
    // Only SIGINT has its own status, and only if it cost something: a Ctrl+C that came after
    // every radio had succeeded still gives ExitOk. After SIGTERM an incomplete run ends with
    // ExitIoError.
    if (stopSignals.received() == SIGINT && !fleet.allSucceeded())
        return ExitInterrupted;
    return fleet.allSucceeded() ? ExitOk : ExitIoError;
}
