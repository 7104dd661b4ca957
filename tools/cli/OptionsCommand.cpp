// zqp3-cli options IN.dat
#include "CliSupport.h"

#include "options/OptionKeys.h"
#include "options/OptionalFeatures.h"

namespace {
// Put together while the program's static objects are set up, as it calls a function.
// OptionAssignmentsHelp must therefore not rely on a global object of another source file, which
// may not be constructed yet.
const QString kUsage =
    QStringLiteral("Usage: zqp3-cli options IN.dat\n"
                   "Prints the optional features of the data file IN.dat as the Optional\n"
                   "Features window would show them, one KEY=VALUE line each, in this order:\n")
    + OptionAssignmentsHelp()
    + QStringLiteral("tot is in minutes, apo in hours, vox-delay in seconds; vox-inhibit-rx=on is\n"
                     "the box checked. A stored value the window has no entry for is shown as\n"
                     "the window shows it.\n"
                     "Exit status: 0 done, 1 usage error, 2 IN.dat is not a valid data file,\n"
                     "3 the file could not be read or standard output not written.\n");
} // namespace

int OptionsCommand(const QStringList &args)
{
    if (WantsHelp(args)) {
        CliOut() << kUsage << Qt::flush;
        return ExitOk;
    }
    if (args.size() != 1)
        return UsageError(QStringLiteral("options"), QStringLiteral("expected IN.dat"), kUsage);
    int exitCode = ExitOk;
    // When this returns nothing, exitCode tells a file that is not valid from one that could not
    // be read.
    const std::optional<MemoryImage> image = ReadDataFileOrReport(args[0], &exitCode);
    if (!image)
        return exitCode;
    // The values pass through LoadOptionalFeatures first, so the lines show the loaded options and
    // not the raw bytes of the image.
    for (const QString &line : FormatOptionAssignments(LoadOptionalFeatures(*image)))
        CliOut() << line << '\n';
    CliOut().flush();
    return ExitOk;
}
