// zqp3-cli import-csv IN.csv BASE.dat OUT.dat
#include "CliSupport.h"

#include "channellist/ChannelCsvImport.h"
#include "files/DataFile.h"
#include "model/ProgramState.h"

namespace {
const QString kUsage =
    QStringLiteral("Usage: zqp3-cli import-csv IN.csv BASE.dat OUT.dat\n"
                   "Reads the channel list IN.csv into the image of the data file BASE.dat and\n"
                   "writes the result to OUT.dat. The columns are separated by commas,\n"
                   "semicolons or tabs. Each row sets the channel at its Location as typing\n"
                   "into the channel grid would; a column the list lacks keeps what BASE.dat's\n"
                   "channel holds there (a new channel gets the defaults), and channels the\n"
                   "list does not name stay as they are; both are noted on stderr. Values\n"
                   "changed on the way in (names, frequencies put on the raster) are listed on\n"
                   "stderr. Any problem in the list writes nothing and lists every problem on\n"
                   "stderr. OUT.dat is replaced only once it has been written completely.\n"
                   "Exit status: 0 done, 1 usage error, 2 IN.csv is not a valid channel list\n"
                   "or BASE.dat not a valid data file, 3 a file could not be read or written.\n");
}

// The list is read first, then the base file, and OUT.dat is written only after the import has
// succeeded and its image has been encoded.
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
    // Only a failure to read the file ends here, with status 3. Problems in the rows come out of
    // the import below and give status 2.
    if (!csv.errorText.isEmpty()) {
        CliErr() << args[0] << ": " << csv.errorText << Qt::endl;
        return ExitIoError;
    }
    int exitCode = ExitOk;
    const std::optional<MemoryImage> base = ReadDataFileOrReport(args[1], &exitCode);
    if (!base)
        return exitCode;

    // The import works on a document that starts as a copy of the base image, which is how
    // channels the list does not name reach OUT.dat unchanged.
    ProgramState state;
    state.RadioImage = *base;
    const ChannelCsvImport result = ImportChannelCsv(state, csv.bytes);
    const QStringList details = ChannelCsvImportDetails(result, 0);
    // The same list of details serves both outcomes. After a successful import the lines tell of
    // values that were changed and are marked "warning: "; after a refused one they are the
    // problems themselves and carry no mark.
    for (const QString &line : details)
        CliErr() << args[0] << ": " << (result.imported ? "warning: " : "") << line << '\n';
    // Notes are printed whether or not the import succeeded, after the details, so they do not get
    // mixed in with the problems.
    for (const QString &line : ChannelCsvImportNotes(result, 0))
        CliErr() << args[0] << ": note: " << line << '\n';
    CliErr().flush();
    // A refused import drops the state here, including anything already set in it, and OUT.dat is
    // not opened.
    if (!result.imported)
        return ExitNotDataFile;
    // Encodes the image inside the state, which now holds the imported channels, and not the base
    // that was read.
    const std::optional<QByteArray> encoded = datafile::EncodeImage(state.RadioImage);
    if (!encoded) {
        CliErr() << args[2] << ": the image could not be compressed" << Qt::endl;
        return ExitIoError;
    }
    return WriteOutputOrReport(args[2], *encoded);
}
