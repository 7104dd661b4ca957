// zqp3-cli set-options IN.dat OUT.dat KEY=VALUE...
#include "CliSupport.h"

#include "files/DataFile.h"
#include "options/OptionKeys.h"
#include "options/OptionalFeatures.h"

#include <array>

namespace {
// Turns KEY=VALUE words into a changed copy of a data file. The words are first parsed into a
// table of new indexes and a flag per setting; then the input image is read, its present settings
// are loaded, the flagged ones are laid over them, and the whole table is stored back and encoded.
// Writing the output is the last step, so an error at any earlier point returns before that path
// is used.
const QString kUsage =
    QStringLiteral("Usage: zqp3-cli set-options IN.dat OUT.dat [KEY=VALUE...]\n"
                   "Writes OUT.dat as the Optional Features window would leave the image of\n"
                   "IN.dat after the named settings were changed and OK pressed: a setting\n"
                   "not named keeps its value (one without an entry in the window gets the\n"
                   "window's choice), and the settings are copied into the second settings\n"
                   "row. Keys and values (case does not matter):\n")
    + OptionAssignmentsHelp()
    + QStringLiteral("tot is in minutes, apo in hours, vox-delay in seconds; vox-inhibit-rx=on\n"
                     "checks the box. OUT.dat may be IN.dat; it is replaced only once it has\n"
                     "been written completely, and not at all after any error.\n"
                     "Exit status: 0 done, 1 usage error (also an unknown key or value),\n"
                     "2 IN.dat is not a valid data file, 3 a file could not be read or written.\n");
} // namespace

int SetOptionsCommand(const QStringList &args)
{
    if (WantsHelp(args)) {
        CliOut() << kUsage << Qt::flush;
        return ExitOk;
    }
    const QString command = QStringLiteral("set-options");
    if (args.size() < 2)
        return UsageError(command, QStringLiteral("expected IN.dat and OUT.dat"), kUsage);

    // The words are checked before any file is touched.
    OptionIndexes changes{};
    // Needed beside changes, which starts zeroed: a zero there cannot be told from an index 0 that
    // was asked for.
    std::array<bool, OptionSetting::Count> named{};
    for (const QString &word : args.mid(2)) {
        int setting = -1;
        QString error;
        if (!ApplyOptionAssignment(word, changes, &setting, &error))
            return UsageError(command, error, kUsage);
        // A repeated setting is refused even if both words give the same value, so the order of
        // the words never decides the result.
        if (named[static_cast<size_t>(setting)])
            return UsageError(command, QStringLiteral("%1 is named twice").arg(OptionKey(setting)), kUsage);
        named[static_cast<size_t>(setting)] = true;
    }

    int exitCode = ExitOk;
    std::optional<MemoryImage> image = ReadDataFileOrReport(args[0], &exitCode);
    if (!image)
        return exitCode;
    OptionIndexes indexes = LoadOptionalFeatures(*image);
    // Only flagged entries are replaced; the others go back to StoreOptionalFeatures with the
    // index LoadOptionalFeatures gave them.
    for (int setting = 0; setting < OptionSetting::Count; ++setting) {
        if (named[static_cast<size_t>(setting)])
            indexes[static_cast<size_t>(setting)] = changes[static_cast<size_t>(setting)];
    }
    StoreOptionalFeatures(indexes, *image);

    const std::optional<QByteArray> encoded = datafile::EncodeImage(*image);
    if (!encoded) {
        CliErr() << args[0] << ": the image could not be compressed" << Qt::endl;
        return ExitIoError;
    }
    return WriteOutputOrReport(args[1], *encoded);
}
