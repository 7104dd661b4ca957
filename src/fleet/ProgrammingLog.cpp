#include "fleet/ProgrammingLog.h"

#include "channellist/CsvText.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

ProgrammingLogRow RadioLogRow(const QString &device, const QString &byIdName,
                              const QByteArray &handshakeReply, RadioBand band)
{
    ProgrammingLogRow row;
    row.time = QDateTime::currentDateTime();
    row.device = device;
    row.byIdName = byIdName;
    row.radioId = handshakeReply.left(14);
    row.band = band;
    row.bandKnown = handshakeReply.size() >= 18;
    return row;
}

QString ProgrammingLogPath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QString::fromLatin1(ProgrammingLogFileName));
}

QString ProgrammingLogLine(const ProgrammingLogRow &row)
{
    const QString band = row.bandKnown
        ? QStringLiteral("%1-%2 MHz").arg(row.band.low / 10.0, 0, 'f', 1).arg(row.band.high / 10.0, 0, 'f', 1)
        : QString();
    const QStringList fields{row.time.toOffsetFromUtc(row.time.offsetFromUtc()).toString(Qt::ISODate),
                             row.device,
                             row.byIdName,
                             QString::fromLatin1(row.radioId.toHex()),
                             band,
                             row.dataFile,
                             QString::fromLatin1(row.dataFileSha256.toHex()),
                             row.result,
                             row.verified ? QStringLiteral("yes") : QStringLiteral("no")};
    return CsvRecord(fields);
}

bool AppendProgrammingLogRow(const QString &path, const ProgrammingLogRow &row, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat info { };
    QByteArray bytes;
    if (::fstat(fd, &info) == 0 && info.st_size == 0)
        bytes = QByteArray(ProgrammingLogHeader) + '\n';
    // One write: a reader, or a crash, never sees half a row after whole ones.
    bytes += ProgrammingLogLine(row).toUtf8() + '\n';
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!written)
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    ::close(fd);
    return written;
}
