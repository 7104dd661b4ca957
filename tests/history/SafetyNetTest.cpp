/*
 * Runs the safety net through whole program sessions and checks undo, the recovery file, backups
 * and the recent-file list from outside. A session joins a program state, a scripted user
 * interface and a net; a test changes the image directly, calls the net as the program would, then
 * looks at the image, the files on disk and what the interface recorded. Sessions of one test
 * share the fixture's data folder, so starting another one stands for the next run of the program.
 */
#include "files/DataFile.h"
#include "history/SafetyNet.h"
#include "history/SafetyNetUi.h"
#include "model/ProgramState.h"
#include "support/TestSettings.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

// The windows' side, scripted: answers to the questions, and what was shown.
class ScriptedUi : public SafetyNetUi {
public:
    void ReloadImage() override { ++reloads; }
    void SafetyStateChanged() override { ++changes; }
    void Tell(const QString &text) override { told.append(text); }
    // Takes the scripted answers from the front, one for each question. With none left it fails
    // the test but still returns false, so the call under test can finish; leaving answers empty
    // thus checks that nothing is asked.
    bool AskYesNo(const QString &text) override
    {
        asked.append(text);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }

    int reloads = 0;
    int changes = 0;
    QStringList told;
    QStringList asked;
    std::deque<bool> answers;
};

// One run of the program: a state, its windows' side and its safety net,
// started on the default image, all on one data folder.
struct Session {
    explicit Session(const QString &dataFolder) : net(state, ui, dataFolder) { net.Start(); }
    ProgramState state;
    ScriptedUi ui;
    // Declared last because members are built in declaration order: state and ui must exist before
    // net is given them, and they are destroyed after it.
    SafetyNet net;
};

class SafetyNetTest : public ::testing::Test {
protected:
    std::unique_ptr<Session> Start() { return std::make_unique<Session>(data_.path()); }

    // An edit that reached the image, recorded as a step.
    static void Edit(Session &s, int channel, uint8_t value)
    {
        s.state.RadioImage[ProgramState::ChannelRecordOffset(channel)] = value;
        s.net.RecordStep({TextId::HistoryEditChannel, QString::number(channel)});
    }

    // Gives nullopt when the recovery file does not read back as Ok. An empty optional equals no
    // image, so EXPECT_EQ against an image also proves that the file is there, while ASSERT_NE
    // alone does not.
    static std::optional<MemoryImage> Recovered(const Session &s)
    {
        const datafile::ReadResult read = datafile::ReadDataFile(s.net.RecoveryFile());
        if (read.status != datafile::ReadResult::Status::Ok)
            return std::nullopt;
        return read.image;
    }

    TestSettings settings_;
    QTemporaryDir data_;
};

// Two recorded edits are taken back newest first: after one Undo channel 2 is 0xFF again and
// channel 1 still holds 0x11. After the second the image equals the one at the start, so
// IsModified turns false without a save.
TEST_F(SafetyNetTest, UndoPutsTheImageBackAndIsModifiedFollowsIt)
{
    auto s = Start();
    Edit(*s, 1, 0x11);
    Edit(*s, 2, 0x22);
    EXPECT_TRUE(s->state.IsModified());
    EXPECT_EQ(s->net.UndoStep()->Text(0), QStringLiteral("Edit channel 2"));

    ASSERT_TRUE(s->net.Undo());
    EXPECT_EQ(s->state.RadioImage[ProgramState::ChannelRecordOffset(2)], 0xFF);
    EXPECT_EQ(s->state.RadioImage[ProgramState::ChannelRecordOffset(1)], 0x11);
    ASSERT_TRUE(s->net.Undo());
    EXPECT_FALSE(s->state.IsModified());
    EXPECT_FALSE(s->net.Undo());
    // The third Undo had nothing to take back and did not reload, so three calls give two reloads;
    // the two Redo calls below make it four.
    EXPECT_EQ(s->ui.reloads, 2);

    ASSERT_TRUE(s->net.Redo());
    ASSERT_TRUE(s->net.Redo());
    EXPECT_EQ(s->state.RadioImage[ProgramState::ChannelRecordOffset(2)], 0x22);
    EXPECT_EQ(s->ui.reloads, 4);
}

// A change that reached the image without a step is never thrown away by
// Undo: it becomes a step of its own, undone first.
TEST_F(SafetyNetTest, AnUnrecordedChangeIsUndoneOnItsOwnFirst)
{
    auto s = Start();
    Edit(*s, 1, 0x11);
    s->state.RadioImage[4000] = 0x5A; // e.g. a store of the whole grid
    // Only the loose byte at offset 4000 (address 0xAFA0, outside the channel records) goes back;
    // channel 1 would need a second Undo.
    ASSERT_TRUE(s->net.Undo());
    EXPECT_EQ(s->state.RadioImage[4000], 0xFF);
    EXPECT_EQ(s->state.RadioImage[ProgramState::ChannelRecordOffset(1)], 0x11);
    ASSERT_TRUE(s->net.Redo());
    EXPECT_EQ(s->state.RadioImage[4000], 0x5A);
}

TEST_F(SafetyNetTest, TheRecoveryFileHoldsExactlyTheUnsavedChanges)
{
    auto s = Start();
    EXPECT_FALSE(QFile::exists(s->net.RecoveryFile()));
    Edit(*s, 3, 0x33);
    ASSERT_EQ(Recovered(*s), s->state.RadioImage); // on every step

    // A change without a step reaches it with the timer's work.
    s->state.RadioImage[1000] = 0x01;
    // Writing straight into the image tells the net nothing, so the file still holds the last
    // step. This proves that the update below has something to do.
    ASSERT_NE(Recovered(*s), s->state.RadioImage);
    s->net.KeepRecoveryUpToDate();
    EXPECT_EQ(Recovered(*s), s->state.RadioImage);

    // Back to the image as saved: nothing to recover.
    s->state.RadioImage[1000] = 0xFF;
    // The loose byte was reset by hand, so channel 3's edit is the only difference left and one
    // Undo reaches the start image.
    s->net.Undo();
    EXPECT_FALSE(s->net.HasUnsavedChanges());
    EXPECT_FALSE(QFile::exists(s->net.RecoveryFile()));

    s->net.Redo();
    EXPECT_TRUE(QFile::exists(s->net.RecoveryFile()));
    s->net.FileWritten(data_.filePath(QStringLiteral("saved.dat"))); // a save
    EXPECT_FALSE(QFile::exists(s->net.RecoveryFile()));

    Edit(*s, 4, 0x44);
    EXPECT_TRUE(QFile::exists(s->net.RecoveryFile()));
    s->state.BuildDefaultImage(); // New
    // The step is recorded last, after the image was rebuilt and ImageCleared was called. A step
    // then exists, yet no recovery file is left: the file depends on unsaved changes, not on
    // steps.
    s->net.ImageCleared();
    s->net.RecordStep({TextId::HistoryNew, {}});
    EXPECT_FALSE(QFile::exists(s->net.RecoveryFile()));
    EXPECT_TRUE(s->ui.told.isEmpty());
}

TEST_F(SafetyNetTest, ANextStartOffersUnsavedChangesBackWithTheirFileName)
{
    MemoryImage edited;
    {
        auto s = Start();
        s->state.CurrentFileName = QStringLiteral("/radios/fleet.dat");
        Edit(*s, 5, 0x55);
        edited = s->state.RadioImage;
        s->net.Exit(); // an exit with unsaved changes keeps them
    }
    auto next = Start();
    next->ui.answers = {true};
    next->net.OfferRecovery();
    ASSERT_EQ(next->ui.asked.size(), 1);
    EXPECT_EQ(next->ui.asked.first(),
              LoadText(0, TextId::OfferRecovery).arg(QStringLiteral("/radios/fleet.dat")));
    EXPECT_EQ(next->state.RadioImage, edited);
    EXPECT_EQ(next->state.CurrentFileName, QStringLiteral("/radios/fleet.dat"));
    EXPECT_TRUE(next->state.IsModified());
    EXPECT_EQ(next->net.UndoStep()->textId, TextId::HistoryRecover);
    // The changes now live in this session's recovery file, and only there.
    EXPECT_EQ(Recovered(*next), edited);
    // No answer is left in the script, so a second question would fail the test.
    next->net.OfferRecovery();
    EXPECT_EQ(next->ui.asked.size(), 1);
    // The earlier session's file must not stay beside this one, or a later start would offer the
    // same changes again.
    EXPECT_EQ(QDir(QDir(data_.path()).filePath(QStringLiteral("recovery"))).entryList({"*.dat"}).size(), 1);

    // Undoing the recovery gives the start back.
    next->net.Undo();
    EXPECT_EQ(next->state.RadioImage, ProgramState().RadioImage);
    EXPECT_EQ(next->state.CurrentFileName, UntitledFileName());
}

// Answering no leaves the default image alone and keeps the refused changes as one backup, so a
// third start has no question to ask.
TEST_F(SafetyNetTest, ChangesNotRestoredGoToTheBackups)
{
    MemoryImage edited;
    {
        auto s = Start();
        Edit(*s, 6, 0x66);
        edited = s->state.RadioImage;
        s->net.Exit();
    }
    auto next = Start();
    next->ui.answers = {false};
    next->net.OfferRecovery();
    EXPECT_EQ(next->ui.asked.size(), 1);
    EXPECT_EQ(next->state.RadioImage, ProgramState().RadioImage);
    const QStringList backups =
        QDir(next->net.BackupsFolder()).entryList({QStringLiteral("*_recovery_*.dat")}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(datafile::ReadDataFile(QDir(next->net.BackupsFolder()).filePath(backups.first())).image,
              edited);

    auto third = Start();
    third->net.OfferRecovery(); // nothing left to offer
    EXPECT_TRUE(third->ui.asked.isEmpty());
}

TEST_F(SafetyNetTest, AnExitWithoutUnsavedChangesLeavesNothingToOffer)
{
    {
        auto s = Start();
        Edit(*s, 7, 0x77);
        s->net.FileWritten(data_.filePath(QStringLiteral("x.dat")));
        s->net.Exit();
    }
    auto next = Start();
    next->net.OfferRecovery();
    EXPECT_TRUE(next->ui.asked.isEmpty());
}

TEST_F(SafetyNetTest, AFailingBackupIsToldOnceAndStopsNothing)
{
    // A plain file takes the name of the backups folder, so the folder cannot be created and the
    // backups fail.
    QFile blocker(QDir(data_.path()).filePath(QStringLiteral("backups")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    auto s = Start();
    s->net.ReadCompleted();
    s->net.BeforeWrite();
    s->net.ReadCompleted();
    // Three backups were tried, but the user is told once.
    ASSERT_EQ(s->ui.told.size(), 1);
    EXPECT_TRUE(s->ui.told.first().startsWith(QStringLiteral("The automatic backup could not be saved in ")));
    EXPECT_TRUE(s->ui.told.first().contains(QDir::toNativeSeparators(blocker.fileName())));
}

TEST_F(SafetyNetTest, BackupsOfAReadAndOfAWriteHoldTheImage)
{
    auto s = Start();
    Edit(*s, 8, 0x12);
    s->net.BeforeWrite();
    s->net.ReadCompleted();
    const QDir folder(s->net.BackupsFolder());
    const QStringList written = folder.entryList({QStringLiteral("*_write_*.dat")});
    const QStringList read = folder.entryList({QStringLiteral("*_read_*.dat")});
    ASSERT_EQ(written.size(), 1);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(datafile::ReadDataFile(folder.filePath(written.first())).image, s->state.RadioImage);
    EXPECT_EQ(datafile::ReadDataFile(folder.filePath(read.first())).image, s->state.RadioImage);
    EXPECT_TRUE(s->ui.told.isEmpty());
}

TEST_F(SafetyNetTest, RecentFilesAreRememberedAndAMissingOneIsDroppedWithAMessage)
{
    const QString kept = data_.filePath(QStringLiteral("kept.dat"));
    const QString gone = data_.filePath(QStringLiteral("gone.dat"));
    for (const QString &path : {kept, gone}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        auto s = Start();
        s->net.FileOpened(kept);
        s->net.FileWritten(gone);
        EXPECT_EQ(s->net.RecentFileList(), (QStringList{gone, kept}));
    }
    QFile::remove(gone);
    auto next = Start(); // read back from the settings store
    ASSERT_EQ(next->net.RecentFileList(), (QStringList{gone, kept}));
    // Index 1 is asked for first because RecentFile(0) drops the missing entry and moves the kept
    // one from index 1 to 0.
    EXPECT_EQ(next->net.RecentFile(1), kept);
    EXPECT_EQ(next->net.RecentFile(0), std::nullopt);
    ASSERT_EQ(next->ui.told.size(), 1);
    EXPECT_EQ(next->ui.told.first(),
              LoadText(0, TextId::RecentFileMissing).arg(QDir::toNativeSeparators(gone)));
    EXPECT_EQ(next->net.RecentFileList(), QStringList{kept});
    // This session reads the shortened list while next is still alive, so the drop is stored at
    // once and not at exit.
    EXPECT_EQ(Start()->net.RecentFileList(), QStringList{kept});
}

} // namespace
