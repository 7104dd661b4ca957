// zqp3-cli import-csv IN.csv BASE.dat OUT.dat
#include "CliSupport.h"

#include "channellist/ChannelCsvImport.h"
#include "files/DataFile.h"
#include "model/ProgramState.h"

namespace {
const QString kUsage =
    QStringLiteral("Usage: zqp3-cli import-csv IN.csv BASE.dat OUT.dat\n"
                   "Reads the channel list IN.csv into the image of the data file BASE.dat and\n"
                   "writes the result to OUT.dat. Each row sets the channel at its Location as\n"
                   "typing into the channel grid would; channels the list does not name stay\n"
                   "as they are. Values changed on the way in (names, frequencies put on the\n"
                   "raster) are listed on stderr. Any problem in the list writes nothing and\n"
                   "lists every problem on stderr. OUT.dat is replaced only once it has been\n"
                   "written completely.\n"
                   "Exit status: 0 done, 1 usage error, 2 IN.csv is not a valid channel list\n"
                   "or BASE.dat not a valid data file, 3 a file could not be read or written.\n");
}

int ImportCsvCommand(const QStringList &args)
{
    if (WantsHelp(args)) {
        CliOut() << kUsage << Qt::flush;
        return ExitOk;
    }
    if (args.size() != 3)
        return UsageError(QStringLiteral("import-csv"),
                          QStringLiteral("expected IN.csv, BASE.dat and OUT.dat"), kUsage);
    const ChannelCsvFile csv = ReadChannelCsvFile(args[0]);
    if (!csv.errorText.isEmpty()) {
        CliErr() << args[0] << ": " << csv.errorText << Qt::endl;
        return ExitIoError;
    }
    int exitCode = ExitOk;
    const std::optional<MemoryImage> base = ReadDataFileOrReport(args[1], &exitCode);
    if (!base)
        return exitCode;

    ProgramState state;
    state.RadioImage = *base;
    const ChannelCsvImport result = ImportChannelCsv(state, csv.bytes);
    const QStringList details = ChannelCsvImportDetails(result, 0);
    for (const QString &line : details)
        CliErr() << args[0] << ": " << (result.imported ? "warning: " : "") << line << '\n';
    CliErr().flush();
    if (!result.imported)
        return ExitNotDataFile;
    const std::optional<QByteArray> encoded = datafile::EncodeImage(state.RadioImage);
    if (!encoded) {
        CliErr() << args[2] << ": the image could not be compressed" << Qt::endl;
        return ExitIoError;
    }
    return WriteOutputOrReport(args[2], *encoded);
}
