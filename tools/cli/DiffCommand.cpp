// zqp3-cli diff [--json] A.dat B.dat
// zqp3-cli diff --port DEVICE [--retries N] [--as-written] [--json] A.dat
#include "CliSupport.h"

#include "CloneCommandLine.h"
#include "JsonResults.h"
#include "fleet/ProgrammingLog.h"
#include "linkdiagnosis/SerialDeviceList.h"
#include "imagecompare/DifferenceTexts.h"
#include "imagecompare/ImageAsWritten.h"
#include "imagecompare/ImageCompare.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"

namespace {

// diff's own statuses: 1 is "the images differ", so a usage error needs
// another number than the other commands give it.
enum DiffExit : int {
    ExitSame = 0,
    ExitDiffer = 1,
    // 2 and 3 are taken as well: diff passes on ExitNotDataFile and ExitIoError from the shared
    // helpers.
    ExitDiffUsage = 4,
};

const QString kUsage =
    QStringLiteral("Usage: zqp3-cli diff [--json] A.dat B.dat\n"
                   "       zqp3-cli diff --port DEVICE [--retries N] [--as-written] [--json] A.dat\n"
                   "Compares the data file A.dat with the data file B.dat (all 4096 bytes), or\n"
                   "with the radio on the serial device DEVICE: the radio is read (nothing is\n"
                   "written to it) and only what a read brings back is compared, the channels\n"
                   "and the settings rows 0xAE90-0xAE9F and 0xAEB0-0xAECF.\n"
                   "  --as-written  compare what a write of A.dat sends with what the read brings\n"
                   "                back: A.dat as the write prepares it, with the band filter of\n"
                   "                the radio's answer applied (as --drop-out-of-band writes it),\n"
                   "                over the channels and 0xAE90-0xAE9F only, which a write sends\n"
                   "                and a read shows (0xAEB0-0xAECF is never written). Use this to\n"
                   "                check a radio after \"zqp3-cli write\"; without it, diff tells\n"
                   "                how the radio differs from the file.\n"
                   "One line per difference on standard output, OLD from A.dat (as written with\n"
                   "--as-written), NEW from B.dat or the radio:\n"
                   "  channel N: COLUMN: OLD -> NEW       a column of the channel grid whose text\n"
                   "                                      differs, COLUMN as in the header of\n"
                   "                                      \"zqp3-cli channels\", (empty) for no text\n"
                   "  channel N: stored bytes differ, the texts are the same\n"
                   "  option KEY: OLD -> NEW              as \"zqp3-cli options\" prints them\n"
                   "  byte 0xADDR: OO -> NN               any other byte, radio address and values\n"
                   "                                      in hex, unless an option line shows it\n"
                   "  --retries N  start over at the handshake up to N times after a failure (default 0)\n"
                   "  --json       one JSON document on standard output instead of the lines (see\n"
                   "               the README)\n"
                   "Exit status: 0 the same, 1 they differ, 2 a file is not a valid data file,\n"
                   "3 a file could not be read, the radio link failed or standard output could\n"
                   "not be written, 4 usage error.\n");

// Drops the status UsageError returns, because ExitUsage is 1 and a script would read that as "the
// images differ".
int DiffUsageError(const QString &problem)
{
    UsageError(QStringLiteral("diff"), problem, kUsage);
    return ExitDiffUsage;
}

// The status tells just whether there are differences. A failed write to standard output is not
// seen here; FinishOutput replaces the status for that.
int PrintDifferences(const ImageDifferences &differences)
{
    QTextStream &out = CliOut();
    for (const QString &line : DifferenceLines(differences))
        out << line << '\n';
    out.flush();
    return differences.isEmpty() ? ExitSame : ExitDiffer;
}

// The same two words serve the JSON of both forms, two files or a file and a radio.
QString DiffResult(const ImageDifferences &differences)
{
    return differences.isEmpty() ? QStringLiteral("same") : QStringLiteral("differs");
}

// For --json: the radio compared, or why it could not be.
QJsonObject DiffRadioJson(const CloneSession &session, const QString &result, const QString &resultText)
{
    // The by-id name is looked up with the resolved path, so a device given through a link finds
    // its name too. value(0) leaves the name an empty string when there is none. After a failed
    // run the handshake reply and band are whatever the session holds by then.
    QJsonObject radio =
        RadioJson(session.devicePath(),
                  ByIdNames(ResolvedDevicePath(session.devicePath()), SystemPaths::Real()).value(0),
                  session.handshakeReply(), session.radioBand());
    SetRadioResult(radio, result, resultText);
    return radio;
}

} // namespace

// Has two forms, chosen by whether --port is present: two files compared over the whole image, or
// a file against a radio that is read first. Both build an ImageDifferences with A.dat as the old
// side, and print it as lines or as JSON. Failures go to stderr in either case, and with --json a
// document on standard output gives the reason too, except for usage errors, which print no JSON.
int DiffCommand(const QStringList &args)
{
    if (WantsHelp(args)) {
        CliOut() << kUsage << Qt::flush;
        return ExitOk;
    }
    int exitCode = ExitOk;
    QString problem;
    QStringList rest = args;
    // Settled once for both forms, before --port picks one; line.json is not consulted later.
    const bool json = TakeJsonOption(rest);
    // Without --port, the radio options such as --as-written or --retries end up as unknown
    // options below.
    if (!rest.contains(QStringLiteral("--port"))) {
        for (const QString &arg : rest) {
            if (arg.startsWith(QLatin1String("--")))
                return DiffUsageError(QStringLiteral("unknown option %1").arg(arg));
        }
        if (rest.size() != 2)
            return DiffUsageError(QStringLiteral("expected A.dat B.dat, or --port DEVICE A.dat"));
        std::optional<MemoryImage> second;
        const std::optional<MemoryImage> first = ReadDataFileOrReport(rest[0], &exitCode, &problem);
        // The second file is read only if the first one was, so exitCode and problem describe the
        // file that failed and one error line is printed.
        if (first)
            second = ReadDataFileOrReport(rest[1], &exitCode, &problem);
        if (!first || !second) {
            if (json)
                PrintJson(CommandErrorJson(QStringLiteral("diff"), problem));
            return exitCode;
        }
        // Argument order matters: the first image supplies OLD and the second NEW.
        const ImageDifferences differences = CompareImages(*first, *second, WholeImageRanges(), 0);
        if (!json)
            return PrintDifferences(differences);
        PrintJson(QJsonObject{{"command", "diff"},
                              {"first", rest[0]},
                              {"second", rest[1]},
                              {"result", DiffResult(differences)},
                              {"differences", DifferencesJson(differences)}});
        // Gives the same status as PrintDifferences, so --json does not change what a script sees.
        return differences.isEmpty() ? ExitSame : ExitDiffer;
    }

    // Removed before the shared parser runs, which would refuse it as an unknown option. Giving it
    // twice is the same as giving it once.
    const bool asWritten = rest.removeAll(QStringLiteral("--as-written")) > 0;
    CloneCommandLine line;
    QString error;
    // Parsed as a read, so the options that belong to a write, --verify and --drop-out-of-band,
    // are refused here.
    if (!ParseCloneCommandLine(CloneRead, rest, line, &error))
        return DiffUsageError(error);
    // The shared parser accepts several devices, so the limit of one has to be kept here.
    if (line.devices.size() > 1)
        return DiffUsageError(QStringLiteral("diff compares with one radio: give --port once"));
    // The file first: a file that cannot be compared leaves the radio alone.
    const std::optional<MemoryImage> file = ReadDataFileOrReport(line.file, &exitCode, &problem);
    if (!file) {
        if (json)
            PrintJson(CommandErrorJson(QStringLiteral("diff"), problem));
        return exitCode;
    }
    // The radio's answers land in a scratch image; bytes a read does not
    // bring back are not compared.
    ProgramState scratch;
    scratch.BuildDefaultImage();
    // The read fills scratch.RadioImage, which is compared below, so scratch is declared before
    // the session and outlives it.
    CloneSession session(CloneRead, scratch.RadioImage, nullptr);
    const auto printRadio = [&](const QJsonObject &radio) {
        PrintJson(CommandJson(QStringLiteral("diff"), line.file, QJsonArray{radio}));
    };
    CloneRunResult run;
    // The session's progress and failure lines go to stderr, leaving standard output to the
    // differences or the JSON. A failed link returns ExitIoError, not ExitDiffer, since nothing
    // was compared.
    if (!RunCloneCommandSession(session, line, CliErr(), &run)) {
        if (json) {
            // The reason appears twice in the JSON: inside the result text as the programming log
            // words a failure, and by itself under "reason".
            const QString reason = LogFailureReason(session, run.failure);
            QJsonObject radio = DiffRadioJson(session, QStringLiteral("failed"), LogResultFailed(reason));
            radio[QStringLiteral("reason")] = reason;
            printRadio(radio);
        }
        return ExitIoError;
    }
    ImageDifferences differences;
    QList<OutOfBandChannel> filtered;
    if (!asWritten) {
        // Limited to the ranges a read brings back; elsewhere scratch still holds the default
        // image, and comparing those bytes would report differences the radio does not have.
        differences = CompareImages(*file, scratch.RadioImage, CloneReadRanges(), 0);
    } else {
        // The write's band filter tests the frequencies as the channel grid shows them.
        ProgramState fileState;
        // This second ProgramState exists to give ImageGridTexts the channel texts of A.dat; the
        // comparison itself uses the image, not this state.
        fileState.RadioImage = *file;
        const ImageGridTexts texts(fileState);
        // The band comes from the radio's handshake reply, so the written form of A.dat can be
        // worked out only after the read has succeeded.
        const RadioBand band = session.radioBand();
        const ImageAsWritten written = ImageAsWrittenTo(*file, texts, band);
        // With an unusable band a write would send nothing, so there is no written image to
        // compare and the command fails although the read worked. The limits are in tenths of a
        // MHz: 0 and 9999 print as 0.0-999.9.
        if (!written.bandUsable) {
            CliErr() << "zqp3-cli diff: the radio's answer names the band "
                     << QString::number(band.low / 10.0, 'f', 1) << "-"
                     << QString::number(band.high / 10.0, 'f', 1)
                     << " MHz, which no radio of this kind has: a write of " << line.file
                     << " would send it nothing" << Qt::endl;
            if (json) {
                const QString reason =
                    QStringLiteral("unusable band ") + LogBand(session.handshakeReply(), band);
                QJsonObject radio = DiffRadioJson(session, QStringLiteral("failed"), LogResultFailed(reason));
                radio[QStringLiteral("reason")] = reason;
                printRadio(radio);
            }
            return ExitIoError;
        }
        // Kept for the JSON, which lists the channels the filter changed. Without --as-written the
        // list stays empty.
        filtered = written.changed;
        // The old side is the filtered image, not A.dat itself, so a channel the filter emptied
        // counts as the same when the radio holds it empty. The ranges are narrower than for a
        // plain diff, because a write does not send 0xAEB0-0xAECF.
        differences = CompareImages(written.image, scratch.RadioImage, CloneWriteCheckRanges(), 0);
    }
    if (!json)
        return PrintDifferences(differences);
    // A finished comparison has no separate wording, so the same word is given as result and as
    // its text.
    QJsonObject radio = DiffRadioJson(session, DiffResult(differences), DiffResult(differences));
    SetOutOfBand(radio, filtered);
    radio[QStringLiteral("differences")] = DifferencesJson(differences);
    printRadio(radio);
    return differences.isEmpty() ? ExitSame : ExitDiffer;
}
