#include "files/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError(int error) { return qt_error_string(error); }

// Opens a new file of a name no other file has, beside target. Returns the
// descriptor, or -1 with errno set.
int CreateTemporary(const QString &target, QString *temporary)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary =
            info.dir().filePath(QStringLiteral(".%1.%2")
                                    .arg(info.fileName())
                                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        const int fd =
            ::open(QFile::encodeName(*temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A device or pipe: written where it is, as nothing can take its place.
QString WriteInPlace(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return SystemError(errno);
    QString error = WriteAllToDescriptor(fd, bytes);
    if (::close(fd) != 0 && error.isEmpty())
        error = SystemError(errno);
    return error;
}

// The rename is on the disk only once the folder is: without this a crash
// soon after could bring back the old file, or no file at all. A folder that
// cannot be synced (some file systems refuse it) has its file all the same.
void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString WriteAllToDescriptor(int fd, const QByteArray &bytes)
{
    const char *next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return SystemError(errno);
        }
        if (written == 0)
            return SystemError(ENOSPC); // a file that takes nothing more is full
        next += written;
        left -= written;
    }
    return {};
}

QString WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    QString target = path;
    const QFileInfo link(path);
    if (link.isSymLink())
        target = link.symLinkTarget(); // the link stays, its file is replaced

    struct stat existing { };
    const bool exists = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode))
            return QStringLiteral("Filename refers to a directory");
        if (!S_ISREG(existing.st_mode))
            return WriteInPlace(target, bytes);
        // As everywhere else: a file made read-only is not replaced.
        if (::access(QFile::encodeName(target).constData(), W_OK) != 0)
            return QStringLiteral("Existing file %1 is not writable").arg(QDir::toNativeSeparators(target));
    }

    QString temporary;
    const int fd = CreateTemporary(target, &temporary);
    if (fd < 0)
        return SystemError(errno);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const auto fail = [&](int error) {
        ::unlink(temporaryName.constData());
        return SystemError(error);
    };

    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    const QString writeError = WriteAllToDescriptor(fd, bytes);
    if (!writeError.isEmpty()) {
        ::close(fd);
        ::unlink(temporaryName.constData());
        return writeError;
    }
    // Some file systems report a full disk or a lost device only here.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(temporaryName.constData(), QFile::encodeName(target).constData()) != 0)
        return fail(errno);
    SyncFolder(QFileInfo(target).absolutePath());
    return {};
}
