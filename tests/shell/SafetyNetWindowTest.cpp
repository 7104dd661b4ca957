// The safety net in the main window, with real key and mouse events: the Edit
// menu's Undo and Redo, backups of reads and writes against the simulated
// radio, the recent files, Open Backup, and the recovery of unsaved changes,
// including after the program was killed.
#include "MainWindowFixture.h"

#include "clonewindow/frmClone.h"
#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "editors/FrmBatch.h"
#include "editors/frmMemoryMap.h"
#include "editors/frmSet.h"
#include "files/DataFile.h"
#include "link/CloneFrames.h"
#include "memorymap/MemoryMapCells.h"
#include "history/DataFolder.h"
#include "model/ChannelCodec.h"
#include "shell/CommandBarLayout.h"
#include "support/RadioSim.h"
#include "texts/StringIds.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <csignal>

namespace {

const QString kEdit = QStringLiteral("miEdit");
const QString kFile = QStringLiteral("miFile");

// The channel texts a receive frequency typed into an empty row gets.
ChannelTexts NewChannel(const QString &frequency)
{
    // The order of the texts is fixed by position: the tests read the receive frequency back at
    // index 1, and the same value fills index 2. The frequency must come with five decimals, as in
    // "438.50000", because that is the form the grid gives a typed value.
    return {QString(), frequency, frequency, "None", "None", "High", "Wide",
            "Yes",     "Off",     "Off",     "Off",  "Off",  ""};
}

// Encodes the channels into a fresh program state, so every byte outside them is what a newly
// started program would hold. That makes the result fit for whole-image comparisons. Channel
// numbers count from 1.
MemoryImage ImageWithChannels(const QList<std::pair<int, QString>> &channels)
{
    ProgramState scratch;
    for (const auto &[n, frequency] : channels)
        EncodeChannel(scratch, n, NewChannel(frequency));
    return scratch.RadioImage;
}

// A main window on a data folder of its own (XDG_DATA_HOME), for the
// backups and recovery files of one test.
class SafetyNetWindowTest : public MainWindowFixture {
protected:
    // The variable is set in the constructor, so it is in place before a test can start a window.
    // The folder member already exists by then, as members are built before the constructor's body
    // runs.
    SafetyNetWindowTest() : savedDataHome_(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path()));
    }
    ~SafetyNetWindowTest() override { qputenv("XDG_DATA_HOME", savedDataHome_); }

    QString BackupsFolder() const { return AppDataFolder() + QStringLiteral("/backups"); }
    // Finds backups by the word between underscores in their names: "read" matches
    // "2024-05-01_12-00-00_read_unknown-model.dat". The paths come back complete, and a folder
    // that does not exist yet gives an empty list.
    QStringList Backups(const QString &kind) const
    {
        const QDir folder(BackupsFolder());
        QStringList paths;
        for (const QString &name : folder.entryList({QStringLiteral("*_%1_*.dat").arg(kind)}, QDir::Files))
            paths.append(folder.filePath(name));
        return paths;
    }
    // Counts data files only, so a lock file lying beside a recovery file does not change the
    // result.
    QStringList RecoveryFiles() const
    {
        return QDir(AppDataFolder() + QStringLiteral("/recovery"))
            .entryList({QStringLiteral("*.dat")}, QDir::Files);
    }

    // Valid only after Start() and before Exit(), since it goes through the open main window.
    ChannelForm &Form() { return *window_->channelForm(); }

    // Clicks a cell and types into the editor it opens, as a user would.
    void TypeIntoCell(int row, int col, const QString &text)
    {
        // Rows and columns count from 1 here, as the user sees them, while the model counts from
        // 0: row 5, column 1 is index (4, 0).
        ChannelGrid *grid = Form().grid();
        const QModelIndex cell = grid->model()->index(row - 1, col - 1);
        // Scrolling comes first because the rectangle of a row out of view lies outside the
        // viewport, and a click at its centre would miss. Row 77 is one the tests reach this way.
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        // The focus is looked up again for each key, as the click or an earlier key may have moved
        // it into the editor.
        for (QChar ch : text)
            QTest::keyClick(Focused(), ch.toLatin1());
        QTest::keyClick(Focused(), Qt::Key_Return);
    }
    // Makes the row the current one without a mouse click; the Up and Delete buttons then act on
    // that row.
    void SelectRow(int row)
    {
        ChannelGrid *grid = Form().grid();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row - 1, 0));
    }
    // A failed assertion here leaves only this helper, not the test that called it, so the checks
    // that follow still run.
    void ClickButton(const char *name)
    {
        auto *button = Form().findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The widget with the focus; the offscreen platform does not give the
    // activation back to the main window when a modal window closes.
    QWidget *Focused()
    {
        if (!QApplication::focusWidget())
            QApplication::setActiveWindow(window_.get());
        return QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
    }
    void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // Events queued by the key are handled before returning, so callers can check the image,
        // captions and windows straight away.
        QTest::keyClick(Focused(), key, modifiers);
        QApplication::processEvents();
    }
    void Undo() { Keys(Qt::Key_Z, Qt::ControlModifier); }

    // What the grid shows, as opposed to DecodeChannel, which reads the image. The tests compare
    // both to notice a form that has drifted from the data.
    QString Receive(int row) { return Form().ReceiveText(row); }
    QString Title() const { return window_->windowTitle(); }
    // The band is part of the expected title, so this fits only a state whose band is 100 - 550
    // MHz.
    static QString TitleOf(const QString &file)
    {
        return QStringLiteral("ZQ-P3[100 - 550 MHz]{ FileName: %1]").arg(file);
    }

    // Read from Radio on port 2 through the clone dialog, answered as a user would.
    void ReadFromRadio()
    {
        // Two handlers are nested: the outer one meets the clone dialog, arms the inner one for
        // the box that follows, and only then presses Begin. Armed after the press, the inner one
        // could come too late for that box.
        WhenModal([](QWidget *modal) {
            auto *dialog = qobject_cast<frmClone *>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            WhenModal([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); }, dialog, 20000);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("CmdBegin")), Qt::LeftButton);
        });
        Click("tlbAction", "miRead");
        // Waits until no modal window is left, for up to 20 seconds, so that a test does not look
        // at the image while the transfer or its message is still on screen.
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 20000));
    }
    void WriteToRadio()
    {
        // The same nesting as in ReadFromRadio(), with the box's handler armed before Begin starts
        // the transfer.
        WhenModal([](QWidget *modal) {
            auto *dialog = qobject_cast<frmClone *>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            WhenModal([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); }, dialog, 20000);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("CmdBegin")), Qt::LeftButton);
        });
        Click("tlbAction", "miWrite");
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 20000));
    }
    // To be called before Start(), as the tests do, and followed by choosing port 2 in the menu,
    // because that is the only port given a device.
    void UseRadio(RadioSim &radio)
    {
        ASSERT_TRUE(radio.start()) << radio.log().toStdString();
        // Destroys the old port settings before the new ones are made. The assignment alone would
        // do it the other way round, and the old object's destructor would run after the new
        // set-up.
        ports_.reset();
        // The position in the list is the port number less one: the empty first entry is port 1,
        // the simulator's device is port 2.
        ports_ = std::make_unique<PortEnvironment>(QStringList{QString(), radio.devicePath()});
    }

    // Kept apart from files_, so that data files a test writes itself are never counted among the
    // program's backups and recovery files.
    QTemporaryDir dataHome_;
    QTemporaryDir files_;
    QByteArray savedDataHome_;
};

// Makes five steps (open, edit, move, delete, read) and keeps a copy of the image after each. The
// way back and the way forward are then checked against those copies, so a step that restores too
// much or too little shows as a difference in the whole image. The steps depend on each other's
// rows and cannot be reordered.
TEST_F(SafetyNetWindowTest, AnEditAMoveADeleteAndAReadAreEachUndoneAndRedone)
{
    // The radio holds only channel 1 and the file only channel 5, so after a read it is plain
    // which of the two the image came from.
    const MemoryImage radioMemory = ImageWithChannels({{1, QStringLiteral("438.50000")}});
    RadioSim radio;
    radio.setMemory(radioMemory.toByteArray());
    UseRadio(radio);
    const QString file = files_.filePath(QStringLiteral("fleet.dat"));
    // WriteDataFile returns a text that is empty on success, hence the check for emptiness.
    ASSERT_TRUE(
        datafile::WriteDataFile(ImageWithChannels({{5, QStringLiteral("145.50000")}}), file).isEmpty());

    MDIForm1 &window = Start();
    Click("miCommunicationPort", "miPort2");
    // Before the first step the entries are greyed out and Undo bears no step name; from then on
    // its caption names the step it would take back.
    EXPECT_EQ(Bar().Caption(MenuBarBand, kEdit), QStringLiteral("&Edit"));
    EXPECT_FALSE(Bar().IsEnabled(kEdit, QStringLiteral("miUndo")));
    EXPECT_FALSE(Bar().IsEnabled(kEdit, QStringLiteral("miRedo")));
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miUndo")), QStringLiteral("&Undo"));

    window.OpenDataFile(file);
    const MemoryImage opened = state_.RadioImage;
    ASSERT_EQ(Title(), TitleOf(file));

    TypeIntoCell(2, 1, QStringLiteral("146.52"));
    EXPECT_EQ(Receive(2), QStringLiteral("146.52000"));
    EXPECT_EQ(DecodeChannel(state_, 2)[1], QStringLiteral("146.52000")); // in the image at once
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miUndo")), QStringLiteral("&Undo Edit channel 2"));
    const MemoryImage edited = state_.RadioImage;

    // Row 4 is empty, so moving channel 5 up puts 145.50000 in row 4 and leaves row 5 empty. The
    // undo further down checks both rows.
    SelectRow(5);
    ClickButton("CmdCHUp");
    EXPECT_EQ(Receive(4), QStringLiteral("145.50000"));
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miUndo")), QStringLiteral("&Undo Move channel 5 up"));
    const MemoryImage moved = state_.RadioImage;

    // Deleting clears the row without closing the gap: when the read is undone later, 145.50000 is
    // still found in row 4.
    SelectRow(2);
    ClickButton("CmdCHDel");
    EXPECT_EQ(Receive(2), QString());
    const MemoryImage deleted = state_.RadioImage;

    ReadFromRadio();
    EXPECT_EQ(Receive(1), QStringLiteral("438.50000"));
    // The read replaces the channels and does not merge them: the radio has nothing in channel 4,
    // so the moved channel is gone.
    EXPECT_EQ(Receive(4), QString());
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miUndo")), QStringLiteral("&Undo Read data from radio"));
    const MemoryImage read = state_.RadioImage;

    // Back, one step at a time, by Ctrl+Z and by the menu.
    Undo();
    // Undoing the read brings back the state after the delete, so row 1 empties, row 4 fills again
    // and the step's name moves over to Redo.
    EXPECT_EQ(state_.RadioImage, deleted);
    EXPECT_EQ(Receive(1), QString());
    EXPECT_EQ(Receive(4), QStringLiteral("145.50000"));
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miRedo")), QStringLiteral("&Redo Read data from radio"));
    EXPECT_TRUE(Bar().IsEnabled(kEdit, QStringLiteral("miRedo")));
    Click("miEdit", "miUndo");
    EXPECT_EQ(state_.RadioImage, moved);
    EXPECT_EQ(Receive(2), QStringLiteral("146.52000"));
    Undo();
    EXPECT_EQ(state_.RadioImage, edited);
    EXPECT_EQ(Receive(5), QStringLiteral("145.50000"));
    EXPECT_EQ(Receive(4), QString());
    // Still modified, because the typed channel 2 remains. Only the next undo reaches the image as
    // it was opened, and the modified state clears by itself there.
    EXPECT_TRUE(state_.IsModified());
    Undo();
    EXPECT_EQ(state_.RadioImage, opened);
    EXPECT_EQ(Receive(2), QString());
    EXPECT_FALSE(state_.IsModified()); // back at the file as it was opened
    EXPECT_EQ(Title(), TitleOf(file));

    // The Open itself: the title follows the file name back.
    Undo();
    // Opening a file is a step too. Undoing it brings back the file name as well as the image, and
    // since it was the first step, Undo is greyed out afterwards.
    EXPECT_EQ(Title(), TitleOf(QStringLiteral("Untitled.dat")));
    EXPECT_EQ(Receive(5), QString());
    EXPECT_FALSE(state_.IsModified());
    EXPECT_FALSE(Bar().IsEnabled(kEdit, QStringLiteral("miUndo")));
    Undo(); // nothing left: nothing happens
    EXPECT_EQ(Title(), TitleOf(QStringLiteral("Untitled.dat")));

    // And forward again: Ctrl+Y, Ctrl+Shift+Z and the menu.
    Keys(Qt::Key_Y, Qt::ControlModifier);
    // Redo of the open restores both the file name and the image, without the file being chosen
    // again.
    EXPECT_EQ(Title(), TitleOf(file));
    EXPECT_EQ(state_.RadioImage, opened);
    Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(state_.RadioImage, edited);
    EXPECT_EQ(Receive(2), QStringLiteral("146.52000"));
    Click("miEdit", "miRedo");
    EXPECT_EQ(state_.RadioImage, moved);
    Keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(state_.RadioImage, deleted);
    Keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(state_.RadioImage, read);
    EXPECT_EQ(Receive(1), QStringLiteral("438.50000"));
    EXPECT_FALSE(state_.IsModified()); // the read took the baseline
    EXPECT_FALSE(Bar().IsEnabled(kEdit, QStringLiteral("miRedo")));

    // The Edit menu speaks the language of the moment.
    Click("miLanguage", "miChinese");
    // The step was recorded while the program was in English, yet its name now appears in Chinese,
    // so the captions have to be put together anew when the language changes.
    EXPECT_EQ(Bar().Caption(MenuBarBand, kEdit), QStringLiteral(u"编辑(&E)"));
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miUndo")), QStringLiteral(u"撤销 从对讲机读取数据(&U)"));
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miRedo")), QStringLiteral(u"重做(&R)"));
}

// The other windows that write the image: their OK is a step, and an undo
// while they are open shows them the image put back.
TEST_F(SafetyNetWindowTest, OptionalFeaturesAndMemoryMapOkAreUndoneWithTheirWindowsFollowing)
{
    MDIForm1 &window = Start();
    const MemoryImage start = state_.RadioImage;
    // Looks the list up afresh on each call, because the form is destroyed when it closes and a
    // kept pointer would dangle. It gives null when no form is open.
    auto optionsList = [&window] {
        auto *form = window.findChild<frmSet *>();
        return form ? form->findChild<QComboBox *>(QStringLiteral("CboSet0")) : nullptr;
    };
    auto clickOk = [](QWidget *form, const char *name) {
        ASSERT_NE(form, nullptr);
        auto *ok = form->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        // A widget closed with deferred deletion is not destroyed by processEvents() when called
        // from outside an event loop, so the deletion is sent explicitly. Without it the closed
        // form would still be found as a child of the window.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    };

    Click("miProgram", "miFunctionSet");
    ASSERT_NE(optionsList(), nullptr);
    // The starting choice is remembered instead of assumed, and the checks use it as a base: one
    // press of Down must give shown + 1, and an undo must return to shown.
    const int shown = optionsList()->currentIndex();
    QTest::keyClick(optionsList(), Qt::Key_Down);
    ASSERT_EQ(optionsList()->currentIndex(), shown + 1);
    clickOk(window.findChild<frmSet *>(), "Command1_0");
    ASSERT_EQ(window.findChild<frmSet *>(), nullptr);
    const MemoryImage optionsSet = state_.RadioImage;
    // Makes sure that OK really changed the image; otherwise the undo and redo checks below would
    // hold even if neither did anything.
    ASSERT_NE(optionsSet, start);
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miUndo")), QStringLiteral("&Undo Optional Features"));

    Click("miProgram", "miFunctionSet"); // open again: it shows the new choice
    ASSERT_EQ(optionsList()->currentIndex(), shown + 1);
    // The form stays open during undo and redo, so its list has to follow the image and not the
    // choice it was opened with.
    Click("miEdit", "miUndo");
    EXPECT_EQ(state_.RadioImage, start);
    EXPECT_EQ(optionsList()->currentIndex(), shown);
    Click("miEdit", "miRedo");
    EXPECT_EQ(state_.RadioImage, optionsSet);
    EXPECT_EQ(optionsList()->currentIndex(), shown + 1);
    Click("miProgram", "miFunctionSet"); // closed without storing: no step
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miUndo")), QStringLiteral("&Undo Optional Features"));

    constexpr int kOffset = 0x2A0;
    window.ShowMemoryMap();
    frmMemoryMap *map = window.memoryMap();
    ASSERT_NE(map, nullptr);
    auto *cells = map->findChild<QTableView *>(QStringLiteral("msgMemory"));
    ASSERT_NE(cells, nullptr);
    // CellOfOffset gives a row and column that count from 1, so 1 is taken off each for the
    // model's index.
    const MemoryMapCell cell = CellOfOffset(kOffset);
    const QModelIndex at = cells->model()->index(cell.row - 1, cell.col - 1);
    // As in TypeIntoCell(), the cell must be in view before its rectangle can be clicked.
    cells->scrollTo(at);
    QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, cells->visualRect(at).center());
    QTest::keyClicks(Focused(), QStringLiteral("5A"));
    QTest::keyClick(Focused(), Qt::Key_Return);
    clickOk(map, "cmdOK");
    // The two typed digits are read as hexadecimal: "5A" becomes the byte 0x5A at the chosen
    // offset.
    ASSERT_EQ(state_.RadioImage[kOffset], 0x5A);
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miUndo")), QStringLiteral("&Undo Memory Map"));

    // OK closed the map, so it is shown again and the pointers are fetched anew. The undo below
    // must reach the table while it is open.
    window.ShowMemoryMap();
    map = window.memoryMap();
    cells = map->findChild<QTableView *>(QStringLiteral("msgMemory"));
    Undo();
    EXPECT_EQ(state_.RadioImage, optionsSet);
    EXPECT_EQ(cells->model()->index(cell.row - 1, cell.col - 1).data().toString(),
              CellText(optionsSet[kOffset]));
    Keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(state_.RadioImage[kOffset], 0x5A);
    EXPECT_EQ(cells->model()->index(cell.row - 1, cell.col - 1).data().toString(), QStringLiteral("5A"));
}

TEST_F(SafetyNetWindowTest, AnImportOfChannelsIsOneStep)
{
    Start();
    // Channel 5 gets a value that the list will overwrite, while channel 6 stays empty. The one
    // undo then has to restore a replaced channel and remove an added one.
    TypeIntoCell(5, 1, QStringLiteral("146"));
    const MemoryImage before = state_.RadioImage;
    const QString csv = files_.filePath(QStringLiteral("club.csv"));
    QFile list(csv);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Location,Frequency\n5,150\n6,151\n");
    // Closing flushes the text to the disk before the program opens the file.
    list.close();

    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        // With the folder set first, typing the bare file name is enough to find the list.
        dialog->setDirectory(files_.path());
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QFileInfo(csv).fileName());
        // The summary of what the import kept comes next.
        WhenModal([](QWidget *summary) { QTest::keyClick(summary, Qt::Key_Enter); }, dialog);
        QTest::keyClick(name, Qt::Key_Return);
    });
    Click("miFile", "miImportChannels");
    ASSERT_EQ(Receive(6), QStringLiteral("151.00000"));
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miUndo")), QStringLiteral("&Undo Import channels"));

    Undo();
    EXPECT_EQ(state_.RadioImage, before);
    EXPECT_EQ(Receive(5), QStringLiteral("146.00000"));
    EXPECT_EQ(Receive(6), QString());
    // The caption is back at the edit made before the import, which shows that both imported
    // channels were undone by a single step.
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miUndo")), QStringLiteral("&Undo Edit channel 5"));
}

TEST_F(SafetyNetWindowTest, ABatchApplyReachesTheImageAsOneStep)
{
    MDIForm1 &window = Start();
    const MemoryImage start = state_.RadioImage;
    Click("miProgram", "miBatchEdit");
    // Carries out pending deletions first, so that the search below cannot find a window that is
    // only waiting to be destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *batch = window.mdiArea()->findChild<FrmBatch *>();
    ASSERT_NE(batch, nullptr);
    auto *apply = batch->findChild<QPushButton *>(QStringLiteral("Command1_0"));
    ASSERT_NE(apply, nullptr);
    // Applies the batch window's own starting values; the test needs only that they fill the
    // channels, whatever the frequencies are.
    QTest::mouseClick(apply, Qt::LeftButton);
    QApplication::processEvents();

    ASSERT_FALSE(Receive(1).isEmpty());
    // Compares the image with the grid for one row at the top and one far down, so a batch that
    // reached only the form or only the first rows would be noticed.
    EXPECT_EQ(DecodeChannel(state_, 1)[1], Receive(1)); // in the image at once
    EXPECT_EQ(DecodeChannel(state_, 128)[1], Receive(128));
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miUndo")), QStringLiteral("&Undo Batch ChannelEdit"));

    Undo();
    EXPECT_EQ(state_.RadioImage, start);
    EXPECT_EQ(Receive(1), QString());
    // One undo empties the history. Had each channel been a step of its own, Undo would still be
    // enabled here.
    EXPECT_FALSE(Bar().IsEnabled(kEdit, QStringLiteral("miUndo")));
}

TEST_F(SafetyNetWindowTest, AReadLeavesABackupOfWhatTheRadioHolds)
{
    // No byte of the radio's memory is 0xFF, so every byte read shows.
    QByteArray memory(MemoryImage::Size, Qt::Uninitialized);
    // The remainder of a division by 255 runs from 0 to 254: byte 0 is 3, byte 35 is 248, and byte
    // 36 wraps to 0. The pattern repeats only after 255 bytes, so data that lands a few bytes off
    // shows as a difference.
    for (int i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<char>((i * 7 + 3) % 255);
    RadioSim radio;
    radio.setMemory(memory);
    UseRadio(radio);
    Start();
    Click("miCommunicationPort", "miPort2");
    // Taken before the read, since the bytes that a read does not fetch are expected to keep these
    // values.
    const MemoryImage before = state_.RadioImage;

    ReadFromRadio();
    const QStringList reads = Backups(QStringLiteral("read"));
    ASSERT_EQ(reads.size(), 1) << QDir(BackupsFolder()).entryList().join(' ').toStdString();
    EXPECT_TRUE(QFileInfo(reads.first()).fileName().endsWith(QStringLiteral("_read_unknown-model.dat")));
    const datafile::ReadResult backup = datafile::ReadDataFile(reads.first());
    ASSERT_EQ(backup.status, datafile::ReadResult::Status::Ok);
    // The backup must equal the image after the read, that is, the merged result and not the raw
    // bytes from the radio alone.
    EXPECT_EQ(backup.image, state_.RadioImage);

    // Every byte a read fetches is the radio's; the others are untouched.
    MemoryImage expected = before;
    int fetched = 0;
    // Builds the expected image from the read's own list of steps; the last step is left out of
    // the loop. Each range gives a radio address, and taking off BaseAddress turns it into an
    // index valid for both the image and the simulator's memory.
    for (int step = 1; step < ReadLastStep; ++step) {
        const std::optional<CloneRange> range = ReadStepRange(step);
        ASSERT_TRUE(range) << step;
        for (int a = range->address - MemoryImage::BaseAddress;
             a < range->address - MemoryImage::BaseAddress + range->length; ++a) {
            expected[a] = static_cast<uint8_t>(memory.at(a));
            ++fetched;
        }
    }
    // Guards the comparison below: if the ranges came back nearly empty, expected would stay close
    // to before and the test would say little about the channels.
    EXPECT_GE(fetched, ProgramState::ChannelMax * ChannelRecordSize);
    EXPECT_EQ(backup.image, expected);
}

TEST_F(SafetyNetWindowTest, AWriteLeavesABackupOfWhatWasWritten)
{
    RadioSim radio({QStringLiteral("--band-low"), QStringLiteral("1360"), QStringLiteral("--band-high"),
                    QStringLiteral("4800")});
    UseRadio(radio);
    Start();
    Click("miCommunicationPort", "miPort2");
    TypeIntoCell(3, 1, QStringLiteral("446.1"));
    TypeIntoCell(77, 1, QStringLiteral("150.125"));

    WriteToRadio();
    // Waits for the simulator to end its session before its memory is read, as the dialog's
    // closing says nothing about the other side being done.
    ASSERT_TRUE(radio.waitForSessionsEnded(1));
    const QStringList writes = Backups(QStringLiteral("write"));
    ASSERT_EQ(writes.size(), 1);
    const datafile::ReadResult backup = datafile::ReadDataFile(writes.first());
    ASSERT_EQ(backup.status, datafile::ReadResult::Status::Ok);
    EXPECT_EQ(backup.image, state_.RadioImage);
    // What went to the radio: every channel record as the backup holds it.
    MemoryImage radioAfter;
    ASSERT_TRUE(radioAfter.assign(radio.memory()));
    // Only the channel records are compared between radio and backup. The other bytes are left out
    // of this comparison, so a difference there does not fail the test.
    for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
        const int offset = ProgramState::ChannelRecordOffset(n);
        for (int k = 0; k < ChannelRecordSize; ++k)
            ASSERT_EQ(radioAfter[offset + k], backup.image[offset + k]) << "channel " << n << " byte " << k;
    }
    // Decodes the record straight from the radio's bytes: 446.1 typed into row 3 must arrive as
    // 446.10000.
    EXPECT_EQ(DecodeChannelRecord(radioAfter.data() + ProgramState::ChannelRecordOffset(3), 0)[1],
              QStringLiteral("446.10000"));
    // A write leaves just its own kind of backup, so nothing may be filed under "read".
    EXPECT_TRUE(Backups(QStringLiteral("read")).isEmpty());
}

TEST_F(SafetyNetWindowTest, RecentFilesInTheFileMenuAndAMissingOneRemoved)
{
    const QString a = files_.filePath(QStringLiteral("a.dat"));
    // The ampersand in the name is deliberate: in a menu caption a single one marks the access
    // key, so the program has to double it for the name to show as it is.
    const QString b = files_.filePath(QStringLiteral("b&c.dat"));
    ASSERT_TRUE(datafile::WriteDataFile(ImageWithChannels({{1, QStringLiteral("145.00000")}}), a).isEmpty());
    ASSERT_TRUE(datafile::WriteDataFile(ImageWithChannels({{1, QStringLiteral("146.00000")}}), b).isEmpty());

    MDIForm1 &first = Start();
    EXPECT_FALSE(Bar().IsVisible(kFile, QStringLiteral("miRecent1")));
    EXPECT_FALSE(Bar().IsVisible(kFile, QStringLiteral("miRecentSeparator")));
    first.OpenDataFile(a);
    first.OpenDataFile(b);
    Exit();

    MDIForm1 &window = Start(); // the list comes back from the settings store
    // The file opened last comes first. Only the name's ampersand is doubled; the one before the
    // number stays single, so that the digit works as access key.
    EXPECT_EQ(Bar().Caption(kFile, QStringLiteral("miRecent1")),
              QStringLiteral("&1 %1").arg(QString(b).replace('&', "&&")));
    EXPECT_EQ(Bar().Caption(kFile, QStringLiteral("miRecent2")), QStringLiteral("&2 %1").arg(a));
    EXPECT_FALSE(Bar().IsVisible(kFile, QStringLiteral("miRecent3")));
    Click("miFile", "miRecent2");
    EXPECT_EQ(Title(), TitleOf(a));
    EXPECT_EQ(Receive(1), QStringLiteral("145.00000"));
    // Opening the second entry moves it to the top instead of listing it twice, which pushes b
    // down to second place for the next part.
    EXPECT_EQ(Bar().Caption(kFile, QStringLiteral("miRecent1")), QStringLiteral("&1 %1").arg(a));

    ASSERT_TRUE(QFile::remove(b));
    BoxSeen box;
    // The answer is prepared before the click, because the box blocks until someone closes it.
    AnswerBox(box, QMessageBox::Ok);
    Click("miFile", "miRecent2");
    ASSERT_EQ(box.count, 1);
    EXPECT_EQ(box.caption, QStringLiteral("ZQ-P3"));
    EXPECT_EQ(box.text,
              QStringLiteral("%1 no longer exists and has been removed from the recent files.").arg(b));
    // The failed open leaves the current file as it was; only the list changes, both in the menu
    // and in the stored settings.
    EXPECT_EQ(Title(), TitleOf(a));
    EXPECT_FALSE(Bar().IsVisible(kFile, QStringLiteral("miRecent2")));
    EXPECT_EQ(OpenSettings()->value(QStringLiteral("RecentFiles")).toStringList(), QStringList{a});
    (void)window;
}

TEST_F(SafetyNetWindowTest, OpenBackupStartsInTheBackupsFolder)
{
    Start();
    const MemoryImage image = ImageWithChannels({{9, QStringLiteral("440.00000")}});
    // No read or write has happened in this test, so the folder may not exist and is made here.
    ASSERT_TRUE(QDir().mkpath(BackupsFolder()));
    const QString backup = BackupsFolder() + QStringLiteral("/2024-05-01_12-00-00_read_unknown-model.dat");
    ASSERT_TRUE(datafile::WriteDataFile(image, backup).isEmpty());

    QString shownFolder;
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        // Noted before anything is typed, so it is the folder the dialog opened with.
        shownFolder = dialog->directory().absolutePath();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Only the bare name is typed. The file can be found only if the dialog really stands in
        // the backups folder.
        QTest::keyClicks(name, QFileInfo(backup).fileName());
        QTest::keyClick(name, Qt::Key_Return);
    });
    Click("miFile", "miOpenBackup");
    EXPECT_EQ(Bar().Caption(kFile, QStringLiteral("miOpenBackup")), QStringLiteral(u"Open &Backup…"));
    EXPECT_EQ(shownFolder, QDir(BackupsFolder()).absolutePath());
    EXPECT_EQ(state_.RadioImage, image);
    EXPECT_EQ(Receive(9), QStringLiteral("440.00000"));
}

TEST_F(SafetyNetWindowTest, AnExitKeepsUnsavedChangesForTheNextStartAndASaveRemovesThem)
{
    Start();
    TypeIntoCell(7, 1, QStringLiteral("433.5"));
    const MemoryImage edited = state_.RadioImage;
    // The recovery file is there right after the edit, without waiting for a timer or for the
    // window to close.
    EXPECT_EQ(RecoveryFiles().size(), 1);
    Exit(); // asks nothing
    EXPECT_EQ(RecoveryFiles().size(), 1);

    // The state belongs to the fixture and outlives the window. Without a fresh one the edit would
    // still be in memory, and the test would pass even if nothing had been recovered.
    state_ = ProgramState();
    MDIForm1 &window = Start();
    BoxSeen question;
    AnswerBox(question, QMessageBox::Yes);
    // The offer is made by an explicit call, after the answer to its question has been prepared.
    window.OfferRecovery();
    ASSERT_EQ(question.count, 1);
    EXPECT_EQ(question.text,
              QStringLiteral(
                  "Unsaved changes of an earlier session were found (file: Untitled.dat). Restore them?"));
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(state_.RadioImage, edited);
    EXPECT_EQ(Receive(7), QStringLiteral("433.50000"));
    // The recovery is itself a step, so the user can take it back like an edit.
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miUndo")),
              QStringLiteral("&Undo Recover unsaved changes"));
    EXPECT_EQ(RecoveryFiles().size(), 1); // now this session's own

    const QString saved = files_.filePath(QStringLiteral("kept.dat"));
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(files_.path());
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Selects whatever name the dialog suggests, so that the typed name replaces it and is not
        // added to it.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QFileInfo(saved).fileName());
        QTest::keyClick(name, Qt::Key_Return);
    });
    Click("miFile", "miSaveAs");
    EXPECT_EQ(datafile::ReadDataFile(saved).image, edited);
    // Once the changes are in a file of the user's own there is nothing left to recover, and the
    // recovery file goes.
    EXPECT_TRUE(RecoveryFiles().isEmpty());
}

// The program itself, killed with SIGKILL after an edit: the next start on
// the same settings and data folders offers the edit back, byte for byte.
TEST_F(SafetyNetWindowTest, AfterTheProgramIsKilledTheNextStartRestoresTheEdit)
{
    // The program's data folder is $XDG_DATA_HOME/ZQ-P3, named after it.
    const QString testName = QCoreApplication::applicationName();
    // This process must use the program's name, or AppDataFolder() would point to a different
    // folder from the one the child writes to.
    QCoreApplication::setApplicationName(QStringLiteral("ZQ-P3"));
    // Puts the name back however the test ends; a failed ASSERT returns early and would skip a
    // plain call at the end.
    const auto restoreName = qScopeGuard([&] { QCoreApplication::setApplicationName(testName); });
    const QString recoveryFile = AppDataFolder() + QStringLiteral("/recovery/recovery-1.dat");
    // Built in this process from a fresh state, so it matches the child's image only if the typed
    // frequency is the child's one change to its image.
    const MemoryImage expected = ImageWithChannels({{1, QStringLiteral("146.52000")}});

    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child shares this test's settings and data folders, which is what later lets the window
    // started here find what the child left.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings_.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome_.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (int port = 1; port <= 4; ++port)
        environment.insert(QStringLiteral("ZQP3_COM%1").arg(port), QStringLiteral("/nonexistent/port"));
    app.setProcessEnvironment(environment);
    // The keys go to the child on its command line; the line end after the frequency completes the
    // entry. The edit lands in channel 1, as the expected image says.
    app.start(QStringLiteral(ZQP3_APP_PATH), {QStringLiteral("--keys"), QStringLiteral("146.52\n")});
    ASSERT_TRUE(app.waitForStarted(20000));
    // The edit's step writes the recovery file; wait for it, however slow the machine.
    const bool written = QTest::qWaitFor(
        [&] { return datafile::ReadDataFile(recoveryFile).status == datafile::ReadResult::Status::Ok; },
        60000);
    ASSERT_TRUE(written) << app.readAllStandardError().toStdString();
    // SIGKILL cannot be caught, so the child gets no chance to save, release its lock or tidy up.
    // What is on the disk now is all the next start has.
    ASSERT_EQ(::kill(static_cast<pid_t>(app.processId()), SIGKILL), 0);
    ASSERT_TRUE(app.waitForFinished(20000));
    EXPECT_EQ(app.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(
        QFile::exists(AppDataFolder() + QStringLiteral("/recovery/recovery-1.lock"))); // never released
    EXPECT_EQ(datafile::ReadDataFile(recoveryFile).image, expected);

    // Started again on the same folders (settings_ is the child's XDG_CONFIG_HOME).
    MDIForm1 &window = Start();
    // The lock file is still there from the killed child, so its mere presence must not keep the
    // recovery from being offered.
    BoxSeen question;
    AnswerBox(question, QMessageBox::Yes);
    window.OfferRecovery();
    ASSERT_EQ(question.count, 1);
    EXPECT_EQ(question.defaultButton, QMessageBox::Yes);
    EXPECT_EQ(state_.RadioImage, expected);
    EXPECT_EQ(Receive(1), QStringLiteral("146.52000"));
    // The restored edit has not been saved to a data file, so the state must count as modified.
    EXPECT_TRUE(state_.IsModified());
    EXPECT_FALSE(QFile::exists(recoveryFile)); // taken over by this session
}

} // namespace
