#include "fleet/ProgrammingLog.h"

#include "channellist/CsvText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString Mhz(int units) { return QString::number(units / 10.0, 'f', 1); }

QString BandText(RadioBand band) { return QStringLiteral("%1-%2 MHz").arg(Mhz(band.low), Mhz(band.high)); }

QString ChannelNumbers(const QList<int> &channels)
{
    QStringList numbers;
    for (const int channel : channels)
        numbers << QString::number(channel);
    return numbers.join(QLatin1Char(' '));
}

// A spreadsheet runs a cell that begins with one of these as a formula.
QString DefusedField(const QString &text)
{
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && kFormulaStarts.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

// Closes the descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) { }
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The first line of the log (without its line end), at most a few hundred bytes.
QByteArray FirstLine(int fd)
{
    char buffer[512];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return {};
    const QByteArray start(buffer, n);
    const qsizetype end = start.indexOf('\n');
    return end < 0 ? start : start.left(end);
}

bool EndsWithLineEnd(int fd, off_t size)
{
    char last = '\n';
    return size == 0 || (::pread(fd, &last, 1, size - 1) == 1 && last == '\n');
}

// Moves a log with another header out of the way, to a name not yet taken.
bool RenameAside(const QString &path, QString *error)
{
    const QFileInfo info(path);
    const QString stem = QString::fromLatin1(ProgrammingLogAsideName)
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    for (int n = 1; n < 1000; ++n) {
        QString name = stem;
        if (n > 1)
            name.insert(name.size() - 4, QStringLiteral("-%1").arg(n));
        const QByteArray target = QFile::encodeName(info.dir().filePath(name));
        // A hard link never replaces a file that is there already.
        if (::link(QFile::encodeName(path).constData(), target.constData()) == 0) {
            ::unlink(QFile::encodeName(path).constData());
            return true;
        }
        if (errno != EEXIST) {
            *error = QStringLiteral("%1: %2").arg(path, SystemReason(errno));
            return false;
        }
    }
    *error = QStringLiteral("%1: no free name to move it aside").arg(path);
    return false;
}

// Opens the log for appending and locks it, so rows of programs writing at
// the same time never mix. The lock is on the file the path names now.
int OpenLockedLog(const QString &path, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            *error = QStringLiteral("%1: %2").arg(path, SystemReason(errno));
            return -1;
        }
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) { }
        struct stat opened { };
        struct stat named { };
        if (::fstat(fd, &opened) == 0 && ::stat(name.constData(), &named) == 0
            && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
            return fd;
        ::close(fd); // another program moved it aside meanwhile
    }
    *error = QStringLiteral("%1: the file keeps being replaced").arg(path);
    return -1;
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

void NoteImageSent(ProgrammingLogRow &row, bool framesSent, const MemoryImage &imageSent,
                   const QList<OutOfBandChannel> &changed)
{
    row.leftOut.clear();
    row.madeSimplex.clear();
    row.imageSentSha256.clear();
    if (!framesSent)
        return;
    row.imageSentSha256 = QCryptographicHash::hash(imageSent.toByteArray(), QCryptographicHash::Sha256);
    for (const OutOfBandChannel &channel : changed)
        (channel.effect == OutOfBandChannel::Effect::LeftOut ? row.leftOut : row.madeSimplex)
            << channel.channel;
}

QString ProgrammingLogPath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QString::fromLatin1(ProgrammingLogFileName));
}

QString LogResultWritten(bool verified)
{
    return verified ? QStringLiteral("written, verified") : QStringLiteral("written");
}

QString LogResultFailed(const QString &reason) { return QStringLiteral("failed: ") + reason; }

QString LogResultChecked(int differences)
{
    return differences == 0 ? QStringLiteral("checked: same")
                            : QStringLiteral("checked: differs (%1)").arg(differences);
}

QString LogRadioId(const QByteArray &handshakeReply)
{
    return QString::fromLatin1(handshakeReply.left(14).toHex());
}

QString LogBand(const QByteArray &handshakeReply, RadioBand band)
{
    return handshakeReply.size() >= 18 ? BandText(band) : QString();
}

QString LogFailureReason(const CloneSession &session, CloneSession::Failure failure)
{
    const QString step = DescribeCloneStep(session.direction(), session.Step(), 0);
    switch (failure) {
    case CloneSession::Failure::NoAnswer: return QStringLiteral("no answer to ") + step;
    case CloneSession::Failure::IncompleteAnswer: return QStringLiteral("incomplete answer to ") + step;
    case CloneSession::Failure::WrongAnswer: return QStringLiteral("wrong answer to ") + step;
    case CloneSession::Failure::PortError: return QStringLiteral("serial port error");
    case CloneSession::Failure::UnusableBand:
        return QStringLiteral("unusable band %1").arg(BandText(session.radioBand()));
    case CloneSession::Failure::OutOfBand: {
        const qsizetype count = session.outOfBandChannels().size();
        return QStringLiteral("%1 %2 outside the radio's band %3")
            .arg(count)
            .arg(count == 1 ? QStringLiteral("channel") : QStringLiteral("channels"),
                 BandText(session.radioBand()));
    }
    }
    return QStringLiteral("failure");
}

QString LogVerifyReason(int differingBytes)
{
    return differingBytes == 1 ? QStringLiteral("verify found 1 byte that differs")
                               : QStringLiteral("verify found %1 bytes that differ").arg(differingBytes);
}

QString ProgrammingLogLine(const ProgrammingLogRow &row)
{
    const QStringList fields{row.time.toOffsetFromUtc(row.time.offsetFromUtc()).toString(Qt::ISODate),
                             row.device,
                             row.byIdName,
                             QString::fromLatin1(row.radioId.toHex()),
                             row.bandKnown ? BandText(row.band) : QString(),
                             row.dataFile,
                             QString::fromLatin1(row.dataFileSha256.toHex()),
                             row.result,
                             row.verified ? QStringLiteral("yes") : QStringLiteral("no"),
                             ChannelNumbers(row.leftOut),
                             ChannelNumbers(row.madeSimplex),
                             QString::fromLatin1(row.imageSentSha256.toHex())};
    QStringList defused;
    for (const QString &field : fields)
        defused << DefusedField(field);
    return CsvRecord(defused);
}

bool AppendProgrammingLogRow(const QString &path, const ProgrammingLogRow &row, QString *error)
{
    // A folder that cannot be made shows in the open's own reason.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = OpenLockedLog(path, error);
    if (fd < 0)
        return false;
    Descriptor log(fd);
    struct stat info { };
    if (::fstat(fd, &info) != 0) {
        *error = QStringLiteral("%1: %2").arg(path, SystemReason(errno));
        return false;
    }
    const QByteArray header(ProgrammingLogHeader);
    if (info.st_size > 0 && FirstLine(fd) != header) {
        // Rows of another layout stay whole in a file of their own.
        // The lock held here is on the file moved aside: the path now names
        // a new log, begun with the header.
        return RenameAside(path, error) && AppendProgrammingLogRow(path, row, error);
    }
    QByteArray bytes;
    if (info.st_size == 0)
        bytes = header + '\n';
    else if (!EndsWithLineEnd(fd, info.st_size))
        bytes = "\n"; // a row cut short before this program cut them back
    bytes += ProgrammingLogLine(row).toUtf8() + '\n';

    // The row goes to the system in one write; should it take only part,
    // the rest follows, and if that fails the file is cut back to where it
    // ended, so no reader ever finds half a row there.
    qsizetype done = 0;
    int failure = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    if (failure != 0) {
        if (done > 0 && ::ftruncate(fd, info.st_size) == 0)
            ::fsync(fd);
        *error = QStringLiteral("%1: %2").arg(path, SystemReason(failure));
        return false;
    }
    return true;
}
