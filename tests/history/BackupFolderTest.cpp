/*
 * Checks the folder of automatic backups: what a backup is called, that it reads back as the saved
 * image, and that only the newest BackupFolder::Kept of them stay. Most tests save numbered images
 * at times they choose themselves, so names and order are known in advance, then compare the
 * returned paths with Backups(), which lists oldest first. The failure cases expect an error in
 * the result, an empty file name and an unchanged folder.
 */
#include "files/DataFile.h"
#include "history/BackupFolder.h"
#include "model/ModelCodes.h"
#include "model/ProgramState.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fixed time, so that the expected file names can be written out in full.
const QDateTime kNoon(QDate(2024, 5, 1), QTime(12, 0, 0));

// The number is split over two bytes, low byte first, so every n up to 65535 gives a different
// image: 300 is stored as 44 and 1.
MemoryImage ImageNumbered(int n)
{
    MemoryImage image = ProgramState().RadioImage;
    image[100] = static_cast<uint8_t>(n);
    image[101] = static_cast<uint8_t>(n >> 8);
    return image;
}

TEST(BackupFolder, ABackupIsADataFileNamedByDateTimeKindAndModel)
{
    QTemporaryDir dir;
    BackupFolder backups(dir.filePath(QStringLiteral("data/backups"))); // made when needed
    MemoryImage image = ImageNumbered(7);
    // The model bytes decide the last part of the name; model 4 gives UHF_400-470MHz.
    WriteModelBytes(image, 4);

    const BackupFolder::Result read = backups.Save(image, BackupFolder::Kind::Read, kNoon);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(QFileInfo(read.file).fileName(), QStringLiteral("2024-05-01_12-00-00_read_UHF_400-470MHz.dat"));
    const datafile::ReadResult back = datafile::ReadDataFile(read.file);
    ASSERT_EQ(back.status, datafile::ReadResult::Status::Ok);
    EXPECT_EQ(back.image, image);

    // The same second again: a second name, after the first.
    const BackupFolder::Result write = backups.Save(image, BackupFolder::Kind::Write, kNoon);
    const BackupFolder::Result again = backups.Save(image, BackupFolder::Kind::Write, kNoon);
    EXPECT_EQ(QFileInfo(write.file).fileName(),
              QStringLiteral("2024-05-01_12-00-00_write_UHF_400-470MHz.dat"));
    // The kind is part of the name, so the Read backup of the same second did not clash; only the
    // second Write needs the _2.
    EXPECT_EQ(QFileInfo(again.file).fileName(),
              QStringLiteral("2024-05-01_12-00-00_write_UHF_400-470MHz_2.dat"));
    EXPECT_EQ(backups.Backups().size(), 3);
    EXPECT_EQ(backups.Backups().last(), again.file);
}

TEST(BackupFolder, TheModelPartFollowsTheImagesModelByte)
{
    struct Case {
        int byte;
        const char *name;
    };
    // The whole byte counts, not just its low half: 0xF4 is a known model, 0x04 is not. 0xFF, as
    // in a blank image, is unknown too.
    const Case cases[] = {
        {0xF1, "VHF_136-150MHz"}, {0xF3, "VHF_216-223MHz"}, {0xF4, "UHF_400-470MHz"},
        {0xFA, "UHF_350-370MHz"}, {0xFF, "unknown-model"},  {0x04, "unknown-model"},
        {0xFD, "unknown-model"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.byte);
        MemoryImage image;
        // Everything but the model byte is blank, so the name can come from nowhere else.
        image.fill(0xFF);
        image[ModelByteOffset] = static_cast<uint8_t>(c.byte);
        EXPECT_EQ(BackupFolder::ModelName(image), QString::fromLatin1(c.name));
    }
}

TEST(BackupFolder, TheHundredAndFirstBackupRemovesTheOldest)
{
    QTemporaryDir dir;
    BackupFolder backups(dir.path());
    // A file of the user's own in the folder is never counted or removed.
    QFile own(dir.filePath(QStringLiteral("my channels.dat")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();

    QStringList made;
    // The start is 23:00 on 31 January, so n = 60 falls exactly on midnight of 1 February.
    for (int n = 1; n <= BackupFolder::Kept; ++n) {
        // Minutes apart, across midnight and a month's end, so the order is
        // the names' date and time and not their characters alone.
        const QDateTime when = QDateTime(QDate(2024, 1, 31), QTime(23, 0)).addSecs(60 * n);
        const BackupFolder::Result result = backups.Save(ImageNumbered(n), BackupFolder::Kind::Read, when);
        ASSERT_TRUE(result.ok()) << n;
        made.append(result.file);
    }
    // Reaching the limit removes nothing yet; the list is complete and in the order of saving.
    ASSERT_EQ(backups.Backups(), made);

    const BackupFolder::Result newest = backups.Save(ImageNumbered(101), BackupFolder::Kind::Write,
                                                     QDateTime(QDate(2024, 2, 2), QTime(0, 0)));
    ASSERT_TRUE(newest.ok());
    const QStringList kept = backups.Backups();
    EXPECT_EQ(kept.size(), BackupFolder::Kept);
    EXPECT_FALSE(QFile::exists(made.first()));
    // The second oldest is now first, so exactly one backup went.
    EXPECT_EQ(kept.first(), made.at(1));
    EXPECT_EQ(kept.last(), newest.file);
    EXPECT_TRUE(own.exists());
}

// A backup that cannot be written whole is no backup: nothing of it stays
// and the oldest one is not removed for it.
TEST(BackupFolder, ABackupOnAFullDiskFailsAndAllHundredBackupsRemain)
{
    FullDisk disk(1024); // a page for each of the hundred, and room to spare
    BackupFolder backups(disk.path());
    QStringList made;
    for (int n = 1; n <= BackupFolder::Kept; ++n) {
        const BackupFolder::Result result =
            backups.Save(ImageNumbered(n), BackupFolder::Kind::Read, kNoon.addSecs(n));
        ASSERT_TRUE(result.ok()) << n << result.error.toStdString();
        made.append(result.file);
    }
    disk.Fill();

    // Declared outside the block so that it outlives the limit, which holds only for the one Save.
    // The checks below run without it.
    BackupFolder::Result result;
    {
        const FullDisk::LimitHere limit(disk);
        result = backups.Save(ImageNumbered(101), BackupFolder::Kind::Write, kNoon.addDays(1));
    }
    EXPECT_EQ(result.error, disk.reason());
    EXPECT_TRUE(result.file.isEmpty());
    EXPECT_EQ(backups.Backups(), made);
    for (int n = 1; n <= BackupFolder::Kept; ++n) {
        // made counts from 0 and the images from 1. Each file is compared with its own image, so
        // an older backup that was damaged or swapped would show.
        const datafile::ReadResult back = datafile::ReadDataFile(made.at(n - 1));
        ASSERT_EQ(back.status, datafile::ReadResult::Status::Ok) << n;
        EXPECT_EQ(back.image, ImageNumbered(n)) << n;
    }
    // Hidden files are listed too, so a temporary file left under a dotted name would be counted.
    // The filler adds one file only where the disk is a tmpfs.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(),
              BackupFolder::Kept + (disk.onTmpfs() ? 1 : 0))
        << "nothing left beside them but the filler";
}

TEST(BackupFolder, AFolderThatCannotBeMadeIsReportedNotThrown)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("backups")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    BackupFolder backups(blocker.fileName());
    const BackupFolder::Result result = backups.Save(ImageNumbered(1), BackupFolder::Kind::Read, kNoon);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.file.isEmpty());
    // A folder that doesn't exist lists as empty; it is not an error.
    EXPECT_TRUE(backups.Backups().isEmpty());
}

} // namespace
