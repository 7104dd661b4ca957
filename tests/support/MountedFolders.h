#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Folders that refuse new files, for tests of what the program does then.
//
// ReadOnlyFolder: no file can be made in it, not even by root: a read-only
// tmpfs is mounted on it when the test runs as root (root ignores the
// permission bits), else its write permission is taken away.
// SmallFolder: a 16 KiB tmpfs (root only) that fill() runs full.
class MountedFolder {
public:
    MountedFolder(const MountedFolder &) = delete;
    MountedFolder &operator=(const MountedFolder &) = delete;
    ~MountedFolder()
    {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
        else if (chmodded_)
            ::chmod(path_.constData(), 0755);
    }
    // Empty when the folder is ready, else why not (the test then skips).
    const std::string &problem() const { return problem_; }

protected:
    MountedFolder(const QString &path, unsigned long flags) : path_(QFile::encodeName(path))
    {
        QDir().mkpath(path);
        if (::geteuid() == 0) {
            if (::mount("tmpfs", path_.constData(), "tmpfs", flags, "size=16k") == 0)
                mounted_ = true;
            else
                problem_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        } else if (flags & MS_RDONLY) {
            chmodded_ = ::chmod(path_.constData(), 0555) == 0;
            if (!chmodded_)
                problem_ = std::string("cannot take the write permission away: ") + std::strerror(errno);
        } else {
            problem_ = "a small filesystem needs root to mount it";
        }
    }
    QByteArray path_;

private:
    bool mounted_ = false;
    bool chmodded_ = false;
    std::string problem_;
};

class ReadOnlyFolder : public MountedFolder {
public:
    explicit ReadOnlyFolder(const QString &path) : MountedFolder(path, MS_RDONLY) { }
};

class SmallFolder : public MountedFolder {
public:
    explicit SmallFolder(const QString &path) : MountedFolder(path, 0) { }
    // Writes a filler file until the filesystem is full.
    void fill()
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) { }
        const QByteArray byte(1, 'x');
        while (filler.write(byte) == 1) { }
    }
    // Gives the space back.
    void empty() { QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return QDir(QFile::decodeName(path_)).filePath(QStringLiteral(".filler")); }
};
