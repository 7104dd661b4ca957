/*
 * Checks the files that keep unsaved changes for a later session, and the list of recent files. A
 * session acquires a numbered slot in the recovery folder and writes its image and file name
 * there; once it has ended, another session is offered them through HandleAbandoned. Two objects
 * on one folder stand for two sessions, and releasing or destroying one ends its session. Write
 * returns an empty string on success and the reason otherwise.
 */
#include "history/RecentFiles.h"
#include "history/RecoveryFolder.h"
#include "model/ProgramState.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The first byte marks the image, so the tests can tell which write a recovered one came from.
MemoryImage ImageWith(uint8_t byte)
{
    MemoryImage image = ProgramState().RadioImage;
    image[0] = byte;
    return image;
}

// Collects what is offered and gives the same answer each time: true takes the changes, which
// removes their files, and false leaves them for a later call.
QList<RecoveryFolder::Contents> Abandoned(RecoveryFolder &folder, bool take)
{
    QList<RecoveryFolder::Contents> seen;
    folder.HandleAbandoned([&](const RecoveryFolder::Contents &contents) {
        seen.append(contents);
        return take;
    });
    return seen;
}

TEST(RecoveryFolder, EachRunningSessionHasASlotOfItsOwn)
{
    QTemporaryDir dir;
    RecoveryFolder first(dir.filePath(QStringLiteral("recovery")));
    // Built on the path of the first, so both compete for the slots of one folder.
    RecoveryFolder second(first.path());
    ASSERT_TRUE(first.Acquire()) << first.error().toStdString();
    ASSERT_TRUE(second.Acquire());
    EXPECT_EQ(first.slot(), 1);
    EXPECT_EQ(second.slot(), 2);

    ASSERT_EQ(first.Write(ImageWith(1), QStringLiteral("/d/a.dat")), QString());
    ASSERT_EQ(second.Write(ImageWith(2), QStringLiteral("Untitled.dat")), QString());
    EXPECT_TRUE(first.Exists());
    // A running session's changes are nobody else's to offer.
    EXPECT_TRUE(Abandoned(second, true).isEmpty());
    EXPECT_TRUE(first.Exists());

    // Removes the files of its own slot only; the other session's changes stay.
    first.Remove();
    EXPECT_FALSE(first.Exists());
    EXPECT_TRUE(second.Exists());
}

// Changes that cannot be written leave the last ones written whole.
TEST(RecoveryFolder, ARecoveryFileOnAFullDiskKeepsTheChangesWrittenBefore)
{
    FullDisk disk;
    RecoveryFolder folder(disk.path());
    ASSERT_TRUE(folder.Acquire()) << folder.error().toStdString();
    ASSERT_EQ(folder.Write(ImageWith(1), QStringLiteral("/d/a.dat")), QString());
    disk.Fill();
    QString error;
    {
        // The limit covers just the failing write; the block ends before the lock is released and
        // the folder read again.
        const FullDisk::LimitHere limit(disk);
        error = folder.Write(ImageWith(2), QStringLiteral("/d/b.dat"));
    }
    EXPECT_EQ(error, disk.reason());
    // Changes are offered only once their session has ended, so the slot has to be given up before
    // the next folder looks.
    folder.Release();
    disk.Free(); // the next session's lock needs room

    RecoveryFolder later(disk.path());
    const QList<RecoveryFolder::Contents> offered = Abandoned(later, false);
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0].image, ImageWith(1));
    EXPECT_EQ(offered[0].fileName, QStringLiteral("/d/a.dat"));
    // Both files of the slot are still the old pair, and no lock or half-written file lies beside
    // them, hidden ones included.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"recovery-1.dat", "recovery-1.name"}));
}

TEST(RecoveryFolder, AnEndedSessionsChangesAreOfferedUntilTaken)
{
    QTemporaryDir dir;
    {
        RecoveryFolder ended(dir.path());
        ASSERT_TRUE(ended.Acquire());
        ASSERT_EQ(ended.Write(ImageWith(9), QStringLiteral("/d/ünï.dat")), QString());
        ended.Write(ImageWith(10), QStringLiteral("/d/ünï.dat")); // replaced whole
    }                                                             // the lock goes, the files stay

    RecoveryFolder next(dir.path());
    ASSERT_TRUE(next.Acquire());
    // The slot's lock is free, but taking it would put the unsaved changes at risk, so the next
    // number is used.
    EXPECT_EQ(next.slot(), 2); // slot 1 still holds changes
    QList<RecoveryFolder::Contents> seen = Abandoned(next, false);
    ASSERT_EQ(seen.size(), 1);
    // Only the second write is offered: one slot holds one set of changes.
    EXPECT_EQ(seen.first().image, ImageWith(10));
    EXPECT_EQ(seen.first().fileName, QStringLiteral("/d/ünï.dat"));

    seen = Abandoned(next, true); // still there after a refusal to take it
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(Abandoned(next, true).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("recovery-1.dat"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("recovery-1.name"))));
}

TEST(RecoveryFolder, AFileThatIsNoDataFileIsDroppedUnseen)
{
    QTemporaryDir dir;
    // Named like the data file of slot 3, so only its content shows that it is nothing to recover.
    QFile junk(dir.filePath(QStringLiteral("recovery-3.dat")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a data file");
    junk.close();
    RecoveryFolder folder(dir.path());
    ASSERT_TRUE(folder.Acquire());
    // The callback would have refused to take it, yet the file goes: it is removed without being
    // offered.
    EXPECT_TRUE(Abandoned(folder, false).isEmpty());
    EXPECT_FALSE(junk.exists());
}

TEST(RecoveryFolder, WithoutASlotWritingFailsWithAReason)
{
    QTemporaryDir dir;
    // A plain file stands at the folder's path, so no slot can be made there.
    QFile blocker(dir.filePath(QStringLiteral("recovery")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RecoveryFolder folder(blocker.fileName());
    EXPECT_FALSE(folder.Acquire());
    EXPECT_FALSE(folder.error().isEmpty());
    EXPECT_FALSE(folder.Write(ImageWith(1), {}).isEmpty());
}

TEST(RecentFiles, NewestFirstEachOnceAtMostEight)
{
    RecentFiles recent;
    // Ten files are added but only eight kept, so the list is now 10 down to 3.
    for (int i = 1; i <= 10; ++i)
        recent.Add(QStringLiteral("/d/%1.dat").arg(i));
    // A file already in the list moves to the front instead of appearing twice: 5, 10, 9, 8, 7, 6,
    // 4, 3. The next line then puts 9 before the 5.
    recent.Add(QStringLiteral("/d/5.dat"));
    recent.Add(QStringLiteral("/d/../d/9.dat")); // the same file as /d/9.dat
    EXPECT_EQ(recent.files(),
              (QStringList{"/d/9.dat", "/d/5.dat", "/d/10.dat", "/d/8.dat", "/d/7.dat", "/d/6.dat",
                           "/d/4.dat", "/d/3.dat"}));
    recent.Remove(QStringLiteral("/d/10.dat"));
    EXPECT_EQ(recent.files().size(), 7);
    EXPECT_FALSE(recent.files().contains(QStringLiteral("/d/10.dat")));

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("s.ini"));
    {
        // The block destroys this object, and with that its values are written to the file, before
        // the list is loaded again below.
        QSettings settings(ini, QSettings::IniFormat);
        recent.Store(settings);
    }
    RecentFiles loaded;
    QSettings settings(ini, QSettings::IniFormat);
    loaded.Load(settings);
    EXPECT_EQ(loaded.files(), recent.files());
}

} // namespace
