#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// A folder on a disk that runs full, for the tests of what a failed write
// leaves behind.
//
// Where this process may mount file systems (root, as in CI), it is a small
// tmpfs of its own: the test puts its files there, then Fill() writes a
// filler file until the file system is full, and every later write there
// fails with ENOSPC ("No space left on device").
//
// Elsewhere (or with ZQP3_TEST_FULL_DISK=limit, to try this way) it is an
// ordinary folder, and the writes are made to fail by a file-size limit of
// 0 bytes (RLIMIT_FSIZE, with SIGXFSZ ignored): in a child process started
// with LimitChild, or in this process for as long as a LimitHere lives.
// Writes then fail with EFBIG ("File too large"). Only writes to regular
// files are limited: pipes, terminals and devices are not.
//
// Either way Fill() comes after the files the test puts there, and the
// failing writes inside LimitHere or a child set up with LimitChild.
class FullDisk {
public:
    explicit FullDisk(int kibibytes = 64)
    {
        const bool forced = qgetenv("ZQP3_TEST_FULL_DISK") == "limit";
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0755";
        mounted_ = !forced
            && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData())
                == 0;
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool onTmpfs() const { return mounted_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return dir_.filePath(name); }
    // The system's words for the failure.
    QString reason() const { return QString::fromLocal8Bit(std::strerror(mounted_ ? ENOSPC : EFBIG)); }

    // On tmpfs: fills the file system to the last byte.
    void Fill()
    {
        if (!mounted_)
            return;
        const int fd = ::open(QFile::encodeName(dir_.filePath(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) { }
        while (::write(fd, block.constData(), 1) > 0) { }
        const int error = errno;
        ::close(fd);
        ASSERT_EQ(error, ENOSPC) << std::strerror(error);
    }

    // Space is back: the filler goes.
    void Free() { QFile::remove(dir_.filePath(QStringLiteral(".filler"))); }

    // With the size limit: the child's writes to files fail past `bytes`
    // (a serial port's lock file, a few dozen bytes, needs some).
    void LimitChild(QProcess &process, rlim_t bytes = 0) const
    {
        if (mounted_)
            return;
        process.setChildProcessModifier([bytes] {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = bytes;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }

    // With the size limit: this process's writes to files fail while it
    // lives. Nothing else of the test should write a file meanwhile.
    class LimitHere {
    public:
        explicit LimitHere(const FullDisk &disk) : active_(!disk.mounted_)
        {
            if (!active_)
                return;
            oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &old_);
            rlimit limit = old_;
            limit.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~LimitHere()
        {
            if (!active_)
                return;
            ::setrlimit(RLIMIT_FSIZE, &old_);
            ::signal(SIGXFSZ, oldHandler_);
        }
        LimitHere(const LimitHere &) = delete;
        LimitHere &operator=(const LimitHere &) = delete;

    private:
        bool active_;
        rlimit old_{};
        sighandler_t oldHandler_ = SIG_DFL;
    };

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};
