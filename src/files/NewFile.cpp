/*
 * Creates files that never take the place of an existing one, and probes whether a folder allows
 * new files. Exclusive creation claims a name with an empty file, and WriteFileAtomically then
 * renames the complete content over that claim. Programs writing to the folder at the same time
 * through this code therefore end up with different names.
 */
#include "files/NewFile.h"

#include "files/AtomicWrite.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// How many names are tried before giving up: far more than radios on one machine.
constexpr int kMaxNumber = 10000;

} // namespace

QString CheckCanCreateIn(const QString &folder)
{
    // mkstemp overwrites the six X in this buffer with the characters it chose, so the buffer must
    // be writable and afterwards holds the name that unlink needs.
    QByteArray pattern = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".zqp3-check-XXXXXX")));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return QStringLiteral("%1: %2").arg(folder, SystemReason(errno));
    ::close(fd);
    ::unlink(pattern.constData());
    return {};
}

QString WriteNewFile(const QString &folder, const QString &stem, const QString &suffix,
                     const QByteArray &bytes, QString *path)
{
    const QDir dir(folder);
    for (int number = 1; number <= kMaxNumber; ++number) {
        // Stem radio and suffix .dat try radio.dat, then radio-2.dat, and so on up to
        // radio-10000.dat.
        const QString name =
            number == 1 ? stem + suffix : QStringLiteral("%1-%2%3").arg(stem).arg(number).arg(suffix);
        const QString candidate = dir.filePath(name);
        const QByteArray encoded = QFile::encodeName(candidate);
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a taken name is worth another try; a missing folder, for one, would fail for
            // every number.
            if (errno == EEXIST)
                continue;
            return QStringLiteral("%1: %2").arg(candidate, SystemReason(errno));
        }
        ::close(fd);
        // The empty file holds the name; the bytes replace it only once whole.
        const QString error = WriteFileAtomically(candidate, bytes);
        if (!error.isEmpty()) {
            ::unlink(encoded.constData());
            return QStringLiteral("%1: %2").arg(candidate, error);
        }
        *path = candidate;
        return {};
    }
    return QStringLiteral("%1: no free name for %2%3").arg(folder, stem, suffix);
}
