// The test mode window on the offscreen platform, driven by real key and
// mouse events; the exchanges run against the simulated radio pacing at
// 2400 baud.
#include "model/ProgramState.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"
#include "support/RadioSim.h"
#include "support/TestSettings.h"
#include "support/TimingPriority.h"
#include "support/TuningMemory.h"
#include "testmodewindow/UpDownControl.h"
#include "testmodewindow/frmTestMode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture that owns one window at a time and drives it through its named child controls. A test
// calls Open first, since Control looks the controls up in window_. The usual path is then Choose
// or ClickNode, a click on Left, WaitFor("&OK"), adjusting, and WaitFor("&Run"), with ExpectIdle
// and ExpectAdjusting checking the two resting states.
class TestModeWindow : public ::testing::Test {
protected:
    // The window is destroyed first, then the events still posted are run, so that nothing left
    // over from one test is delivered during the next.
    void TearDown() override
    {
        window_.reset();
        QApplication::processEvents();
    }

    // Replaces the window held so far, so a reference from an earlier Open dangles afterwards. The
    // new window is built before the old one is destroyed, because the assignment evaluates its
    // right side first. The default device suits tests that never need a radio.
    frmTestMode &Open(const QString &device = QStringLiteral("/dev/zqp3-no-such-device"))
    {
        window_ = std::make_unique<frmTestMode>(state_, device);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // Keyboard focus needs an active window. Without this, the checks on hasFocus and the
        // select-on-focus behaviour would depend on the platform activating the window.
        QApplication::setActiveWindow(window_.get());
        return *window_;
    }

    // Looks a control up by type and object name together. A miss records a failure with the name
    // but still returns null, because the ASSERT macros work only in functions that return void.
    template <typename T> T *Control(const char *name)
    {
        T *control = window_->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QPushButton *Left() { return Control<QPushButton>("CmdDev(0)"); }
    QPushButton *Right() { return Control<QPushButton>("CmdDev(1)"); }
    QSlider *Slider() { return Control<QSlider>("SldDev"); }
    QLineEdit *Box() { return Control<QLineEdit>("TxtDev"); }
    QTreeWidget *Tree() { return Control<QTreeWidget>("TreeTest"); }

    // Clicks the tree node showing `text` (the root when empty).
    void ClickNode(int child)
    {
        QTreeWidget *tree = Tree();
        QTreeWidgetItem *root = tree->topLevelItem(0);
        // `child` is a zero-based index below the root, and a negative number takes the root
        // itself: ClickNode(3) clicks the fourth item, ClickNode(-1) the root.
        QTreeWidgetItem *node = child < 0 ? root : root->child(child);
        const QRect rect = tree->visualItemRect(node);
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the tree. An item that is not laid out has an invalid rectangle. The
        // assertion then leaves only this function, and the calling test runs on with its failure
        // recorded.
        ASSERT_TRUE(rect.isValid());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Brings the window to the item and option pair of one stored value. Items count from 1 and
    // tree children from 0, so item 5 is child 4. It works only while idle, because the tree and
    // both option groups are disabled during an adjustment.
    void Choose(const StoredTuning &t)
    {
        ClickNode(t.item - 1);
        QTest::mouseClick(Control<QRadioButton>(t.high ? "Optdev1(1)" : "Optdev1(0)"), Qt::LeftButton);
        QTest::mouseClick(Control<QRadioButton>(t.narrow ? "Optdev2(1)" : "Optdev2(0)"), Qt::LeftButton);
    }

    // Waits until the left button reads `caption` and no exchange is in flight.
    bool WaitFor(const QString &caption, int timeoutMs = 5000)
    {
        // Runs the event loop until both conditions hold. The caption alone is not enough: it
        // already reads "&OK" while a new slider value is still on its way, so the exchange must
        // have ended too. If both hold at the start, it returns true at once.
        return QTest::qWaitFor(
            [&] { return Left()->text() == caption && !window_->session().isExchangeInFlight(); }, timeoutMs);
    }

    // A twip is 1/1440 inch, so the result follows the screen's resolution: at 96 dpi, 1815 twips
    // are 121 pixels, 1500 are 100 and 60 are 4.
    int Pixels(int twips) const { return qRound(twips * window_->logicalDpiX() / 1440.0); }

    // The captions are the English ones, so this fits only a window opened with LanguageIndex 0. A
    // closed port is part of being idle: each run opens it and gives it back.
    void ExpectIdle()
    {
        EXPECT_EQ(Left()->text(), "&Run");
        EXPECT_EQ(Right()->text(), "&Close");
        EXPECT_TRUE(Tree()->isEnabled());
        EXPECT_TRUE(Control<QGroupBox>("fraDev1")->isEnabled());
        EXPECT_TRUE(Control<QGroupBox>("fraDev2")->isEnabled());
        EXPECT_FALSE(window_->session().isPortOpen());
    }
    // While a value is live, the item and both options are locked, so the value on the slider
    // keeps belonging to the code that was read. Only the four controls that change, store or drop
    // the value stay usable.
    void ExpectAdjusting()
    {
        EXPECT_EQ(Left()->text(), "&OK");
        EXPECT_EQ(Right()->text(), "&Cancel");
        EXPECT_FALSE(Tree()->isEnabled());
        EXPECT_FALSE(Control<QGroupBox>("fraDev1")->isEnabled());
        EXPECT_FALSE(Control<QGroupBox>("fraDev2")->isEnabled());
        for (QWidget *w : {static_cast<QWidget *>(Slider()), static_cast<QWidget *>(Box()),
                           static_cast<QWidget *>(Left()), static_cast<QWidget *>(Right())})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }

    // Members are built in this order and destroyed in reverse, so settings_ is in place before
    // state_ is constructed and outlives both state_ and the window.
    TestSettings settings_;
    ProgramState state_;
    std::unique_ptr<frmTestMode> window_;
};

// A double click as the window system delivers it: press, release, double
// click, release.
void DoubleClick(QWidget *widget)
{
    QTest::mousePress(widget, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton);
    QTest::mouseDClick(widget, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton);
}

// Collects, in log order, the values the simulator reports as live: "A code 10 -> live value 171"
// yields 171. The code itself is not returned, so the result is clear only for a log in which one
// code was adjusted.
QList<int> LiveValues(const QString &log)
{
    QList<int> values;
    static const QRegularExpression live(QStringLiteral("A code \\d+ -> live value (\\d+)"));
    for (auto it = live.globalMatch(log); it.hasNext();)
        values << it.next().captured(1).toInt();
    return values;
}

} // namespace

TEST_F(TestModeWindow, OpensIdleOnTheFirstItemWithItsCaptionsInBothLanguages)
{
    // The language is set before Open, so the window is built with it. The second round replaces
    // the window that the first round closed.
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        state_.LanguageIndex = language;
        frmTestMode &window = Open();
        const auto text = [&](int id) { return LoadText(language, id); };
        EXPECT_EQ(window.windowTitle(), text(TextId::TestModeName));
        QTreeWidgetItem *root = Tree()->topLevelItem(0);
        EXPECT_EQ(root->text(0), text(TextId::TuningItems));
        // The last two captions join a fixed prefix to the translated word without a space, so
        // English shows "QTDeviation".
        const QStringList items{text(TextId::RfHighPower),      text(TextId::RfMidPower),
                                text(TextId::RfLowPower),       text(TextId::MaxDeviation),
                                "QT" + text(TextId::Deviation), "DQT" + text(TextId::Deviation)};
        ASSERT_EQ(root->childCount(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(root->child(i)->text(0), items[i]);
        EXPECT_EQ(Tree()->currentItem(), root->child(0));
        EXPECT_EQ(Control<QGroupBox>("FraDev")->title(), text(TextId::RfHighPower));
        EXPECT_EQ(Control<QGroupBox>("fraDev1")->title(), text(TextId::TestFrequency));
        EXPECT_EQ(Control<QGroupBox>("fraDev2")->title(), text(TextId::HeaderBandwidth));
        EXPECT_EQ(Control<QRadioButton>("Optdev1(0)")->text(), text(TextId::Low));
        EXPECT_EQ(Control<QRadioButton>("Optdev1(1)")->text(), text(TextId::High));
        EXPECT_EQ(Control<QRadioButton>("Optdev2(0)")->text(), "25KHz");
        EXPECT_EQ(Control<QRadioButton>("Optdev2(1)")->text(), "12.5KHz");
        EXPECT_TRUE(Control<QRadioButton>("Optdev1(0)")->isChecked());
        EXPECT_TRUE(Control<QRadioButton>("Optdev2(0)")->isChecked());
        EXPECT_EQ(Control<QLabel>("LblDev(0)")->text(), text(TextId::Minimum));
        EXPECT_EQ(Control<QLabel>("LblDev(1)")->text(), text(TextId::Maximum));
        EXPECT_EQ(Control<QLabel>("LblDev(2)")->text(), text(TextId::Data) + "  :");
        EXPECT_EQ(Left()->text(), text(TextId::Run));
        EXPECT_EQ(Right()->text(), text(TextId::CloseWindow));
        EXPECT_EQ(Slider()->minimum(), 0);
        EXPECT_EQ(Slider()->maximum(), 255);
        EXPECT_EQ(Slider()->value(), 0);
        EXPECT_EQ(Box()->text(), "0");
        EXPECT_EQ(Box()->maxLength(), 3);
        // The session counts items from 1, so the first tree child is item 1 before anything has
        // been clicked.
        EXPECT_EQ(window.session().TuningItem(), 1);
        EXPECT_EQ(window.session().TestState(), TuningSession::Idle);
        EXPECT_FALSE(window.session().isPortOpen());
        EXPECT_FALSE(Control<QWidget>("PicSplit")->isVisible());
        EXPECT_EQ(Control<QWidget>("PicTree")->width(), Pixels(1815));
        EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "a fixed window";
        // The right button closes the window while idle.
        QTest::mouseClick(Right(), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
}

TEST_F(TestModeWindow, TreeClicksChooseTheItemAndTheSliderMaximum)
{
    frmTestMode &window = Open();
    auto *upDown = Control<UpDownControl>("UdDev");
    // Child 3 is item 4, the one here whose range goes up to 511. The slider and the up-down
    // control must both take the new maximum, or one could reach values that the other refuses.
    ClickNode(3); // Max Deviation
    EXPECT_EQ(window.session().TuningItem(), 4);
    EXPECT_EQ(Control<QGroupBox>("FraDev")->title(), "Max Deviation");
    EXPECT_EQ(Slider()->maximum(), 511);
    EXPECT_EQ(upDown->maximum(), 511);
    Slider()->setFocus();
    QTest::keyClick(Slider(), Qt::Key_End);
    EXPECT_EQ(Slider()->value(), 511);
    EXPECT_EQ(Box()->text(), "511");
    EXPECT_EQ(upDown->value(), 511);

    // Narrowing the range pulls a value that no longer fits down with it: 511 becomes 255, and the
    // box must follow the slider.
    ClickNode(2); // RF Low Power: back to 255
    EXPECT_EQ(window.session().TuningItem(), 3);
    EXPECT_EQ(Slider()->maximum(), 255);
    EXPECT_EQ(Slider()->value(), 255);
    EXPECT_EQ(Box()->text(), "255");
    EXPECT_EQ(upDown->maximum(), 255);
    // One click on the down button takes 255 to 254, which shows that the button, slider and box
    // share one value.
    QTest::mouseClick(upDown->downButton(), Qt::LeftButton);
    EXPECT_EQ(Slider()->value(), 254);
    EXPECT_EQ(Box()->text(), "254");

    ClickNode(4);
    EXPECT_EQ(Control<QGroupBox>("FraDev")->title(), "QTDeviation");
    ClickNode(-1); // the root selects RF High Power
    EXPECT_EQ(window.session().TuningItem(), 1);
    // The item number is expected right after the click, but the tree's current item and selection
    // are checked only once pending events have run.
    QApplication::processEvents();
    EXPECT_EQ(Tree()->currentItem(), Tree()->topLevelItem(0)->child(0));
    EXPECT_EQ(Tree()->selectedItems(), QList<QTreeWidgetItem *>{Tree()->topLevelItem(0)->child(0)});
    EXPECT_EQ(Control<QGroupBox>("FraDev")->title(), "RF High Power");
}

TEST_F(TestModeWindow, TheValueBoxTakesDigitsClampsOnEnterAndEscapeRestoresTheRadioValue)
{
    frmTestMode &window = Open();
    QLineEdit *box = Box();
    QTest::mouseClick(box, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), "0") << "focus selects the whole text";
    // Of the seven keys, 7, 0 and 0 get through and fill the three places, so the 9 is dropped by
    // the length limit and not by the filter.
    QTest::keyClicks(box, "7a0-0.9");
    EXPECT_EQ(box->text(), "700") << "letters and signs are dropped; three characters at most";
    EXPECT_EQ(Slider()->value(), 0) << "typing alone does not move the slider";
    // 700 passes the length limit but not the range. Enter is the point where the box is clamped
    // to 255 and the slider takes the value over.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "255");
    EXPECT_EQ(Slider()->value(), 255);

    // Two backspaces turn "255" into "2" only if Enter leaves the cursor at the end with nothing
    // selected. A selected text would vanish with the first key.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "2");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(box->text(), "0") << "the value last read from the radio (none yet: 0)";
    EXPECT_EQ(Slider()->value(), 255) << "Escape leaves the slider where it is";
    EXPECT_TRUE(window.isVisible()) << "Escape in the box does not close the window";

    box->selectAll();
    QTest::keyClicks(box, "42");
    QTest::keyClick(box, Qt::Key_Tab); // leaving the box validates it
    EXPECT_EQ(Slider()->value(), 42);
    box->setFocus();
    box->clear();
    // A click on the group box's frame takes the focus from the box, which validates it just as
    // Tab did. The slider stood at 42 before, so 0 proves that the empty text was really applied.
    QTest::mouseClick(Control<QGroupBox>("FraDev"), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(Slider()->value(), 0) << "an empty box counts as 0";
}

TEST_F(TestModeWindow, TheSplitterStopsAt1500TwipsAndShortOfTheRightEdge)
{
    Open();
    auto *handle = Control<QWidget>("ImgSplit");
    auto *bar = Control<QWidget>("PicSplit");
    auto *tree = Control<QWidget>("PicTree");
    auto *test = Control<QWidget>("PicTest");
    const int rightEdge = test->x() + test->width();
    // At 96 dpi the left stop is 100 pixels, and the right stop lies 8 pixels short of the right
    // pane's edge.
    const int minimum = Pixels(1500);
    const int maximum = rightEdge - Pixels(120);
    // The bar lands at the handle's left edge plus the mouse's x in the handle.
    struct Case {
        int mouseX;
        int expectedFrom; // the handle's left edge before the drag
        int expectedWidth;
    };
    // The drags build on each other: each starts where the one before ended, so their order
    // matters. The second leaves from the left stop, at 96 dpi 100 + 32 = 132, and the last goes
    // back 18 pixels from the right stop. A 0 in expectedFrom means that the starting edge is not
    // checked.
    const Case cases[] = {
        {-Pixels(1815), 0, minimum}, // far left: stops at 1500 twips
        {32, minimum, minimum + 32}, // a plain drag
        {5000, 0, maximum},          // far right: stops 120 twips short of the right edge
        {-18, maximum, maximum - 18},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mouseX);
        // The press lies 2 pixels inside the handle, and that offset is not subtracted later. A
        // drag to x = 32 therefore moves the edge by 32, not by 30.
        const QPoint press(2, 20);
        QTest::mousePress(handle, Qt::LeftButton, {}, press);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->x(), handle->x());
        EXPECT_TRUE(window_->SplitterDragging());
        if (c.expectedFrom > 0) {
            EXPECT_EQ(handle->x(), c.expectedFrom);
        }
        // Moving changes the bar alone, already limited to the two stops. The panes take their new
        // widths on release.
        QTest::mouseMove(handle, QPoint(c.mouseX, 20));
        EXPECT_EQ(bar->x(), c.expectedWidth) << "the bar shows where the splitter will land";
        EXPECT_EQ(tree->width(), c.expectedFrom > 0 ? c.expectedFrom : tree->width()) << "nothing moves yet";
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(c.mouseX, 20));
        EXPECT_FALSE(bar->isVisible());
        EXPECT_FALSE(window_->SplitterDragging());
        EXPECT_EQ(tree->width(), c.expectedWidth);
        EXPECT_EQ(handle->x(), c.expectedWidth);
        // The right pane begins 60 twips after the handle's left edge and gives up or gains width,
        // so its right edge stays put wherever the splitter lands.
        EXPECT_EQ(test->x(), c.expectedWidth + Pixels(60));
        EXPECT_EQ(test->x() + test->width(), rightEdge);
        EXPECT_EQ(Tree()->geometry(), tree->rect()) << "the tree fills its pane";
    }
}

TEST_F(TestModeWindow, RunReadsEveryItemWithEveryOptionPairThatChangesItsCode)
{
    RadioSim sim({"--pace"});
    sim.setMemory(TuningMemory());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    frmTestMode &window = Open(sim.devicePath());
    // Counts the runs finished so far. It is raised just before each wait, so every round waits
    // for its own session to end before the next click opens the port again.
    int sessions = 0;
    for (const StoredTuning &t : StoredTunings) {
        SCOPED_TRACE(testing::Message() << "code " << t.code);
        Choose(t);
        QTest::mouseClick(Left(), Qt::LeftButton);
        ASSERT_TRUE(WaitFor("&OK")) << sim.log().toStdString();
        ExpectAdjusting();
        EXPECT_EQ(Slider()->value(), t.value);
        EXPECT_EQ(Box()->text(), QString::number(t.value));
        EXPECT_EQ(window.session().RadioValue(), t.value);
        // The space after the number keeps code 1 from matching a line about code 10.
        EXPECT_TRUE(sim.waitForLog(QStringLiteral("T code %1 ").arg(t.code))) << sim.log().toStdString();
        QTest::mouseClick(Right(), Qt::LeftButton);
        ASSERT_TRUE(WaitFor("&Run"));
        ExpectIdle();
        ASSERT_TRUE(sim.waitForSessionsEnded(++sessions));
    }
    // No message box may be left open, and reading and cancelling every item must leave the
    // simulated memory exactly as it was loaded.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(sim.memory(), TuningMemory());
}

TEST_F(TestModeWindow, TheSliderReachesTheRadioAndOKSavesItAtTheItemsAddressOnly)
{
    RadioSim sim({"--pace"});
    sim.setMemory(TuningMemory());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    frmTestMode &window = Open(sim.devicePath());
    Choose(StoredTunings[10]); // QT Deviation, High, 12.5K: code 10 at 0xAEF1
    QTest::mouseClick(Left(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor("&OK")) << sim.log().toStdString();
    ASSERT_EQ(Slider()->value(), 170);

    // Quick steps: the first goes out, the others come while it is on its way.
    Slider()->setFocus();
    // The burst has to be typed while the first value is on its way, a moment the test cannot
    // reach in straight-line code. The timer looks every millisecond, from inside the event loop
    // that the later wait runs, for an adjust exchange that expects one byte.
    QTimer typist;
    bool typed = false;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        const TuningSession &session = window.session();
        if (!typed && session.TestState() == TuningSession::AdjustExchange && session.ExpectedLength() == 1) {
            // Set before the keys are sent, so the burst is typed once however often the timer
            // fires.
            typed = true;
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(Slider(), Qt::Key_Right);
            QTest::keyClick(Slider(), Qt::Key_PageUp);
        }
    });
    typist.start(1);
    QTest::keyClick(Slider(), Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed; }));
    // The first key gives 171, three more give 174, and Page Up adds 5, which makes 179.
    EXPECT_EQ(Box()->text(), "179");
    ASSERT_TRUE(WaitFor("&OK"));
    ASSERT_TRUE(sim.waitForLog(QStringLiteral("live value 179"))) << sim.log().toStdString();
    // Values that arrive during an exchange are not queued. 172, 173 and 174 never reach the
    // radio, and when the exchange ends only the newest value, 179, is sent.
    EXPECT_EQ(LiveValues(sim.log()), (QList<int>{171, 179}));
    // A drag with the mouse: the box follows the thumb, the radio gets the
    // value where the thumb is let go.
    QSlider *slider = Slider();
    QStyleOptionSlider option;
    // QSlider's own initStyleOption is protected, so the option is filled in by hand. The style
    // needs the range and position to work out where the thumb is drawn.
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    const QPoint thumb =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    // The press must hit the thumb itself. Elsewhere on the slider it would not begin a drag.
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(slider, thumb + QPoint(40, 0));
    EXPECT_GT(slider->sliderPosition(), 179);
    EXPECT_EQ(Box()->text(), QString::number(slider->sliderPosition()));
    EXPECT_EQ(slider->value(), 179) << "the value settles when the thumb is let go";
    QTest::mouseRelease(slider, Qt::LeftButton, {}, thumb + QPoint(40, 0));
    ASSERT_TRUE(WaitFor("&OK"));
    // How far 40 pixels move the value depends on the slider's width and style, so the result is
    // read from the box and not written down as a number.
    const int shown = Box()->text().toInt();
    EXPECT_EQ(Slider()->value(), shown);
    ASSERT_TRUE(sim.waitForLog(QStringLiteral("live value %1 ").arg(shown))) << sim.log().toStdString();
    const QList<int> live = LiveValues(sim.log());
    ASSERT_FALSE(live.isEmpty());
    EXPECT_EQ(live.last(), shown) << "the last value shown is the last the radio got";
    // Two values went out before the drag, so there is room for a few more but not for one per
    // step of the thumb.
    EXPECT_LT(live.size(), 6) << "no queue of every step";

    QTest::mouseClick(Left(), Qt::LeftButton); // OK
    ASSERT_TRUE(WaitFor("&Run"));
    ExpectIdle();
    ASSERT_TRUE(sim.waitForSessionsEnded(1));
    QByteArray expected = TuningMemory();
    // The image starts at address 0xA000, so the byte for 0xAEF1 sits at index 0xEF1.
    expected[0xEF1] = static_cast<char>(shown);
    EXPECT_EQ(sim.memory().toHex(' '), expected.toHex(' ')) << "one byte at 0xAEF1; 0xAEF2 as it was";
    EXPECT_EQ(window.session().TuningItem(), 5);
}

TEST_F(TestModeWindow, ADoubleClickOnRunSavesNothingAndCancelLeavesTheMemory)
{
    RadioSim sim({"--pace"});
    sim.setMemory(TuningMemory());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    Open(sim.devicePath());
    ClickNode(3); // Max Deviation, Low, 25K: 500
    // The second click arrives while the Run exchange is still in flight. If it counted as a click
    // on OK, the value just read would be saved and the session ended.
    DoubleClick(Left());
    EXPECT_EQ(Left()->text(), "&Run") << "still the Run exchange";
    ASSERT_TRUE(WaitFor("&OK")) << sim.log().toStdString();
    ExpectAdjusting();
    EXPECT_EQ(Slider()->value(), 500);
    ASSERT_TRUE(sim.waitForLog("T code 3 "));
    // One copy of the log serves the checks below: one handshake and one read show that the second
    // click started nothing, and the absence of "done" shows that the session is still open.
    const QString log = sim.log();
    EXPECT_EQ(log.count("frame 0: handshake"), 1) << log.toStdString();
    EXPECT_EQ(log.count("T code 3 "), 1) << log.toStdString();
    EXPECT_FALSE(log.contains("done")) << log.toStdString();

    // A typed value goes to the radio; Cancel stores nothing.
    QTest::mouseClick(Box(), Qt::LeftButton);
    QApplication::processEvents();
    // Focus has selected the old text, so the typed "12" replaces "500" and is not appended to it.
    QTest::keyClicks(Box(), "12");
    QTest::keyClick(Box(), Qt::Key_Enter);
    ASSERT_TRUE(WaitFor("&OK"));
    EXPECT_TRUE(sim.waitForLog("A code 3 -> live value 12 ")) << sim.log().toStdString();
    // The first click starts leaving the test state, and the second must not start it again: the
    // log checked below holds "done -> left" exactly once.
    DoubleClick(Right());
    ASSERT_TRUE(WaitFor("&Run"));
    ExpectIdle();
    ASSERT_TRUE(sim.waitForSessionsEnded(1));
    EXPECT_EQ(sim.memory(), TuningMemory());
    EXPECT_EQ(sim.log().count("done -> left"), 1);
    EXPECT_FALSE(sim.log().contains("W save"));
}

TEST_F(TestModeWindow, APortThatCannotBeOpenedShowsTheSystemsText)
{
    Open(QStringLiteral("/dev/zqp3-no-such-device"));
    QString caption, text;
    // Starts at a value other than the expected one, so NoIcon below can only have come from the
    // message box.
    QMessageBox::Icon icon = QMessageBox::Warning;
    QTimer answerer;
    // The click on Run does not return until the message box is closed, so a timer has to read and
    // answer it from within the box's own event loop. If no box appears, the caption stays empty
    // and the checks below fail.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    answerer.start(10);
    QTest::mouseClick(Left(), Qt::LeftButton);
    EXPECT_EQ(caption, "ZQ-P3");
    EXPECT_TRUE(text.startsWith("cannot open /dev/zqp3-no-such-device: ")) << text.toStdString();
    // Then the likely cause and what to do.
    EXPECT_TRUE(text.contains("\n\nLikely cause: There is no device /dev/zqp3-no-such-device.\nWhat to do: "))
        << text.toStdString();
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    ExpectIdle();
}

TEST_F(TestModeWindow, ASilentRadioReturnsTheWindowToIdleAndSaysWhatFailedWithinASecond)
{
    const TimingPriority priority;
    struct Case {
        const char *fault;
        bool adjust;       // the silence meets the first adjust
        const char *first; // the message's first line
    };
    // The fault's number picks the exchange that goes unanswered. With silence@1 the read fails.
    // With silence@2 the read succeeds with 500, and one Left key then sends 499, which gets no
    // answer.
    const Case cases[] = {
        {"silence@1", false, "The value could not be read from the radio: no answer within 500 ms."},
        {"silence@2", true, "The value 499 could not be sent to the radio: no answer within 500 ms."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        RadioSim sim({"--pace", "--fault", c.fault});
        sim.setMemory(TuningMemory());
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        Open(sim.devicePath());
        ClickNode(3); // Max Deviation, Low, 25K: 500
        QTest::mouseClick(Left(), Qt::LeftButton);
        if (c.adjust) {
            ASSERT_TRUE(WaitFor("&OK"));
            Slider()->setFocus();
            QTest::keyClick(Slider(), Qt::Key_Left);
        }
        QElapsedTimer clock;
        clock.start();
        qint64 silenceAt = -1;
        QMessageBox *box = nullptr;
        // Watches the log for the start of the silence and the window for the message, for 5
        // seconds at most. The short qWait runs the event loop, which the window needs in order to
        // notice the missing answer.
        while (clock.elapsed() < 5000 && !box) {
            if (silenceAt < 0 && sim.waitForLog(QStringLiteral("[fault: silence]"), 1, 1))
                silenceAt = clock.elapsed();
            box = window_->findChild<QMessageBox *>(QStringLiteral("TuningFailed"));
            QTest::qWait(1);
        }
        ASSERT_GE(silenceAt, 0) << sim.log().toStdString();
        ASSERT_NE(box, nullptr) << "no message";
        // Counted from when the silence was seen in the log, not from the click, so the time for
        // the handshake and the earlier exchanges is left out.
        const qint64 toMessage = clock.elapsed() - silenceAt;
        RecordProperty(std::string("silence_to_message_ms_") + c.fault, static_cast<int>(toMessage));
        EXPECT_LE(toMessage, 1000);
        ExpectIdle();
        const QString text = box->text();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.first))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Likely cause: "))) << text.toStdString();
        // The warning must appear exactly when an adjustment failed: the radio may have taken 499
        // without its answer arriving, while a failed read has changed nothing.
        EXPECT_EQ(text.contains(QStringLiteral("The radio may still run the unsaved value 499 until it is "
                                               "switched off and on again")),
                  c.adjust)
            << text.toStdString();
        QTest::keyClick(box, Qt::Key_Enter);
        // The window goes before the simulator, which is destroyed at the end of this round, so it
        // never outlives the device it was opened on.
        window_.reset();
    }

    // In Chinese.
    RadioSim sim({"--silent"});
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    state_.LanguageIndex = 1;
    Open(sim.devicePath());
    QTest::mouseClick(Left(), Qt::LeftButton);
    QMessageBox *box = nullptr;
    // The predicate also stores the box it finds, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (box = window_->findChild<QMessageBox *>(QStringLiteral("TuningFailed"))) != nullptr; },
        5000));
    EXPECT_TRUE(box->text().startsWith(QStringLiteral(u"无法从对讲机读取数值：500 毫秒内没有应答。")))
        << box->text().toStdString();
    QTest::keyClick(box, Qt::Key_Enter);
    state_.LanguageIndex = 0;
}

// The close box while a value is live leaves the radio's test state first,
// as Cancel does, and stores nothing.
TEST_F(TestModeWindow, TheCloseBoxWhileAdjustingLeavesTheTestStateThenCloses)
{
    RadioSim sim({"--pace"});
    sim.setMemory(TuningMemory());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    Open(sim.devicePath());
    ClickNode(3);
    QTest::mouseClick(Left(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor("&OK")) << sim.log().toStdString();
    QTest::mouseClick(Box(), Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClicks(Box(), "12");
    QTest::keyClick(Box(), Qt::Key_Enter);
    ASSERT_TRUE(WaitFor("&OK"));
    ASSERT_TRUE(sim.waitForLog("A code 3 -> live value 12 ")) << sim.log().toStdString();

    window_->close(); // what the close box and Alt+F4 do
    // close() may return with the window still showing, because the radio has to leave its test
    // state first. The window hides once that exchange is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->isVisible(); }, 5000));
    ASSERT_TRUE(sim.waitForSessionsEnded(1)) << sim.log().toStdString();
    EXPECT_EQ(sim.log().count("done -> left"), 1) << sim.log().toStdString();
    EXPECT_FALSE(sim.log().contains("W save"));
    EXPECT_EQ(sim.memory(), TuningMemory());
}
