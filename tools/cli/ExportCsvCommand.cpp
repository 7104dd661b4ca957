// zqp3-cli export-csv IN.dat OUT.csv
#include "CliSupport.h"

#include "channellist/ChannelCsvExport.h"

namespace {
const QString kUsage =
    QStringLiteral("Usage: zqp3-cli export-csv IN.dat OUT.csv\n"
                   "Writes the programmed channels of the data file IN.dat to OUT.csv as a\n"
                   "channel list (\"-\" writes it to stdout): a header line, then one line per\n"
                   "channel in the columns Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,\n"
                   "cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,\n"
                   "Comment,BeatShift,BCL,VOX,Option. OUT.csv is replaced only once it has been\n"
                   "written completely.\n"
                   "Exit status: 0 done, 1 usage error, 2 IN.dat is not a valid data file,\n"
                   "3 a file (or standard output) could not be read or written.\n");
}

int ExportCsvCommand(const QStringList &args)
{
    // Help is looked for before the arguments are counted, since "export-csv --help" has one
    // argument and would otherwise end as a usage error.
    if (WantsHelp(args)) {
        CliOut() << kUsage << Qt::flush;
        return ExitOk;
    }
    if (args.size() != 2)
        return UsageError(QStringLiteral("export-csv"), QStringLiteral("expected IN.dat and OUT.csv"),
                          kUsage);
    int exitCode = ExitOk;
    // On failure the reason has already been reported and exitCode set, so the caller only passes
    // the code on.
    const std::optional<MemoryImage> image = ReadDataFileOrReport(args[0], &exitCode);
    if (!image)
        return exitCode;
    // The whole list is built in memory before any output is opened or written.
    const QByteArray csv = ExportChannelCsv(*image);
    if (args[1] != QLatin1String("-"))
        return WriteOutputOrReport(args[1], csv);
    // The bytes as they are; main checks that they reached stdout.
    CliOut().flush();
    // Writing to the device under the text stream skips the stream's own encoding of text. The
    // flush before it matters: text still buffered in the stream would otherwise come out after
    // the list.
    CliOut().device()->write(csv);
    return ExitOk;
}
