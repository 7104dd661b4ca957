// The one way files are written: a write that fails anywhere says why,
// leaves the old file as it was and no temporary file beside it.
#include "files/AtomicWrite.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Every size a file of the programs has, and more than a write takes at once
// on some systems; the old file is replaced whole, its permissions kept.
TEST(AtomicWrite, ReplacesTheWholeFileAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.dat");
    WriteAll(path, QByteArray(100000, 'x'));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(4096), qsizetype(3 << 20)}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 + size);
        ASSERT_EQ(WriteFileAtomically(path, bytes), QString());
        EXPECT_EQ(ReadAll(path), bytes);
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u);
        EXPECT_EQ(Entries(dir.path()), QStringList{"a.dat"});
    }
}

// A link stays a link; the file it points to is replaced.
TEST(AtomicWrite, ALinkKeepsPointingAtTheFileItNames)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("file.dat");
    const QString link = dir.filePath("link.dat");
    WriteAll(file, "old");
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_EQ(WriteFileAtomically(link, "new"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(file), "new");
}

// Each failure the system can give: the disk that runs full while the file
// is written (a full file system, or a file-size limit where none can be
// mounted), a device that takes nothing (/dev/full), a folder that does not
// exist, a target that is a folder.
TEST(AtomicWrite, AFailedWriteSaysWhyAndLeavesTheOldFileAndNoTemporaryFile)
{
    FullDisk disk;
    const QByteArray old("the old file, whole");
    const QString onFullDisk = disk.filePath("radio.dat");
    WriteAll(onFullDisk, old);
    disk.Fill();

    QTemporaryDir dir;
    const QString folderTarget = dir.filePath("folder.dat");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.dat"));

    struct Case {
        const char *name;
        QString path;
        QString reason;
        QString folder; // checked for leftovers
    };
    const Case cases[] = {
        {"full disk", onFullDisk, disk.reason(), disk.path()},
        {"full device", "/dev/full", "No space left on device", {}},
        {"missing folder", dir.filePath("missing/a.dat"), "No such file or directory", dir.path()},
        {"target is a folder", folderTarget, "Filename refers to a directory", dir.path()},
    };
    // Big enough to need several writes of a page each.
    const QByteArray bytes(64 * 1024 + 7, 'n');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        {
            const FullDisk::LimitHere limit(disk);
            error = WriteFileAtomically(c.path, bytes);
        }
        EXPECT_EQ(error, c.reason);
    }
    EXPECT_EQ(ReadAll(onFullDisk), old);
    QStringList left = Entries(disk.path());
    left.removeAll(".filler");
    EXPECT_EQ(left, QStringList{"radio.dat"});
    EXPECT_EQ(Entries(dir.path()), QStringList{"folder.dat"});
}

TEST(AtomicWrite, WritesToADescriptorAreCheckedToTheLastByte)
{
    QFile full("/dev/full");
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    EXPECT_EQ(WriteAllToDescriptor(full.handle(), "x"), "No space left on device");
    EXPECT_EQ(WriteAllToDescriptor(-1, "x"), "Bad file descriptor");

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_EQ(WriteAllToDescriptor(ends[1], "through"), QString());
    char back[8] = {};
    EXPECT_EQ(::read(ends[0], back, sizeof back), 7);
    EXPECT_STREQ(back, "through");
    ::close(ends[0]);
    ::close(ends[1]);
}
