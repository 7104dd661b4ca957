#include "CliSupport.h"

#include "files/AtomicWrite.h"
#include "files/DataFile.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

namespace {
}

QTextStream &CliOut()
{
    static QTextStream out(stdout);
    return out;
}

QTextStream &CliErr()
{
    static QTextStream err(stderr);
    return err;
}

bool WantsHelp(const QStringList &args)
{
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

int UsageError(const QString &command, const QString &problem, const QString &usage)
{
    CliErr() << "zqp3-cli" << (command.isEmpty() ? QString() : " " + command) << ": " << problem << "\n"
             << usage << Qt::flush;
    return ExitUsage;
}

std::optional<MemoryImage> ReadDataFileOrReport(const QString &path, int *exitCode)
{
    const datafile::ReadResult read = datafile::ReadDataFile(path);
    switch (read.status) {
    case datafile::ReadResult::Status::Ok: *exitCode = ExitOk; return read.image;
    case datafile::ReadResult::Status::IoError:
        CliErr() << path << ": " << read.errorText << Qt::endl;
        *exitCode = ExitIoError;
        return std::nullopt;
    case datafile::ReadResult::Status::Empty:
    case datafile::ReadResult::Status::WrongType: break;
    }
    CliErr() << path << ": " << LoadText(0, TextId::IncorrectFileType) << Qt::endl;
    *exitCode = ExitNotDataFile;
    return std::nullopt;
}

int WriteOutputOrReport(const QString &path, const QByteArray &bytes)
{
    const QString error = WriteFileAtomically(path, bytes);
    if (error.isEmpty())
        return ExitOk;
    CliErr() << path << ": " << error << Qt::endl;
    return ExitIoError;
}
