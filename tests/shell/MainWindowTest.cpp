/*
 * Drives the real main window through its menus, toolbar, status bar and keyboard, then checks the
 * captions, the program state, the stored settings and the bytes of the channel image. The tests
 * share a fixture: Start brings up a window on a program state, Click runs a command by band and
 * tool name, Bar and Setting read back the results. A modal window holds up the Click that opens
 * it, so its handler is handed to WhenModal before the click and has to close the window itself.
 * Tests that need particular serial ports replace the port environment before the window is made.
 */
#include "MainWindowFixture.h"

#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "files/DataFile.h"
#include "link/PortProbe.h"
#include "link/SerialPortNames.h"
#include "shell/MainStatusBar.h"
#include "model/ChannelCodec.h"
#include "model/ModelCodes.h"
#include "shell/frmModel.h"
#include "texts/StringTable.h"
#include "testmodewindow/frmTestMode.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMenu>
#include <QContextMenuEvent>
#include <QTimer>
#include <QToolBar>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// One expected text: the command bar's entry under band and tool must equal string id of the
// string table. Captions and tool tips share this shape.
struct CaptionRow {
    const char *band;
    const char *tool;
    int id;
};

// Every caption RefreshMainFace sets from the string table.
const CaptionRow kCaptions[] = {
    {"Menu Bar", "miFile", 1001},
    {"Menu Bar", "miProgram", 1020},
    {"Menu Bar", "miClone", 1992},
    {"Menu Bar", "miSetup", 1027},
    {"Menu Bar", "miHelp", 1041},
    {"miFile", "miNew", 1002},
    {"miFile", "miOpen", 1003},
    {"miFile", "miSave", 1004},
    {"miFile", "miSaveAs", 1005},
    {"miFile", "miPrint", 1006},
    {"miFile", "miPrintPreview", 1007},
    {"miFile", "miExit", 1008},
    {"miProgram", "miCH-Information", 1012},
    {"miProgram", "miFunctionSet", 1013},
    {"miSetup", "miTestMode", 1023},
    {"miClone", "miRead", 1021},
    {"miClone", "miWrite", 1022},
    {"miClone", "miFleetWrite", 1940},
    {"miClone", "miOpenLogFolder", 1964},
    {"miSetup", "miCommunicationPort", 1028},
    {"miSetup", "miLanguage", 1029},
    {"miSetup", "miPortDevices", 1600},
    {"miHelp", "miAbout", 1043},
    {"miLanguage", "miChinese", 1991},
    {"miLanguage", "miEnglish", 1990},
};

// The toolbar repeats tools of the menus, so band and tool together name an entry: miNew has
// caption 1002 under miFile and tool tip 1112 under tlbAction.
const CaptionRow kToolTips[] = {
    {"tlbAction", "miNew", 1112},   {"tlbAction", "miOpen", 1113}, {"tlbAction", "miSave", 1114},
    {"tlbAction", "miPrint", 1115}, {"tlbAction", "miRead", 1116}, {"tlbAction", "miWrite", 1117},
    {"tlbAction", "miAbout", 1118},
};

// Compares the whole command bar with the string table for language, 0 being English and 1
// Chinese. The checks are non-fatal and print the tool name, so one run lists every wrong caption.
void ExpectFaceInLanguage(CommandBar &bar, int language)
{
    for (const CaptionRow &row : kCaptions) {
        EXPECT_EQ(bar.Caption(QString::fromLatin1(row.band), QString::fromLatin1(row.tool)),
                  LoadText(language, row.id))
            << row.tool;
    }
    for (const CaptionRow &row : kToolTips) {
        EXPECT_EQ(bar.ToolTip(QString::fromLatin1(row.band), QString::fromLatin1(row.tool)),
                  LoadText(language, row.id))
            << row.tool;
    }
    // Port captions do not come from the string table and are the same in both languages. The
    // ampersand makes the digit the access key: port 3 reads "COM&3".
    for (int port = 1; port <= 4; ++port) {
        EXPECT_EQ(bar.Caption(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort%1").arg(port)),
                  QStringLiteral("COM&%1").arg(port));
    }
    // Each mark is compared with the language, not just the expected one with true, so a mark left
    // on the other language fails too.
    EXPECT_EQ(bar.IsChecked(QStringLiteral("miLanguage"), QStringLiteral("miEnglish")), language == 0);
    EXPECT_EQ(bar.IsChecked(QStringLiteral("miLanguage"), QStringLiteral("miChinese")), language == 1);
    // The layout supplies these two captions, in one language.
    EXPECT_EQ(bar.Caption(QStringLiteral("miProgram"), QStringLiteral("miModel")), QStringLiteral("&Model"));
    EXPECT_EQ(bar.Caption(QStringLiteral("miProgram"), QStringLiteral("miBatchEdit")),
              QStringLiteral("&BatchEdit"));
}

// Types text into the channel grid's current cell as a user would: the
// first character opens the cell editor, the rest go to whatever has focus.
void TypeIntoGrid(ChannelForm &form, const QString &text)
{
    // The text must not be empty, since its first character is read unconditionally, and must be
    // Latin-1, since each character is sent as a single byte.
    form.grid()->setFocus();
    QTest::keyClick(form.grid(), text.at(0).toLatin1());
    for (qsizetype i = 1; i < text.size(); ++i) {
        // The focus is looked up again for each character, because the first key moves it from the
        // grid to the cell editor. Without a focus widget the grid takes the key.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.grid();
        QTest::keyClick(target, text.at(i).toLatin1());
    }
}

// Fixes the defaults a user meets before any setting has been stored: language, model code, port,
// title, marks, window size and status bar.
TEST_F(MainWindowFixture, FirstStartWithAnEmptyStore)
{
    MDIForm1 &window = Start();
    ExpectFaceInLanguage(Bar(), 0);
    EXPECT_EQ(state_.LanguageIndex, 0);
    EXPECT_EQ(state_.ModelCode, 4);
    EXPECT_EQ(state_.ComPortNumber, 1);
    EXPECT_FALSE(state_.IsModified());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ZQ-P3[100 - 550 MHz]{ FileName: Untitled.dat]"));

    // No serial port exists: every port entry is disabled, port 1 stays selected.
    for (int port = 1; port <= 4; ++port) {
        const QString tool = QStringLiteral("miPort%1").arg(port);
        EXPECT_FALSE(Bar().IsEnabled(QStringLiteral("miCommunicationPort"), tool)) << port;
        EXPECT_EQ(Bar().IsChecked(QStringLiteral("miCommunicationPort"), tool), port == 1) << port;
    }
    EXPECT_EQ(window.MSBar()->PortPanelText(), QStringLiteral("COM1"));
    // The panel shows the short port name, while its tool tip carries the device path behind it.
    EXPECT_EQ(window.MSBar()->PortPanel()->toolTip(), QStringLiteral("/nonexistent/zqp3-test-port-1"));

    EXPECT_TRUE(Checked("miProgram", "miCH-Information"));
    EXPECT_FALSE(Checked("miProgram", "miFunctionSet"));
    EXPECT_FALSE(Checked("miProgram", "miBatchEdit"));
    EXPECT_FALSE(Bar().IsVisible(QStringLiteral("miSetup"), QStringLiteral("miTestMode")));
    EXPECT_FALSE(Bar().IsVisible(QStringLiteral("miSetup"), QStringLiteral("miSeparator")));

    // The channel editor shows the empty default image.
    ASSERT_NE(window.channelForm(), nullptr);
    EXPECT_TRUE(window.channelSubWindow()->isVisible());
    EXPECT_EQ(window.channelForm()->windowTitle(), LoadText(0, 1100));
    EXPECT_TRUE(window.channelForm()->ReceiveText(1).isEmpty());

    // 0.75 of the screen's height, 1.5 times as wide (at most the screen's
    // width), centred.
    const QRect screen = window.screen()->geometry();
    // The same integer arithmetic as the window's sizing. A screen of 1280 x 1024 gives 768 high
    // and 1152 wide; on an upright one of 1080 x 1920 the width of 2160 is cut to 1080.
    const int height = screen.height() * 3 / 4;
    EXPECT_EQ(window.height(), height);
    EXPECT_EQ(window.width(), std::min(height * 3 / 2, screen.width()));
    // One pixel of play, because QRect::center() rounds to whole pixels when a side is even.
    EXPECT_LE(std::abs(window.geometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(window.geometry().center().y() - screen.center().y()), 1);

    // Date, time and port panels, from left to right.
    EXPECT_LT(window.MSBar()->DatePanel()->x(), window.MSBar()->TimePanel()->x());
    EXPECT_LT(window.MSBar()->TimePanel()->x(), window.MSBar()->PortPanel()->x());
    // The date and time panels show now.
    const QLocale locale;
    EXPECT_EQ(window.MSBar()->DatePanel()->text(),
              locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    const QTime shown = QTime::fromString(window.MSBar()->TimePanel()->text(), QStringLiteral("HH:mm:ss"));
    // This has to come before the comparison: secsTo returns 0 for an invalid time, so unreadable
    // text would pass as the current time.
    ASSERT_TRUE(shown.isValid());
    EXPECT_LE(std::abs(shown.secsTo(QTime::currentTime())), 2);
}

TEST_F(MainWindowFixture, TimePanelKeepsItselfCurrent)
{
    MDIForm1 &window = Start();
    QLabel *time = window.MSBar()->TimePanel();
    const QString first = time->text();
    // The text changes once a second, so 1500 ms is enough for one change. qWaitFor keeps the
    // event loop turning, without which the panel could not update itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return time->text() != first; }, 1500));
}

// The port probes do not hold the start: they begin once the window has
// been painted, run side by side from the event loop, and each port's entry
// follows its probe's result.
TEST_F(MainWindowFixture, ThePortProbesRunBesideTheStartAndEnableThePortsThatOpen)
{
    // Declared ahead of everything that opens their paths, and read again at the end, so they have
    // to stay open for the whole test.
    TestSerialDevice devices[4];
    QStringList paths;
    for (const TestSerialDevice &device : devices) {
        ASSERT_TRUE(device.isOpen());
        paths << device.devicePath();
    }
    // Reset first, because a plain assignment would build the new environment before destroying
    // the old one, and the old one's cleanup would then run after the new one's setup.
    ports_.reset();
    ports_ = std::make_unique<PortEnvironment>(paths);
    // Made by hand instead of through Start, since the test has to look at the window between its
    // construction and its first showing.
    window_ = std::make_unique<MDIForm1>(state_);
    // Made, and no port opened yet: nothing waits for them.
    EXPECT_FALSE(window_->PortChecksRunning());
    // Connected before show, so that no signal can be missed. The count must end at 1:
    // PortsChecked is raised once for the four ports together, not once for each.
    int checked = 0;
    QObject::connect(window_.get(), &MDIForm1::PortsChecked, [&] { ++checked; });
    window_->show();
    // The second condition covers probes that start and finish between two polls. Waiting for the
    // running state alone would then time out although all went well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->PortChecksRunning() || checked > 0; }, 10000));
    WaitForPortChecks();
    EXPECT_EQ(checked, 1);
    for (int port = 1; port <= 4; ++port)
        EXPECT_TRUE(
            Bar().IsEnabled(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort%1").arg(port)));
    // The whole traffic is compared, so a port probed twice would fail as well as one never
    // probed.
    for (TestSerialDevice &device : devices)
        EXPECT_EQ(device.readWritten(), QByteArray("ATI1\r"));
}

TEST_F(MainWindowFixture, LanguageOneBringsChineseFromTheStart)
{
    WriteSetting(QStringLiteral("Language"), QStringLiteral("1"));
    MDIForm1 &window = Start();
    EXPECT_EQ(state_.LanguageIndex, 1);
    ExpectFaceInLanguage(Bar(), 1);
    // Read from the menu bar's own action, which shows that the caption reached the visible menu
    // and not only the command bar's records.
    EXPECT_EQ(window.menuBar()->actions().constFirst()->text(), QStringLiteral("文件(&F)"));
    EXPECT_EQ(window.channelForm()->windowTitle(), LoadText(1, 1100));
}

// Follows the model through four program runs. Exit stores the image's model byte as a decimal
// number, and the next start takes the model code from its low four bits: 255 (0xFF) gives 15, 247
// (0xF7) gives 7 and 242 (0xF2) gives 2.
TEST_F(MainWindowFixture, ModelIsPersistedThroughTheImagesModelByte)
{
    // Start and exit without the model dialog: the default image's 0xFF.
    {
        // Each block has a program state of its own, so only the stored settings carry over from
        // one run to the next.
        ProgramState state;
        Start(state);
        Exit();
        EXPECT_EQ(Setting(QStringLiteral("Model")), QStringLiteral("255"));
        EXPECT_EQ(Setting(QStringLiteral("language")), QStringLiteral("0"));
    }
    {
        ProgramState state;
        Start(state);
        EXPECT_EQ(state.ModelCode, 15);
        // Model code 7 ("450 - 470(MHz)", UHF position 6) through the dialog.
        WhenModal([](QWidget *modal) {
            auto *dialog = qobject_cast<frmModel *>(modal);
            // A fatal assertion leaves only this lambda, before the null pointer is used; the test
            // body goes on after Click.
            ASSERT_NE(dialog, nullptr);
            dialog->CboModel[1]->setFocus();
            QTest::keyClick(dialog->CboModel[1], Qt::Key_Down);
            QTest::keyClick(dialog->CboModel[1], Qt::Key_Down);
            // Pressing the dialog's button raises a question that holds up that press, so the
            // answer is arranged first. The dialog is passed along because it is itself still
            // modal at this moment.
            WhenModal(
                [](QWidget *question) {
                    auto *box = qobject_cast<QMessageBox *>(question);
                    ASSERT_NE(box, nullptr);
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                },
                modal);
            QTest::mouseClick(dialog->Command1[0], Qt::LeftButton);
        });
        Click("miProgram", "miModel");
        EXPECT_EQ(state.ModelCode, 7);
        Exit();
        EXPECT_EQ(Setting(QStringLiteral("Model")), QStringLiteral("247"));
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("f2.dat"));
    {
        ProgramState state;
        Start(state);
        EXPECT_EQ(state.ModelCode, 7);
        MemoryImage image = state.RadioImage;
        // The byte of the image that carries the model. It is changed in a separate image and
        // reaches the program only by way of the file.
        image.at(61, 2) = 0xF2;
        // WriteDataFile reports success with an empty result.
        ASSERT_TRUE(datafile::WriteDataFile(image, file).isEmpty());
        window_->OpenDataFile(file);
        EXPECT_EQ(state.CurrentFileName, file);
        EXPECT_EQ(state.ModelCode, 7); // opening a file does not change it
        Exit();
        EXPECT_EQ(Setting(QStringLiteral("Model")), QStringLiteral("242"));
    }
    {
        ProgramState state;
        Start(state);
        // The model byte of the file opened in the last run takes effect only now: 242 was stored
        // at exit, and its low four bits are 2.
        EXPECT_EQ(state.ModelCode, 2);
    }
}

TEST_F(MainWindowFixture, PortEntriesFollowTheProbeAndSelectionMovesTheMark)
{
    TestSerialDevice com2;
    TestSerialDevice com4;
    ASSERT_TRUE(com2.isOpen() && com4.isOpen());
    ports_.reset();
    // The list starts at port 1, and an empty path stands for a port without a device, so only
    // ports 2 and 4 can open.
    ports_ = std::make_unique<PortEnvironment>(
        QStringList{QString(), com2.devicePath(), QString(), com4.devicePath()});
    MDIForm1 &window = Start();
    // Readable straight after Start, which returns only when the probes are done.
    EXPECT_EQ(com2.readWritten(), QByteArray("ATI1\r"));
    EXPECT_EQ(com4.readWritten(), QByteArray("ATI1\r"));

    const QString band = QStringLiteral("miCommunicationPort");
    auto enabled = [&](int port) { return Bar().IsEnabled(band, QStringLiteral("miPort%1").arg(port)); };
    auto marked = [&](int port) { return Bar().IsChecked(band, QStringLiteral("miPort%1").arg(port)); };
    EXPECT_FALSE(enabled(1));
    EXPECT_TRUE(enabled(2));
    EXPECT_FALSE(enabled(3));
    EXPECT_TRUE(enabled(4));
    // Port 1 did not open and its entry is disabled, yet it stays selected: probe results enable
    // entries but never move the selection.
    EXPECT_EQ(state_.ComPortNumber, 1);
    EXPECT_TRUE(marked(1));

    Click("miCommunicationPort", "miPort4");
    EXPECT_EQ(state_.ComPortNumber, 4);
    // All four entries are looked at, so the old mark must be gone as well as the new one set.
    for (int port = 1; port <= 4; ++port)
        EXPECT_EQ(marked(port), port == 4) << port;
    EXPECT_EQ(window.MSBar()->PortPanelText(), QStringLiteral("COM4"));
    EXPECT_EQ(window.MSBar()->PortPanel()->toolTip(), com4.devicePath());

    // A click on a disabled entry does nothing.
    Click("miCommunicationPort", "miPort3");
    EXPECT_EQ(state_.ComPortNumber, 4);
    EXPECT_FALSE(marked(3));

    Click("miCommunicationPort", "miPort2");
    EXPECT_EQ(state_.ComPortNumber, 2);
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(4));
    EXPECT_EQ(window.MSBar()->PortPanelText(), QStringLiteral("COM2"));
    EXPECT_EQ(window.MSBar()->PortPanel()->toolTip(), com2.devicePath());

    // A language switch keeps the selected port marked and shown.
    Click("miLanguage", "miChinese");
    EXPECT_TRUE(marked(2));
    EXPECT_EQ(window.MSBar()->PortPanelText(), QStringLiteral("COM2"));
}

TEST_F(MainWindowFixture, CtrlAltLeftPressOnTheStatusBarTogglesTheTestModeEntry)
{
    MDIForm1 &window = Start();
    const QString band = QStringLiteral("miSetup");
    // Every call also checks that the separator is shown exactly when the entry is, so the two
    // cannot drift apart unnoticed.
    auto shown = [&] {
        const bool entry = Bar().IsVisible(band, QStringLiteral("miTestMode"));
        EXPECT_EQ(Bar().IsVisible(band, QStringLiteral("miSeparator")), entry);
        return entry;
    };
    struct Press {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool toggles;
    };
    // The modifiers must match exactly: the third row adds Shift and must not toggle.
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const Press presses[] = {
        {Qt::LeftButton, ctrlAlt, true},
        {Qt::LeftButton, ctrlAlt, true},
        {Qt::LeftButton, ctrlAlt | Qt::ShiftModifier, false},
        {Qt::LeftButton, Qt::ControlModifier, false},
        {Qt::LeftButton, Qt::AltModifier, false},
        {Qt::LeftButton, Qt::NoModifier, false},
        {Qt::RightButton, ctrlAlt, false},
        {Qt::MiddleButton, ctrlAlt, false},
        {Qt::LeftButton, ctrlAlt, true},
    };
    // Flipped by each toggling press: true, then false, unchanged through the six refused presses,
    // then true again. The table thus ends with the entry shown, which the clicks below start
    // from.
    bool expected = false;
    EXPECT_FALSE(shown());
    // Names the press in a failure and alternates the target: even steps press the date panel, odd
    // steps the bar. The toggling presses at steps 0, 1 and 8 cover both.
    int step = 0;
    for (const Press &press : presses) {
        // Press on a panel and on the bar itself alike.
        QWidget *target = step % 2 ? static_cast<QWidget *>(window.MSBar()) : window.MSBar()->DatePanel();
        QTest::mousePress(target, press.button, press.modifiers, QPoint(3, 3));
        QTest::mouseRelease(target, press.button, press.modifiers, QPoint(3, 3));
        if (press.toggles)
            expected = !expected;
        EXPECT_EQ(shown(), expected) << "press " << step;
        ++step;
    }
    ASSERT_TRUE(shown());

    // A double click, through the window system, is two presses: it toggles
    // twice, never three times.
    const QPoint onBar = window.MSBar()->mapTo(&window, QPoint(3, 3));
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, ctrlAlt, onBar);
    EXPECT_TRUE(shown());
    // The 600 ms delay keeps this click from being joined with the one before it into another
    // double click.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, ctrlAlt, onBar, 600);
    EXPECT_FALSE(shown());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, ctrlAlt, onBar, 600);
    ASSERT_TRUE(shown());

    // The entry opens the test mode window, modal, on the selected port.
    QString title;
    // Title and device are copied out inside the handler and checked after Click, when the window
    // has already been closed.
    QString device;
    WhenModal([&](QWidget *modal) {
        auto *testMode = qobject_cast<frmTestMode *>(modal);
        ASSERT_NE(testMode, nullptr) << modal->metaObject()->className();
        EXPECT_TRUE(testMode->isModal());
        title = testMode->windowTitle();
        device = testMode->session().devicePath();
        QTest::keyClick(testMode, Qt::Key_Escape);
    });
    Click("miSetup", "miTestMode");
    EXPECT_EQ(title, QStringLiteral("Test Mode"));
    EXPECT_EQ(device, SerialPortDevice(1));
}

// For each command: whether it stores the grid first, and how to close what
// it opens.
struct DispatchCase {
    const char *band;
    const char *tool;
    // Whether channel 2 has reached the image once the command is over, be it through the
    // dispatcher or through the channel editor losing its activation.
    bool storesGrid;
    // True when Click returns only after a window has been dismissed; an Escape is then arranged
    // beforehand.
    bool opensModal;
};

TEST_F(MainWindowFixture, DispatcherCommitsTheCellAndStoresTheGridExactlyForMarkedCommands)
{
    TestSerialDevice com3;
    ASSERT_TRUE(com3.isOpen());
    ports_.reset();
    // Port 3 has to open for its row in the table, because a click on a disabled entry does
    // nothing and would prove nothing.
    ports_ = std::make_unique<PortEnvironment>(QStringList{QString(), QString(), com3.devicePath()});

    // The rows mix menu and toolbar bands, so commands from both go through the same checks.
    const DispatchCase cases[] = {
        {"miFile", "miNew", false, true},
        {"tlbAction", "miOpen", true, true},
        {"miFile", "miSave", true, true},
        {"miFile", "miSaveAs", true, true},
        {"miFile", "miExportChannels", true, true},
        {"miFile", "miImportChannels", true, true},
        {"tlbAction", "miPrint", true, true},
        {"miFile", "miPrintPreview", true, true},
        {"miClone", "miRead", false, true},
        {"tlbAction", "miWrite", true, true},
        {"miLanguage", "miChinese", true, false},
        {"miLanguage", "miEnglish", true, false},
        {"miCommunicationPort", "miPort3", false, false},
        {"miProgram", "miModel", false, true},
        {"tlbAction", "miAbout", false, true},
        {"miProgram", "miCH-Information", false, false},
        // The dispatcher does not store the grid, but the optional features
        // window, like the batch edit window, becomes the active child window
        // and the channel editor, deactivated, stores its grid.
        {"miProgram", "miFunctionSet", true, false},
        {"miProgram", "miBatchEdit", true, false},
        {"miSetup", "miTestMode", false, true},
        {"miSetup", "miPortDevices", false, true},
    };
    for (const DispatchCase &c : cases) {
        // A fresh state for every case, so that a grid stored by one command cannot pass for the
        // work of the next.
        ProgramState state;
        MDIForm1 &window = Start(state);
        ChannelForm &form = *window.channelForm();
        // Channel 2 changed in the grid alone, as the batch fill changes it...
        form.SetTextMatrix(2, 1, QStringLiteral("147"));
        // ...and a half-typed receive frequency in channel 1: the editor is still open.
        TypeIntoGrid(form, QStringLiteral("146.52"));
        // Focus away from the grid shows that a cell editor is open. Without this the commit
        // checked below would not be tested at all.
        ASSERT_NE(QApplication::focusWidget(), form.grid()) << c.tool << ": no cell editor opened";
        // The test mode entry is hidden after a start, so the status bar gesture has to bring it
        // up before it can be clicked.
        if (QLatin1String(c.tool) == QLatin1String("miTestMode")) {
            QTest::mousePress(window.MSBar(), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
            QTest::mouseRelease(window.MSBar(), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
        }

        if (c.opensModal) {
            WhenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        }
        Click(c.band, c.tool);
        // Lets events still waiting after the command run before the image is examined.
        QApplication::processEvents();

        // The cell editor was committed in every case, and a committed cell
        // reaches the image at once (as an undoable step)...
        EXPECT_EQ(form.ReceiveText(1), QStringLiteral("146.52000")) << c.tool;
        EXPECT_EQ(DecodeChannel(state, 1)[1], QStringLiteral("146.52000")) << c.tool;
        // ...and the image took the rest of the grid only where the command stores it.
        const bool stored = DecodeChannel(state, 2)[1] == QStringLiteral("147.00000");
        // Channel 2 alone can tell: it was set in the grid without a cell editor, so no commit
        // carries it to the image. Channel 1 arrives there with every command.
        EXPECT_EQ(stored, c.storesGrid) << c.tool;
        // The window works on the state declared in this loop body, so it has to go before that
        // state does.
        window_.reset();
    }
}

TEST_F(MainWindowFixture, LanguageSwitchStoresTheGridAndRecaptionsEverything)
{
    MDIForm1 &window = Start();
    // No Return follows, so the text is still in the cell editor when the language is switched,
    // and the switch has to commit it.
    TypeIntoGrid(*window.channelForm(), QStringLiteral("433.5"));
    Click("miLanguage", "miChinese");
    EXPECT_EQ(state_.LanguageIndex, 1);
    ExpectFaceInLanguage(Bar(), 1);
    EXPECT_EQ(window.channelForm()->windowTitle(), LoadText(1, 1100));
    EXPECT_EQ(window.channelForm()->ReceiveText(1), QStringLiteral("433.50000"));
    // The image's first byte has left its empty value, so the typed channel was stored and not
    // merely shown.
    EXPECT_NE(state_.RadioImage.at(0, 0), 0xFF);

    // Switching to the language already selected refreshes all the same.
    Bar().SetCaption(QStringLiteral("miFile"), QStringLiteral("miNew"), QStringLiteral("stale"));
    Click("miLanguage", "miChinese");
    // The planted "stale" would survive here if choosing the current language were skipped as no
    // change.
    ExpectFaceInLanguage(Bar(), 1);

    Click("miLanguage", "miEnglish");
    ExpectFaceInLanguage(Bar(), 0);
    EXPECT_EQ(window.channelForm()->ReceiveText(1), QStringLiteral("433.50000"));
}

TEST_F(MainWindowFixture, ChannelInformationToolHidesAndShowsTheEditor)
{
    MDIForm1 &window = Start();
    // Fetched once and used to the end: hiding or closing the editor must keep this object alive,
    // along with its grid.
    QMdiSubWindow *editor = window.channelSubWindow();
    Click("miProgram", "miCH-Information");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(Checked("miProgram", "miCH-Information"));
    Click("miProgram", "miCH-Information");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(Checked("miProgram", "miCH-Information"));

    // The editor's own close box hides it and removes the mark; the tool
    // shows it again, with the grid as it was.
    TypeIntoGrid(*window.channelForm(), QStringLiteral("150"));
    // The 150 is still being typed at this point, so the value read back below also shows that
    // closing commits the open cell.
    editor->close();
    QApplication::processEvents();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(Checked("miProgram", "miCH-Information"));
    Click("miProgram", "miCH-Information");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(Checked("miProgram", "miCH-Information"));
    EXPECT_EQ(window.channelForm()->ReceiveText(1), QStringLiteral("150.00000"));
}

TEST_F(MainWindowFixture, ExitAndUnknownToolsEndTheProgramWithTheSettingsStored)
{
    {
        ProgramState state;
        MDIForm1 &window = Start(state);
        Click("miLanguage", "miChinese");
        Click("miFile", "miExit");
        // Exit hides the window without destroying it, so the reference stays valid until the
        // reset below.
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(Setting(QStringLiteral("language")), QStringLiteral("1"));
        window_.reset();
    }
    {
        ProgramState state;
        MDIForm1 &window = Start(state);
        // Comes from the setting the first run stored at its exit, as the state is new.
        EXPECT_EQ(state.LanguageIndex, 1);
        // A name the dispatcher does not know ends the program just as miExit does.
        window.ToolClick(QStringLiteral("miNoSuchTool"));
        EXPECT_FALSE(window.isVisible());
    }
}

// A right click on the menu bar or the toolbar offers nothing: the toolbar
// cannot be hidden, and no internal band name is ever shown.
TEST_F(MainWindowFixture, NoContextMenuOnTheMenuBarOrToolbar)
{
    MDIForm1 &window = Start();
    for (QWidget *target :
         {static_cast<QWidget *>(window.menuBar()), static_cast<QWidget *>(Bar().ToolBar())}) {
        QStringList offered;
        // A context menu may run its own event loop inside sendEvent. A timer set beforehand still
        // fires there, notes the entries and closes the menu, so the test cannot hang.
        QTimer::singleShot(50, [&] {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *action : popup->actions())
                    offered << action->text();
                popup->close();
            }
        });
        // Close to the right edge, halfway down.
        const QPoint at(target->width() - 5, target->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        // Longer than the timer's 50 ms: when no menu holds up sendEvent, the timer fires here,
        // while the list it writes to still exists.
        QTest::qWait(80);
        EXPECT_TRUE(offered.isEmpty()) << offered.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(Bar().ToolBar()->isVisible());
}

TEST_F(MainWindowFixture, PrintAndPrintPreviewAreModalWindows)
{
    Start();
    for (const char *tool : {"miPrint", "miPrintPreview"}) {
        SCOPED_TRACE(tool);
        QString title;
        // Stays false if the handler never runs, so the check below also fails when no window
        // opens at all.
        bool modal = false;
        WhenModal([&](QWidget *window) {
            title = window->windowTitle();
            modal = window->isModal();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        Click("miFile", tool);
        EXPECT_TRUE(modal);
        EXPECT_FALSE(title.isEmpty());
    }
}

} // namespace

// The main window as the start sizes it on a 1280 x 1024, a 1920 x 1080 and
// a 1024 x 768 screen: every child window it opens lies inside the workspace,
// close box and buttons in view.
TEST_F(MainWindowFixture, ChildWindowsOpenInsideTheWorkspace)
{
    for (const QSize screen : {QSize(1280, 1024), QSize(1920, 1080), QSize(1024, 768)}) {
        SCOPED_TRACE(screen.width());
        MDIForm1 &window = Start();
        // The start's sizing applied to each listed screen instead of the real one: 1152 x 768,
        // 1215 x 810 and 864 x 576.
        const int height = screen.height() * 3 / 4;
        window.resize(std::min(height * 3 / 2, screen.width()), height);
        QApplication::processEvents();
        // The window was resized after its start, so the channel editor is fitted again to the new
        // workspace height.
        window.channelForm()->FitToArea(window.mdiArea()->viewport()->height());
        // Child windows are placed in the viewport's coordinates, so their geometry can be
        // compared with this rectangle directly.
        const QRect workspace = window.mdiArea()->viewport()->rect();
        for (const char *tool : {"miFunctionSet", "miBatchEdit"}) {
            SCOPED_TRACE(tool);
            Click("miProgram", tool);
            QMdiSubWindow *sub = window.mdiArea()->activeSubWindow();
            ASSERT_NE(sub, nullptr);
            // Rules out a command that opened nothing and left the channel editor active, which
            // would otherwise be measured in its place.
            ASSERT_NE(sub, window.channelSubWindow());
            // A window larger than the workspace in either direction cannot lie inside it. It must
            // then start at the top left corner, so that only its right or lower part is cut off.
            if (sub->width() <= workspace.width() && sub->height() <= workspace.height())
                EXPECT_TRUE(workspace.contains(sub->geometry()))
                    << sub->geometry().x() << "," << sub->geometry().y();
            else
                EXPECT_EQ(sub->geometry().topLeft(), QPoint(0, 0));
        }
        // Ends this run before the next round starts another window on the same fixture state.
        Exit();
    }
}
