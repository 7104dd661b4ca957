/*
 * Drives New, Open, Save and Save As through menu and toolbar clicks and checks the boxes,
 * dialogs, files and window title that result. A test starts the window, sets up the answers to
 * the coming modal windows with AnswerBox or AnswerFileDialog, and only then clicks, because the
 * click runs the command together with its modal windows. BoxSeen and DialogSeen record what
 * appeared, with counts that add up over several clicks. Results are read from state_, which the
 * fixture shares with the window, and from files read back with datafile::ReadDataFile.
 */
#include "MainWindowFixture.h"

#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "files/DataFile.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "texts/StringTable.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Gives a test a temporary folder that is also the working folder, so a relative file name
// resolves inside it and not in the folder the test program was started from.
class FileCommandsWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(folder_.path()); // where "Untitled.dat" lands
    }
    void TearDown() override
    {
        // The window goes first, while its working folder still exists. The working folder is then
        // moved back before folder_ is destroyed and removes its directory, since some systems
        // refuse to delete a current directory.
        MainWindowFixture::TearDown();
        QDir::setCurrent(previousDir_);
    }

    QString Path(const char *name) const { return folder_.filePath(QString::fromLatin1(name)); }

    // An image with channel 1 programmed, as the grid would store it.
    MemoryImage ImageWithAChannel(const QString &rx = QStringLiteral("145.5"))
    {
        // A separate state, so that building the image leaves state_ and the window under test
        // untouched.
        ProgramState scratch;
        ChannelForm form(scratch);
        form.RefreshChannel();
        form.SetTextMatrix(1, 1, rx);
        form.SaveCHData();
        // 0xFF in the first byte of a channel's record means an empty channel. The check stops a
        // test from going on unnoticed with a blank image if the form did not store the frequency.
        EXPECT_NE(scratch.RadioImage.at(0, 0), 0xFF);
        return scratch.RadioImage;
    }

    QTemporaryDir folder_;
    QString previousDir_;
};

// Runs New twice on an opened file: first from the menu, turned down with the default button, then
// from the toolbar, confirmed with OK.
TEST_F(FileCommandsWindowTest, NewAsksWithCancelAsDefaultThenClearsTheImage)
{
    MDIForm1 &window = Start();
    const QString file = Path("a.dat");
    // WriteDataFile returns the error text, so an empty string means success.
    ASSERT_TRUE(datafile::WriteDataFile(ImageWithAChannel(), file).isEmpty());
    window.OpenDataFile(file);
    ASSERT_FALSE(window.channelForm()->ReceiveText(1).isEmpty());
    const QString title = window.windowTitle();

    BoxSeen seen;
    AnswerBox(seen, QMessageBox::NoButton); // Enter: the default button
    Click("miFile", "miNew");
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.caption, QStringLiteral("Alert!"));
    EXPECT_EQ(seen.text, LoadText(0, 1322));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Cancel);
    // Neither the image nor the grid may change when the question is cancelled.
    EXPECT_FALSE(state_.IsModified());
    EXPECT_FALSE(window.channelForm()->ReceiveText(1).isEmpty());

    AnswerBox(seen, QMessageBox::Ok);
    Click("tlbAction", "miNew");
    EXPECT_EQ(seen.count, 2);
    EXPECT_TRUE(window.channelForm()->ReceiveText(1).isEmpty());
    EXPECT_EQ(state_.RadioImage.at(0, 0), 0xFF);
    EXPECT_TRUE(state_.IsModified()); // the baseline is the opened file
    // New clears the image only; the name and the title still belong to the opened file.
    EXPECT_EQ(state_.CurrentFileName, file);
    EXPECT_EQ(window.windowTitle(), title);
}

TEST_F(FileCommandsWindowTest, OpenThroughTheDialog)
{
    MDIForm1 &window = Start();
    const QString file = Path("radio.dat");
    // Differs from the default 145.5, so the image compared below can only match if this file was
    // read.
    const MemoryImage image = ImageWithAChannel(QStringLiteral("433.125"));
    ASSERT_TRUE(datafile::WriteDataFile(image, file).isEmpty());

    DialogSeen seen;
    AnswerFileDialog(seen, file);
    Click("tlbAction", "miOpen");
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, QStringLiteral("Open"));
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("VEV Data Files (*.dat)")});
    EXPECT_EQ(seen.fileMode, QFileDialog::ExistingFile);
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptOpen);
    EXPECT_TRUE(seen.presetName.isEmpty());

    EXPECT_TRUE(state_.RadioImage == image);
    EXPECT_FALSE(state_.IsModified());
    EXPECT_EQ(state_.CurrentFileName, file);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ZQ-P3[100 - 550 MHz]{ FileName: %1]").arg(file));
    // The grid shows five decimals: 433.125 in the file comes back as 433.12500.
    EXPECT_EQ(window.channelForm()->ReceiveText(1), QStringLiteral("433.12500"));

    // Cancelling the dialog ends the command with nothing changed.
    AnswerFileDialog(seen, QString());
    Click("miFile", "miOpen");
    EXPECT_EQ(seen.count, 2);
    EXPECT_EQ(state_.CurrentFileName, file);
    EXPECT_TRUE(state_.RadioImage == image);
}

// The name ends in .dat, so it fits the dialog's filter; the refusal has to come from the
// contents.
TEST_F(FileCommandsWindowTest, OpenOfAFileOfTheWrongTypeIsRefused)
{
    MDIForm1 &window = Start();
    const QString file = Path("notes.dat");
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("These are not the bytes of a data file.\n");
    // Closing flushes the text to disk before the window reads the file.
    text.close();
    const MemoryImage before = state_.RadioImage;
    const QString title = window.windowTitle();

    DialogSeen dialog;
    BoxSeen box;
    // The error box follows the file dialog, so its answer is set up from the dialog's callback,
    // where the dialog is at hand to be passed along.
    AnswerFileDialog(dialog, file, [&](QWidget *fileDialog) { AnswerBox(box, QMessageBox::Ok, fileDialog); });
    Click("miFile", "miOpen");
    ASSERT_EQ(box.count, 1);
    EXPECT_EQ(box.caption, QStringLiteral("Error"));
    EXPECT_EQ(box.text, LoadText(0, 1319));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_TRUE(state_.RadioImage == before);
    // The name the state starts with: a refused file must not leave its own name behind.
    EXPECT_EQ(state_.CurrentFileName, QStringLiteral("Untitled.dat"));
    EXPECT_EQ(window.windowTitle(), title);
}

// Goes through the three answers to the save question in turn. Cancel and No leave the image
// modified, which is why the question comes again on the next click.
TEST_F(FileCommandsWindowTest, OpenAsksToSaveAModifiedImage)
{
    MDIForm1 &window = Start();
    window.channelForm()->SetTextMatrix(1, 1, QStringLiteral("146"));

    // Cancel: the command ends before the file dialog.
    BoxSeen question;
    DialogSeen dialog;
    AnswerBox(question, QMessageBox::Cancel);
    Click("miFile", "miOpen"); // stores the grid first, so the image is modified
    // Clears any watcher left from the cancelled command before new answers are set up.
    CancelModalWatchers();
    ASSERT_EQ(question.count, 1);
    EXPECT_EQ(question.caption, QStringLiteral("ZQ-P3"));
    EXPECT_EQ(question.text, LoadText(0, 1320));
    EXPECT_EQ(question.icon, QMessageBox::Warning);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(state_.IsModified());

    // No: on to the dialog, which is cancelled here; nothing is written.
    AnswerBox(question, QMessageBox::No);
    AnswerFileDialog(dialog, QString());
    Click("miFile", "miOpen");
    EXPECT_EQ(question.count, 2);
    EXPECT_EQ(dialog.count, 1);
    EXPECT_FALSE(QFile::exists(Path("Untitled.dat")));

    // Yes: "Untitled.dat" in the working folder, without a dialog first.
    AnswerBox(question, QMessageBox::Yes);
    AnswerFileDialog(dialog, QString());
    Click("miFile", "miOpen");
    EXPECT_EQ(question.count, 3);
    // The Open dialog still follows after the image was saved, so Yes continues the command and
    // does not end it.
    EXPECT_EQ(dialog.count, 2);
    const datafile::ReadResult written = datafile::ReadDataFile(Path("Untitled.dat"));
    ASSERT_EQ(written.status, datafile::ReadResult::Status::Ok);
    // Cancelling that dialog left the image alone, so the file must still equal it.
    EXPECT_TRUE(written.image == state_.RadioImage);
}

// The first Save has no file name to use and asks for one; the second uses the name the first one
// set.
TEST_F(FileCommandsWindowTest, SaveOfAnUntitledImageGoesThroughSaveAsThenWritesDirectly)
{
    MDIForm1 &window = Start();
    window.channelForm()->SetTextMatrix(1, 1, QStringLiteral("146"));
    const QString file = Path("saved.dat");

    DialogSeen dialog;
    AnswerFileDialog(dialog, file);
    Click("tlbAction", "miSave");
    ASSERT_EQ(dialog.count, 1);
    EXPECT_EQ(dialog.title, QStringLiteral("Save As"));
    EXPECT_EQ(dialog.presetName, QStringLiteral("Untitled.dat"));
    EXPECT_EQ(dialog.filters, QStringList{QStringLiteral("VEV Data Files (*.dat)")});
    EXPECT_EQ(dialog.acceptMode, QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog.confirmsOverwrite);
    EXPECT_EQ(state_.CurrentFileName, file);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ZQ-P3[100 - 550 MHz]{ FileName: %1]").arg(file));
    datafile::ReadResult read = datafile::ReadDataFile(file);
    ASSERT_EQ(read.status, datafile::ReadResult::Status::Ok);
    EXPECT_TRUE(read.image == state_.RadioImage);
    EXPECT_FALSE(state_.IsModified()); // the file now holds the image

    // Now named: Save writes without a dialog, the grid stored first.
    window.channelForm()->SetTextMatrix(2, 1, QStringLiteral("147"));
    Click("miFile", "miSave");
    // Still 1: no second dialog was opened.
    EXPECT_EQ(dialog.count, 1);
    read = datafile::ReadDataFile(file);
    ASSERT_EQ(read.status, datafile::ReadResult::Status::Ok);
    EXPECT_TRUE(read.image == state_.RadioImage);
    // The comparison above would also hold if the edit had reached neither the file nor the image.
    // A first byte other than 0xFF shows that channel 2 was stored before writing.
    EXPECT_NE(state_.RadioImage[ProgramState::ChannelRecordOffset(2)], 0xFF);
}

// Open asks to save only what is not in the file yet.
TEST_F(FileCommandsWindowTest, AfterSaveOrSaveAsOpenAsksOnlyOnceSomethingChanged)
{
    MDIForm1 &window = Start();
    // Clicks Open and cancels whatever comes first: the question, or the
    // Open dialog when there is none.
    auto openAndSee = [this](const char *expected) {
        // Holds the text of the question, or the class name of the dialog, so one string tells
        // which of the two came first.
        QString seen;
        WhenModal([&seen](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                seen = box->text();
                // Cancel ends the command here, so no Open dialog follows that would need an
                // answer.
                QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
                return;
            }
            seen = modal->metaObject()->className();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        Click("miFile", "miOpen");
        EXPECT_EQ(seen, QString::fromUtf8(expected));
    };
    // Save As has to come first: it gives the image its name, and Save in the second round can
    // then write without a dialog.
    for (const char *tool : {"miSaveAs", "miSave"}) {
        SCOPED_TRACE(tool);
        // The two rounds use different frequencies, 146 and then 147, so the second save also has
        // a real change to write.
        window.channelForm()->SetTextMatrix(1, 1, QString::fromLatin1(tool).endsWith("As") ? "146" : "147");
        DialogSeen dialog;
        // Only the Save As round opens a dialog; an answer set up for Save would stay waiting and
        // could catch the Open dialog that follows.
        if (QLatin1String(tool) == QLatin1String("miSaveAs"))
            AnswerFileDialog(dialog, Path("saved.dat"));
        Click("miFile", tool);
        ASSERT_EQ(state_.CurrentFileName, Path("saved.dat"));
        // Nothing has changed since the save, so the first modal window is the file dialog.
        openAndSee("QFileDialog");

        // A change since: the question comes.
        window.channelForm()->SetTextMatrix(3, 1, QStringLiteral("148"));
        openAndSee("File has been modified, save it now?");
        // Empties channel 3 again for the next round. Otherwise Save would write the 148 to the
        // file, entering 148 afterwards would change nothing, and the question would not come.
        window.channelForm()->SetTextMatrix(3, 1, QString());
    }
}

TEST_F(FileCommandsWindowTest, SaveAsCancelledChangesNothingAndOverwriteIsAsked)
{
    MDIForm1 &window = Start();
    DialogSeen dialog;
    AnswerFileDialog(dialog, QString());
    Click("miFile", "miSaveAs");
    EXPECT_EQ(dialog.count, 1);
    EXPECT_EQ(state_.CurrentFileName, QStringLiteral("Untitled.dat"));
    // The folder was empty at the start, so an empty listing shows that no file was written under
    // any name.
    EXPECT_TRUE(QDir(folder_.path()).entryList(QDir::Files).isEmpty());

    // Over an existing file the dialog asks first; Yes replaces it whole.
    const QString file = Path("old.dat");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Filler that is not a data file: reading the file back as Ok below shows that the old
    // contents are gone.
    old.write(QByteArray(10000, 'x'));
    old.close();
    BoxSeen overwrite;
    // The overwrite question comes up while the file dialog is open, so it is answered from within
    // the dialog's callback.
    AnswerFileDialog(dialog, file,
                     [&](QWidget *fileDialog) { AnswerBox(overwrite, QMessageBox::Yes, fileDialog); });
    Click("miFile", "miSaveAs");
    EXPECT_EQ(overwrite.count, 1);
    EXPECT_EQ(state_.CurrentFileName, file);
    const datafile::ReadResult read = datafile::ReadDataFile(file);
    ASSERT_EQ(read.status, datafile::ReadResult::Status::Ok);
    EXPECT_TRUE(read.image == state_.RadioImage);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ZQ-P3[100 - 550 MHz]{ FileName: %1]").arg(file));
}

// The name is taken exactly as typed: "plain" is written, "plain.dat" is not, and the file reads
// back without the extension.
TEST_F(FileCommandsWindowTest, SaveAsAddsNoExtensionToANameTypedWithoutOne)
{
    Start();
    const QString file = Path("plain");
    DialogSeen dialog;
    AnswerFileDialog(dialog, file);
    Click("miFile", "miSaveAs");
    ASSERT_EQ(dialog.count, 1);
    EXPECT_EQ(state_.CurrentFileName, file);
    EXPECT_EQ(datafile::ReadDataFile(file).status, datafile::ReadResult::Status::Ok);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".dat")));
}

TEST_F(FileCommandsWindowTest, AWriteErrorShowsTheSystemsTextAndKeepsTheTitle)
{
    MDIForm1 &window = Start();
    QDir(folder_.path()).mkdir(QStringLiteral("gone"));
    const QString file = Path("gone/a.dat");
    // The file must exist first so that the window can open it and take over its name; the folder
    // is removed afterwards.
    ASSERT_TRUE(datafile::WriteDataFile(ImageWithAChannel(), file).isEmpty());
    window.OpenDataFile(file);
    ASSERT_EQ(state_.CurrentFileName, file);
    const QString title = window.windowTitle();
    // Removes the file with its folder, so Save has a name but no place to write to.
    ASSERT_TRUE(QDir(Path("gone")).removeRecursively());

    BoxSeen box;
    AnswerBox(box, QMessageBox::Ok);
    Click("miFile", "miSave");
    ASSERT_EQ(box.count, 1);
    EXPECT_EQ(box.caption, QStringLiteral("ZQ-P3"));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    // The wording depends on the system, so it is only checked to be present and to differ from
    // the wrong-type message that Open shows.
    EXPECT_FALSE(box.text.isEmpty());
    EXPECT_NE(box.text, LoadText(0, 1319));
    EXPECT_EQ(window.windowTitle(), title);
    // A failed Save must not recreate the folder and the file.
    EXPECT_FALSE(QFile::exists(file));
}

// Save on a disk that runs full: the file stays as it was, the reason is
// shown, and the document stays modified (closing would still ask); once
// there is room again, Save writes it.
TEST_F(FileCommandsWindowTest, SaveOnAFullDiskKeepsTheFileAndTheDocumentModified)
{
    MDIForm1 &window = Start();
    FullDisk disk;
    const QString file = disk.filePath("radio.dat");
    // Written while there is still room; the disk is filled only after the old contents are kept
    // in `before`.
    ASSERT_TRUE(datafile::WriteDataFile(ImageWithAChannel(), file).isEmpty());
    const QByteArray before = readAll(file);
    disk.Fill();
    window.OpenDataFile(file);
    window.channelForm()->SetTextMatrix(2, 1, QStringLiteral("147"));

    BoxSeen box;
    AnswerBox(box, QMessageBox::Ok);
    {
        // The limit lasts for this one click; the block ends it before the checks below read the
        // disk.
        const FullDisk::LimitHere limit(disk);
        Click("miFile", "miSave");
    }
    ASSERT_EQ(box.count, 1);
    EXPECT_EQ(box.caption, QStringLiteral("ZQ-P3"));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.text, QStringLiteral("%1 was not saved: %2").arg(file, disk.reason()));
    EXPECT_TRUE(state_.IsModified());
    EXPECT_EQ(readAll(file), before);
    // Hidden files are listed too, so a temporary file left by the failed save would show up. The
    // .filler file belongs to the disk helper and is taken out of the list.
    QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral(".filler"));
    EXPECT_EQ(left, QStringList{"radio.dat"});

    disk.Free();
    Click("miFile", "miSave");
    // Still 1: the second Save shows no message.
    EXPECT_EQ(box.count, 1);
    EXPECT_FALSE(state_.IsModified());
    const datafile::ReadResult read = datafile::ReadDataFile(file);
    ASSERT_EQ(read.status, datafile::ReadResult::Status::Ok);
    EXPECT_TRUE(read.image == state_.RadioImage);
}

// zqp3 FILE hands the name as typed; a relative one is made full, so the
// title shows where the file is and Save finds it after the working folder
// has changed.
TEST_F(FileCommandsWindowTest, AFileNamedOnTheCommandLineIsKeptWithItsFullPath)
{
    MDIForm1 &window = Start();
    QDir(folder_.path()).mkdir(QStringLiteral("sub"));
    QDir(folder_.path()).mkdir(QStringLiteral("elsewhere"));
    const QString file = Path("sub/a.dat");
    ASSERT_TRUE(datafile::WriteDataFile(ImageWithAChannel(), file).isEmpty());
    // A detour on purpose: made full and tidied, the name must end in sub/a.dat without the "..".
    window.OpenDataFile(QStringLiteral("sub/../sub/a.dat"));
    ASSERT_FALSE(window.channelForm()->ReceiveText(1).isEmpty());
    // Built from the current path and not from folder_, because the system may spell the same
    // folder differently, for instance when the temporary path runs through a symbolic link.
    const QString full = QDir(QDir::currentPath()).filePath(QStringLiteral("sub/a.dat"));
    ASSERT_EQ(state_.CurrentFileName.toStdString(), full.toStdString());
    EXPECT_EQ(window.windowTitle().toStdString(),
              QStringLiteral("ZQ-P3[100 - 550 MHz]{ FileName: %1]").arg(full).toStdString());

    // A name kept relative would from here on point to elsewhere/sub/a.dat, which the last check
    // looks for.
    QDir::setCurrent(Path("elsewhere"));
    window.channelForm()->SetTextMatrix(2, 1, QStringLiteral("147"));
    Click("miFile", "miSave");
    const datafile::ReadResult read = datafile::ReadDataFile(file);
    ASSERT_EQ(read.status, datafile::ReadResult::Status::Ok);
    EXPECT_TRUE(read.image == state_.RadioImage);
    EXPECT_NE(read.image[ProgramState::ChannelRecordOffset(2)], 0xFF);
    EXPECT_FALSE(QFile::exists(Path("elsewhere/sub/a.dat")));
}

} // namespace
