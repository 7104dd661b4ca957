// zqp3-cli read --port DEVICE [--retries N] OUT.dat
#include "CliSupport.h"

#include "files/DataFile.h"
#include "CloneCommandLine.h"
#include "model/ProgramState.h"

int ReadCommand(const QStringList &args)
{
    const QString usage = CloneCommandUsage(CloneRead);
    CloneCommandLine line;
    QString error;
    if (!ParseCloneCommandLine(CloneRead, args, line, &error))
        return UsageError(QStringLiteral("read"), error, usage);
    if (line.help) {
        CliOut() << usage << Qt::flush;
        return ExitOk;
    }
    // The radio sends its channels and settings rows; everything else keeps
    // the values of a new document.
    ProgramState state;
    state.BuildDefaultImage();
    CloneSession session(CloneRead, state.RadioImage, nullptr);
    if (!RunCloneCommandSession(session, line, CliErr()))
        return ExitIoError;
    const std::optional<QByteArray> file = datafile::EncodeImage(state.RadioImage);
    if (!file) {
        CliErr() << line.file << ": the image could not be encoded" << Qt::endl;
        return ExitIoError;
    }
    return WriteOutputOrReport(line.file, *file);
}
