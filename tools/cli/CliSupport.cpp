/*
 * Carries what the commands print and the files they read or write, turning failures into exit
 * codes. Text sent to CliOut waits in the stream's buffer until a flush or a full buffer, then
 * goes through an unbuffered device straight to descriptor 1. The device remembers the first write
 * error, and FinishOutput turns it into an exit status, so FinishOutput has to run after a
 * command's last print.
 */
#include "CliSupport.h"

#include "files/AtomicWrite.h"
#include "files/DataFile.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QIODevice>

#include <unistd.h>

namespace {

// File descriptor 1 without a buffer of its own, keeping the first error.
// (QTextStream over the C library's stdout would leave a failed write to
// the library's buffer, to be lost at exit.)
class StandardOutput : public QIODevice {
public:
    StandardOutput() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    QString firstError() const { return firstError_; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // The array wraps the caller's bytes without copying them, so it must not be kept beyond
        // this call.
        const QString error = WriteAllToDescriptor(STDOUT_FILENO, QByteArray::fromRawData(data, size));
        if (error.isEmpty())
            return size;
        // Later failures leave the first reason in place, and that is the one FinishOutput prints.
        if (firstError_.isEmpty())
            firstError_ = error;
        setErrorString(error);
        return -1;
    }

private:
    QString firstError_;
};

StandardOutput &Stdout()
{
    static StandardOutput device;
    return device;
}

} // namespace

QTextStream &CliOut()
{
    // Stdout() is constructed during this initialization, so the device is destroyed after the
    // stream, which may still flush into it at exit.
    static QTextStream out(&Stdout());
    return out;
}

int FinishOutput(int status)
{
    // Must come before the check: an error in text still buffered shows up during this flush.
    CliOut().flush();
    const QString error = Stdout().firstError();
    if (error.isEmpty() && CliOut().status() == QTextStream::Ok)
        return status;
    CliErr() << "stdout: " << (error.isEmpty() ? QStringLiteral("the output could not be written") : error)
             << Qt::endl;
    return ExitIoError;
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

std::optional<MemoryImage> ReadDataFileOrReport(const QString &path, int *exitCode, QString *problem)
{
    const datafile::ReadResult read = datafile::ReadDataFile(path);
    QString line;
    switch (read.status) {
    // Success returns here, so nothing is printed and *problem keeps its old value.
    case datafile::ReadResult::Status::Ok: *exitCode = ExitOk; return read.image;
    case datafile::ReadResult::Status::IoError:
        line = path + QStringLiteral(": ") + read.errorText;
        *exitCode = ExitIoError;
        break;
    case datafile::ReadResult::Status::Empty:
    case datafile::ReadResult::Status::WrongType:
        line = path + QStringLiteral(": ") + LoadText(0, TextId::IncorrectFileType);
        *exitCode = ExitNotDataFile;
        break;
    }
    CliErr() << line << Qt::endl;
    if (problem)
        *problem = line;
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
