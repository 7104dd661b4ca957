// zqp3-cli write --port DEVICE [--retries N] IN.dat
#include "CliSupport.h"

#include "CloneCommandLine.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"

int WriteCommand(const QStringList &args)
{
    const QString usage = CloneCommandUsage(CloneWrite);
    CloneCommandLine line;
    QString error;
    if (!ParseCloneCommandLine(args, line, &error))
        return UsageError(QStringLiteral("write"), error, usage);
    if (line.help) {
        CliOut() << usage << Qt::flush;
        return ExitOk;
    }
    int exitCode = ExitOk;
    const std::optional<MemoryImage> image = ReadDataFileOrReport(line.file, &exitCode);
    if (!image)
        return exitCode;
    ProgramState state;
    state.RadioImage = *image;
    // The band filter tests the frequencies as the channel grid would show them.
    const ImageGridTexts texts(state);
    CloneSession session(CloneWrite, state.RadioImage, &texts);
    return RunCloneCommandSession(session, line, CliErr()) ? ExitOk : ExitIoError;
}
