// zqp3-cli decode IN.dat IMAGE.bin
#include "CliSupport.h"

namespace {
const QString kUsage =
    QStringLiteral("Usage: zqp3-cli decode IN.dat IMAGE.bin\n"
                   "Writes the memory image held in the data file IN.dat to IMAGE.bin as\n"
                   "4096 raw bytes, radio addresses 0xA000 to 0xAFFF in order. IMAGE.bin is\n"
                   "replaced only once it has been written completely.\n"
                   "Exit status: 0 done, 1 usage error, 2 IN.dat is not a valid data file,\n"
                   "3 a file could not be read or written.\n");
}

int DecodeCommand(const QStringList &args)
{
    // Tested before the argument count, or "decode --help" with its single argument would be a
    // usage error.
    if (WantsHelp(args)) {
        CliOut() << kUsage << Qt::flush;
        return ExitOk;
    }
    if (args.size() != 2)
        return UsageError(QStringLiteral("decode"), QStringLiteral("expected IN.dat and IMAGE.bin"), kUsage);
    int exitCode = ExitOk;
    const std::optional<MemoryImage> image = ReadDataFileOrReport(args[0], &exitCode);
    // The reason is already on stderr; exitCode tells a file that is not a data file (2) from one
    // that could not be read (3).
    if (!image)
        return exitCode;
    // Reached only with a valid image, so a bad IN.dat leaves an existing IMAGE.bin untouched.
    return WriteOutputOrReport(args[1], image->toByteArray());
}
