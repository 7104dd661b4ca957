// New files that never replace one already there.
#include "files/NewFile.h"
#include "support/MountedFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {
// A file that cannot be opened gives the same empty result as an empty one, so the contents
// compared below are not empty.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(NewFile, ATakenNameGetsANumberAndTheFileThereIsKept)
{
    QTemporaryDir dir;
    EXPECT_EQ(CheckCanCreateIn(dir.path()), "");
    QStringList paths;
    for (const QByteArray &bytes : {QByteArray("first"), QByteArray("second"), QByteArray("third")}) {
        QString path;
        // The same name is asked for three times. The plain name counts as the first, so numbering
        // begins at "-2".
        ASSERT_EQ(WriteNewFile(dir.path(), "dev-pts-0-20261218-010000", ".dat", bytes, &path), "");
        EXPECT_EQ(FileBytes(path), bytes);
        paths << QFileInfo(path).fileName();
    }
    EXPECT_EQ(paths,
              (QStringList{"dev-pts-0-20261218-010000.dat", "dev-pts-0-20261218-010000-2.dat",
                           "dev-pts-0-20261218-010000-3.dat"}));
    // Read again after the later writes, to show that they left the first file alone.
    EXPECT_EQ(FileBytes(dir.filePath(paths[0])), "first");
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // nothing else left
}

TEST(NewFile, AFolderThatTakesNoFilesSaysWhyAndIsLeftEmpty)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("read-only");
    ReadOnlyFolder readOnly(folder);
    if (!readOnly.problem().empty())
        GTEST_SKIP() << readOnly.problem();
    // Permission bits do not hold root back, so for root the refusal has to come from a read-only
    // file system.
    const QString reason = ::geteuid() == 0 ? "Read-only file system" : "Permission denied";
    EXPECT_EQ(CheckCanCreateIn(folder), folder + ": " + reason);
    QString path;
    EXPECT_EQ(WriteNewFile(folder, "radio", ".dat", "bytes", &path),
              QDir(folder).filePath("radio.dat") + ": " + reason);
    // A failed write leaves the caller's path unset.
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
