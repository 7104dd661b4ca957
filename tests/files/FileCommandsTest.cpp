/*
 * Runs the file commands against a real temporary folder, with a scripted user interface in place
 * of windows and dialogs. A test sets up the shared ProgramState, queues answers and file choices,
 * calls a command, and then checks the state, the bytes on disk and what the interface recorded.
 * The commands work on the same state object the test changes between calls. The queues are used
 * up front to back, and both a question too many and an entry left over fail the test, so the
 * script must match what the commands ask.
 */
#include "files/FileCommands.h"

#include "DataFileFixtures.h"
#include "files/DataFile.h"
#include "model/ProgramState.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>

namespace {

using Ui = FileCommandUi;

// Plays the user: answers each message box and dialog from a script, in
// order, and records what the commands showed and did.
class ScriptedUi : public FileCommandUi {
public:
    // The front entry answers the next message. Assigning a new list replaces whatever is still
    // queued, while an empty queue means that no message is expected.
    std::deque<Answer> answers;
    // An entry of nullopt plays a cancelled dialog, which is not the same as an empty queue: that
    // one means no dialog may appear at all.
    std::deque<std::optional<QString>> chosenFiles;

    std::vector<Message> messages;
    QStringList dialogs; // "open" or "save:<preset>"
    QStringList titles;
    QStringList opened, written; // files the commands reported
    int refreshes = 0;

    // The message is recorded before the script is consulted, so a test can still inspect one it
    // did not expect. With no answer queued the test fails, but Cancel is returned so that the
    // command can run to its end.
    Answer ShowMessage(const Message &message) override
    {
        messages.push_back(message);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected message: " << message.text.toStdString();
            return Answer::Cancel;
        }
        // Copied, not referenced, because pop_front destroys the front element. The same holds in
        // nextFile.
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<QString> ChooseOpenFile(const QString &filter) override
    {
        EXPECT_EQ(filter, "VEV Data Files (*.dat)");
        dialogs.push_back("open");
        return nextFile();
    }
    // The preset goes into the log entry, so one comparison checks both the kind of dialog and the
    // name it offered, as in "save:Untitled.dat". The entry is made even when the dialog is then
    // cancelled.
    std::optional<QString> ChooseSaveFile(const QString &presetName, const QString &filter) override
    {
        EXPECT_EQ(filter, "VEV Data Files (*.dat)");
        dialogs.push_back("save:" + presetName);
        return nextFile();
    }
    void RefreshChannel() override { ++refreshes; }
    void SetTitle(const QString &title) override { titles.push_back(title); }
    void FileOpened(const QString &path) override { opened.push_back(path); }
    void FileWritten(const QString &path) override { written.push_back(path); }

    // Runs when the fixture is destroyed, after the test body and TearDown, and still counts
    // towards that test. It has to use EXPECT, since the ASSERT macros return from the function in
    // a way a destructor does not allow.
    ~ScriptedUi() override
    {
        EXPECT_TRUE(answers.empty()) << "answers left over";
        EXPECT_TRUE(chosenFiles.empty()) << "file choices left over";
    }

private:
    // Returns nullopt in two cases: a queued nullopt is a silent cancel, while an empty queue also
    // fails the test.
    std::optional<QString> nextFile()
    {
        if (chosenFiles.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return std::nullopt;
        }
        std::optional<QString> file = chosenFiles.front();
        chosenFiles.pop_front();
        return file;
    }
};

class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The current folder belongs to the whole process, so it is remembered here and restored
        // in TearDown; otherwise later tests would start in a folder that no longer exists.
        previousDir = QDir::currentPath();
        QDir::setCurrent(dir.path()); // "Untitled.dat" lands here
        // Taken before a test or command has touched the state, so it can serve as the reference
        // for "nothing loaded" and "reset by New".
        defaultImage = state.RadioImage;
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time QTemporaryDir removes it.
    void TearDown() override { QDir::setCurrent(previousDir); }

    QString path(const QString &name) const { return dir.filePath(name); }

    // A file holding the default image with one channel byte changed.
    QString otherImageFile(const QString &name)
    {
        MemoryImage image = defaultImage;
        // This value in byte 0 is the mark by which the tests recognise that the file was loaded.
        image[0] = 0x42;
        writeAll(path(name), *datafile::EncodeImage(image));
        return path(name);
    }

    QTemporaryDir dir;
    QString previousDir;
    ProgramState state;
    MemoryImage defaultImage;
    ScriptedUi ui;
    // Must stay below state and ui, which it is built from: members are constructed in order of
    // declaration and destroyed in reverse.
    FileCommands commands{state, ui};
};

TEST_F(FileCommandsTest, NewAsksFirstAndCancelChangesNothing)
{
    // Byte 0 carries the change through both halves: it has to survive Cancel and be gone after
    // Ok.
    state.RadioImage[0] = 0x01;
    ui.answers = {Ui::Answer::Cancel};
    commands.FileNew();
    ASSERT_EQ(ui.messages.size(), 1u);
    const Ui::Message &question = ui.messages[0];
    EXPECT_EQ(question.text, "All data will be cleared.");
    EXPECT_EQ(question.caption, "Alert!");
    EXPECT_EQ(question.icon, Ui::Icon::Exclamation);
    EXPECT_EQ(question.buttons, Ui::Buttons::OkCancel);
    EXPECT_EQ(question.defaultButton, Ui::Answer::Cancel);
    EXPECT_EQ(state.RadioImage[0], 0x01);
    EXPECT_EQ(ui.refreshes, 0);

    ui.answers = {Ui::Answer::Ok};
    // New resets the image but leaves the file name and the title alone, so a following save goes
    // to the file that was current before.
    state.CurrentFileName = "/x/kept.dat";
    commands.FileNew();
    EXPECT_TRUE(state.RadioImage == defaultImage);
    EXPECT_EQ(ui.refreshes, 1);
    EXPECT_EQ(state.CurrentFileName, "/x/kept.dat");
    EXPECT_TRUE(ui.titles.empty());
}

TEST_F(FileCommandsTest, OpenLoadsTheFileAndTakesTheBaseline)
{
    const QString file = otherImageFile("other.dat");
    // Setting the band does not count as modifying the image, so no answer is queued. Opening must
    // replace this 136.
    state.BandLow = 136;
    ui.chosenFiles = {file};
    commands.FileOpen();
    EXPECT_TRUE(ui.messages.empty()) << "an unmodified image opens without a question";
    EXPECT_EQ(state.RadioImage[0], 0x42);
    EXPECT_FALSE(state.IsModified());
    EXPECT_EQ(state.BandLow, 100);
    EXPECT_EQ(state.CurrentFileName, file);
    EXPECT_EQ(ui.refreshes, 1);
    ASSERT_EQ(ui.titles.size(), 1u);
    EXPECT_EQ(ui.titles[0], "ZQ-P3[100 - 550 MHz]{ FileName: " + file + "]");

    // The earlier signature opens too.
    writeAll(path("earlier.dat"), EarlierDefaultImageFile());
    // The first open took a new baseline, so this second one finds an unmodified image and asks
    // nothing either.
    ui.chosenFiles = {path("earlier.dat")};
    commands.FileOpen();
    EXPECT_TRUE(state.RadioImage == defaultImage);
}

TEST_F(FileCommandsTest, OpenRefusesFilesOfTheWrongType)
{
    writeAll(path("text.dat"), "not a data file\n");
    // Starts like a good file but is cut to its first 60 bytes, so a check of the beginning alone
    // would not refuse it.
    writeAll(path("short.dat"), EarlierDefaultImageFile().left(60));
    for (const QString name : {"text.dat", "short.dat"}) {
        SCOPED_TRACE(name.toStdString());
        // Cleared because the count of one below is meant for this file alone. Titles and
        // refreshes are not cleared: they must stay at nothing over both files.
        ui.messages.clear();
        ui.chosenFiles = {path(name)};
        ui.answers = {Ui::Answer::Ok};
        commands.FileOpen();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Incorrect File Type.");
        EXPECT_EQ(ui.messages[0].caption, "Error");
        EXPECT_EQ(ui.messages[0].icon, Ui::Icon::Critical);
        EXPECT_EQ(ui.messages[0].buttons, Ui::Buttons::Ok);
        EXPECT_TRUE(state.RadioImage == defaultImage);
        EXPECT_EQ(state.CurrentFileName, "Untitled.dat");
        EXPECT_TRUE(ui.titles.empty());
        EXPECT_EQ(ui.refreshes, 0);
    }
}

TEST_F(FileCommandsTest, OpenCancelledEmptyOrUnreadable)
{
    state.RadioImage[5] = 0x05;
    // Makes the marked image the baseline, so the open commands below have no reason to offer a
    // save, and byte 5 shows whether one of them replaced the image.
    state.TakeBaseline();
    writeAll(path("empty.dat"), {});

    ui.chosenFiles = {std::nullopt};
    commands.FileOpen(); // cancelled dialog: silent
    ui.chosenFiles = {path("empty.dat")};
    commands.FileOpen(); // empty file: silent
    EXPECT_TRUE(ui.messages.empty());

    ui.chosenFiles = {path("gone.dat")};
    ui.answers = {Ui::Answer::Ok};
    commands.FileOpen(); // the file vanished after the dialog
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No such file or directory");
    EXPECT_EQ(ui.messages[0].caption, "ZQ-P3");

    EXPECT_EQ(state.RadioImage[5], 0x05);
    EXPECT_EQ(state.CurrentFileName, "Untitled.dat");
    EXPECT_EQ(ui.refreshes, 0);
}

TEST_F(FileCommandsTest, OpenOffersToSaveAModifiedImage)
{
    const QString file = otherImageFile("other.dat");
    const QString current = path("current.dat");
    state.CurrentFileName = current;
    state.RadioImage[1] = 0x11; // modified

    // Cancel ends the command before the dialog.
    ui.answers = {Ui::Answer::Cancel};
    commands.FileOpen();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "File has been modified, save it now?");
    EXPECT_EQ(ui.messages[0].caption, "ZQ-P3");
    EXPECT_EQ(ui.messages[0].icon, Ui::Icon::Exclamation);
    EXPECT_EQ(ui.messages[0].buttons, Ui::Buttons::YesNoCancel);
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_FALSE(QFile::exists(current));

    // No opens without saving.
    ui.answers = {Ui::Answer::No};
    // After No the command still goes on to the dialog; cancelling it there leaves the modified
    // image in place for the next step.
    ui.chosenFiles = {std::nullopt};
    commands.FileOpen();
    EXPECT_FALSE(QFile::exists(current));
    EXPECT_EQ(state.RadioImage[1], 0x11);

    // Yes saves to the current file, then opens.
    ui.answers = {Ui::Answer::Yes};
    ui.chosenFiles = {file};
    commands.FileOpen();
    // Byte 0 is still the default here, though the state holds 0x42 by now: the save has to write
    // the old image before the open replaces it.
    MemoryImage saved = defaultImage;
    saved[1] = 0x11;
    EXPECT_EQ(readAll(current), *datafile::EncodeImage(saved));
    EXPECT_EQ(state.RadioImage[0], 0x42);
    EXPECT_EQ(state.CurrentFileName, file);
}

TEST_F(FileCommandsTest, OpenYesWithoutAFileNameWritesUntitledInTheWorkingFolder)
{
    state.RadioImage[1] = 0x11;
    ui.answers = {Ui::Answer::Yes};
    ui.chosenFiles = {std::nullopt};
    commands.FileOpen();
    EXPECT_EQ(ui.dialogs, QStringList{"open"}) << "no save dialog";
    // The name is relative, so the file lands in the folder SetUp made current. The cancelled
    // dialog left the image as it was, so the state can be compared with what was written.
    EXPECT_TRUE(datafile::ReadDataFile(path("Untitled.dat")).image == state.RadioImage);
}

TEST_F(FileCommandsTest, OpenStopsWhenTheOfferedSaveFails)
{
    // The folder "missing" is never created, so writing there fails whichever user runs the test.
    state.CurrentFileName = path("missing/current.dat");
    state.RadioImage[1] = 0x11;
    // Yes accepts the offered save and Ok dismisses the error it leads to. No file choice is
    // queued, so an open dialog would fail the test.
    ui.answers = {Ui::Answer::Yes, Ui::Answer::Ok};
    commands.FileOpen();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, path("missing/current.dat") + " was not saved: No such file or directory");
    EXPECT_TRUE(ui.dialogs.empty()) << "the unsaved image must not be replaced";
    EXPECT_EQ(state.RadioImage[1], 0x11);
}

TEST_F(FileCommandsTest, SaveOfUntitledAsksForAName)
{
    // With the name still "Untitled.dat" Save behaves like Save As. This differs from the save
    // that Open offers, which writes to that name without asking.
    ui.chosenFiles = {std::nullopt};
    commands.FileSave(); // cancelled: nothing written, nothing changed
    EXPECT_EQ(ui.dialogs, QStringList{"save:Untitled.dat"});
    EXPECT_EQ(state.CurrentFileName, "Untitled.dat");
    EXPECT_FALSE(QFile::exists(path("Untitled.dat")));
    EXPECT_TRUE(ui.titles.empty());

    const QString chosen = path("chosen"); // no extension is added
    ui.chosenFiles = {chosen};
    commands.FileSave();
    EXPECT_EQ(state.CurrentFileName, chosen);
    EXPECT_EQ(readAll(chosen), *datafile::EncodeImage(defaultImage));
    EXPECT_EQ(ui.titles.back(), "ZQ-P3[100 - 550 MHz]{ FileName: " + chosen + "]");

    // A named file is saved without a dialog; what was saved is the new
    // baseline, so Open no longer offers to save it.
    state.RadioImage[2] = 0x22;
    commands.FileSave();
    // Two dialogs are the cancelled one and the one that chose the name; the third save added
    // none.
    EXPECT_EQ(ui.dialogs.size(), 2u);
    EXPECT_TRUE(datafile::ReadDataFile(chosen).image == state.RadioImage);
    EXPECT_FALSE(state.IsModified());
}

TEST_F(FileCommandsTest, SaveAsPresetsTheCurrentNameAndKeepsTheChoiceOnFailure)
{
    state.CurrentFileName = path("first.dat");
    const QString bad = path("missing/second.dat");
    ui.chosenFiles = {bad};
    ui.answers = {Ui::Answer::Ok};
    commands.FileSaveAs();
    EXPECT_EQ(ui.dialogs, QStringList{"save:" + path("first.dat")});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, bad + " was not saved: No such file or directory");
    EXPECT_EQ(ui.messages[0].caption, "ZQ-P3");
    EXPECT_EQ(ui.messages[0].icon, Ui::Icon::Exclamation);
    // The chosen name becomes current even though the write failed, but the title is left alone
    // because it follows a successful write only.
    EXPECT_EQ(state.CurrentFileName, bad);
    EXPECT_TRUE(ui.titles.empty());
}

TEST_F(FileCommandsTest, NewThenSaveWritesTheDefaultImageToTheCurrentFile)
{
    const QString file = otherImageFile("other.dat");
    ui.chosenFiles = {file};
    commands.FileOpen();
    ASSERT_EQ(state.CurrentFileName, file);

    // Written after the open, so the command has not seen it. If a save overwrote only the start
    // of the file, some of the 'z' bytes would remain at the end.
    writeAll(file, QByteArray(5000, 'z')); // a longer file is replaced whole
    ui.answers = {Ui::Answer::Ok};
    commands.FileNew();
    // The baseline is the image loaded from the file, so going back to the default image is itself
    // a modification.
    EXPECT_TRUE(state.IsModified());
    commands.FileSave();
    EXPECT_EQ(readAll(file), *datafile::EncodeImage(defaultImage));
    // Only the one file may remain: neither a temporary file from the save nor an "Untitled.dat".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"other.dat"});
}

TEST_F(FileCommandsTest, SavingOverAReadOnlyFileKeepsItAndTheTitle)
{
    // /proc/version cannot be replaced, not even by root.
    const QByteArray before = readAll("/proc/version");
    state.CurrentFileName = "/proc/version";
    ui.answers = {Ui::Answer::Ok};
    // Called directly to check its result: false tells the caller that the file was not written.
    EXPECT_FALSE(commands.WriteDataFile());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(ui.messages[0].text.isEmpty());
    EXPECT_EQ(ui.messages[0].caption, "ZQ-P3");
    EXPECT_EQ(readAll("/proc/version"), before);
    EXPECT_TRUE(ui.titles.empty());
}

// The window hears of every file the image was loaded from or written to
// (it keeps the recent files and knows what is saved), and of nothing else.
TEST_F(FileCommandsTest, TheWindowHearsOfEveryFileLoadedOrWritten)
{
    ui.answers = {Ui::Answer::Cancel, Ui::Answer::Ok};
    // The result tells whether the image was reset: false after Cancel, true after Ok.
    EXPECT_FALSE(commands.FileNew());
    EXPECT_TRUE(commands.FileNew());

    const QString wrong = path("wrong.dat");
    writeAll(wrong, "not a data file");
    const QString good = otherImageFile("good.dat");
    // The refused file uses up the first choice and the single Ok; the second open then loads the
    // good file without a message.
    ui.chosenFiles = {wrong, good};
    ui.answers = {Ui::Answer::Ok}; // "Incorrect File Type."
    commands.FileOpen();
    commands.FileOpen();
    EXPECT_EQ(ui.opened, QStringList{good});
    EXPECT_TRUE(ui.written.isEmpty());

    state.RadioImage[1] = 0x01;
    ui.chosenFiles = {path("copy.dat")};
    commands.FileSaveAs();
    // Set by hand to get past the dialog: any name other than "Untitled.dat" is written without
    // asking.
    state.CurrentFileName = "/proc/version"; // cannot be written
    ui.answers = {Ui::Answer::Ok};
    commands.FileSave();
    // The failed save to "/proc/version" must be missing from this list, and a save is not
    // reported as an open.
    EXPECT_EQ(ui.written, QStringList{path("copy.dat")});
    EXPECT_EQ(ui.opened, QStringList{good});
}

} // namespace
