// zqp3-cli encode IMAGE.bin OUT.dat
#include "CliSupport.h"

#include "files/DataFile.h"

#include <QFile>

namespace {
const QString kUsage =
    QStringLiteral("Usage: zqp3-cli encode IMAGE.bin OUT.dat\n"
                   "Writes a data file holding the memory image IMAGE.bin: exactly 4096 raw\n"
                   "bytes, radio addresses 0xA000 to 0xAFFF in order. OUT.dat is replaced\n"
                   "only once it has been written completely.\n"
                   "Exit status: 0 done, 1 usage error, 2 IMAGE.bin is not 4096 bytes,\n"
                   "3 a file could not be read or written.\n");
}

// OUT.dat is not touched until the input has been read, measured and encoded, so each failure
// before the last line leaves an existing file as it was.
int EncodeCommand(const QStringList &args)
{
    if (WantsHelp(args)) {
        CliOut() << kUsage << Qt::flush;
        return ExitOk;
    }
    if (args.size() != 2)
        return UsageError(QStringLiteral("encode"), QStringLiteral("expected IMAGE.bin and OUT.dat"), kUsage);
    const QString &imagePath = args[0];
    const QString &outPath = args[1];

    QFile file(imagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        CliErr() << imagePath << ": " << file.errorString() << Qt::endl;
        return ExitIoError;
    }
    // Asks for one byte more than an image holds so that an overlong file shows. A file of 5000
    // bytes gives 4097 here and is refused below; reading just 4096 would cut off its tail and
    // accept it.
    const QByteArray bytes = file.read(MemoryImage::Size + 1);
    // A failed read can still return some bytes, so the error state is checked before the length;
    // otherwise a disk error would be reported as a file of the wrong size.
    if (file.error() != QFileDevice::NoError) {
        CliErr() << imagePath << ": " << file.errorString() << Qt::endl;
        return ExitIoError;
    }
    MemoryImage image;
    // A wrong length is a fault of the content, hence exit status 2, while the failures to read
    // above give 3.
    if (!image.assign(bytes)) {
        CliErr() << imagePath << ": a memory image is exactly " << MemoryImage::Size << " bytes" << Qt::endl;
        return ExitNotDataFile;
    }
    const std::optional<QByteArray> encoded = datafile::EncodeImage(image);
    if (!encoded) {
        CliErr() << imagePath << ": the image could not be compressed" << Qt::endl;
        return ExitIoError;
    }
    return WriteOutputOrReport(outPath, *encoded);
}
