/*
 * Drives the optional-features window through the main window's tools, the mouse and the keyboard,
 * and checks what it shows and which bytes its OK button puts into the radio image. Open() brings
 * the window up and remembers it, the helpers reach its widgets by object name, and WindowGone()
 * waits until it has been destroyed. The widget helpers go through that remembered pointer, so
 * they may be used only between an Open() and the close. The last test runs the built program as a
 * separate process instead and judges it by exit code, error output, pictures and stored settings.
 */
#include "shell/MainWindowFixture.h"

#include "editors/frmSet.h"
#include "options/OptionTexts.h"
#include "options/OptionalFeatures.h"
#include "settings/PersistedSettings.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <cmath>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// QString, which the Qt macros name when Qt was built with one. It makes a failed comparison print
// the text itself in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {
using namespace OptionSetting;

// Row 233 holds the settings themselves. Column 6 repeats the squelch level of column 5, and row
// 235 repeats columns 5 to 11; OK brings these copies into line even if nothing was changed in the
// window.
constexpr int Row233 = 233;
constexpr int Row235 = 235;
const char *const kProgram = "miProgram";
const char *const kFunctionSet = "miFunctionSet";

// What the window shows: the eleven lists' texts, then the check box.
using Shown = std::array<QString, Count>;

const Shown kDefaultShown = {"2",        "On", "3m", "Time Operation", "On",     "Off", "Off",
                             "VFO Mode", "3",  "2s", "Frequency",      "checked"};
// Only two entries differ from the default: a low nibble of F is itself a valid auto power off
// choice, shown as 15H, and the set bit 5 of column 10 leaves the box unchecked. The squelch byte
// FF falls back to 2.
const Shown kRowOfFFShown = {"2",        "On", "3m", "Time Operation", "On",       "Off", "15H",
                             "VFO Mode", "3",  "2s", "Frequency",      "unchecked"};

class OptionsWindow : public MainWindowFixture {
protected:
    void SetUp() override { Start(); }

    // The tool works as a toggle: a click while the window is open closes it, so call this only
    // while it is closed. Failures are recorded without ending the test, and the returned pointer
    // may then be null.
    frmSet *Open()
    {
        Click(kProgram, kFunctionSet);
        QApplication::processEvents();
        form_ = window_->findChild<frmSet *>();
        EXPECT_NE(form_, nullptr);
        EXPECT_TRUE(Checked(kProgram, kFunctionSet));
        return form_;
    }

    // True once the window has gone (closed and released).
    bool WindowGone()
    {
        // Waits up to five seconds while events run, since the window may be deleted only after
        // the click has returned. Both conditions count: the remembered window must be destroyed,
        // and no second one may be left under the main window.
        return QTest::qWaitFor([this] { return form_.isNull() && !window_->findChild<frmSet *>(); }, 5000);
    }

    QComboBox *List(int i) const { return form_->findChild<QComboBox *>(QStringLiteral("CboSet%1").arg(i)); }
    QLabel *Label(int i) const { return form_->findChild<QLabel *>(QStringLiteral("LblSet%1").arg(i)); }
    QCheckBox *Box() const { return form_->findChild<QCheckBox *>(QStringLiteral("ChkSet1")); }
    QPushButton *Button(int i) const
    {
        return form_->findChild<QPushButton *>(QStringLiteral("Command1_%1").arg(i));
    }
    QMdiSubWindow *SubWindow() const { return qobject_cast<QMdiSubWindow *>(form_->parentWidget()); }

    Shown Showing() const
    {
        Shown shown;
        for (int i = 0; i < Count - 1; ++i)
            shown[static_cast<size_t>(i)] = List(i)->currentText();
        shown[VoxInhibitOnReceive] = Box()->isChecked() ? "checked" : "unchecked";
        return shown;
    }

    // Button 0 is OK and 1 is Cancel. Either may destroy the window, so read its widgets before
    // this call, not after.
    void Press(int button)
    {
        QTest::mouseClick(Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }

    // Chooses in a list with the keyboard, as a user does without opening it.
    void Key(QWidget *control, Qt::Key key, int times = 1)
    {
        control->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(control, key);
    }

    // A check box reacts only to clicks on its indicator and text, and its widget may be wider
    // than both, so the click goes near the left edge, at half height, where the indicator is
    // drawn.
    void ClickCheckBox() { QTest::mouseClick(Box(), Qt::LeftButton, {}, QPoint(6, Box()->height() / 2)); }

    // The close box is painted by the style and is no widget of its own, so the style has to be
    // asked for its place. The option describes the child window's title bar: its flags and state,
    // and a rectangle inset by the frame width on the left, right and top.
    void ClickCloseBox()
    {
        QMdiSubWindow *sub = SubWindow();
        QStyleOptionTitleBar option;
        option.initFrom(sub);
        option.subControls = QStyle::SC_All;
        option.titleBarFlags = sub->windowFlags();
        option.titleBarState = sub->windowState() | QStyle::State_Active;
        const int frame = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
        option.rect = QRect(frame, frame, sub->width() - 2 * frame, title);
        const QRect box =
            sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, sub);
        ASSERT_FALSE(box.isEmpty());
        // The title bar acts on the control the mouse hovers over.
        QTest::mouseMove(sub, box.center());
        QTest::mouseClick(sub, Qt::LeftButton, {}, box.center());
        QApplication::processEvents();
    }

    void FillRow233(uint8_t value)
    {
        for (int col = 0; col < MemoryImage::Cols; ++col)
            state_.RadioImage.at(Row233, col) = value;
    }

    QPointer<frmSet> form_;
};

// Cancel must leave even the wrong copies alone, while OK repairs them without any change by the
// user: column 6 of row 233 goes from 07 back to the squelch level 2, and column 8 of row 235 from
// 00 to 30.
TEST_F(OptionsWindow, TheDefaultImageIsShownAndCancelOrOkChangeOnlyTheCopies)
{
    // Copies that disagree with the settings, to see what OK does to them.
    state_.RadioImage.at(Row233, 6) = 0x07;
    state_.RadioImage.at(Row235, 8) = 0x00;
    state_.RadioImage.at(Row235, 1) = 0x55; // column 1 is never copied
    const MemoryImage before = state_.RadioImage;

    Open();
    EXPECT_EQ(Showing(), kDefaultShown);
    // A change, then Cancel: nothing is stored.
    Key(List(SquelchLevel), Qt::Key_Down, 3);
    EXPECT_EQ(List(SquelchLevel)->currentText(), "5");
    Press(1);
    EXPECT_TRUE(WindowGone());
    EXPECT_FALSE(Checked(kProgram, kFunctionSet));
    EXPECT_EQ(state_.RadioImage, before);

    // The next opening starts afresh from the image; OK without a change.
    Open();
    EXPECT_EQ(Showing(), kDefaultShown);
    Press(0);
    EXPECT_TRUE(WindowGone());
    EXPECT_FALSE(Checked(kProgram, kFunctionSet));
    // Starting from the earlier image and comparing all of it also proves that the 55 in column 1
    // of row 235 is left alone.
    MemoryImage expected = before;
    expected.at(Row233, 6) = 0x02;
    expected.at(Row235, 8) = 0x30;
    EXPECT_EQ(state_.RadioImage, expected);
}

TEST_F(OptionsWindow, ARowOfFFIsShownWithFallbacksAndOkStoresThem)
{
    FillRow233(0xFF);
    MemoryImage expected = state_.RadioImage;
    Open();
    EXPECT_EQ(Showing(), kRowOfFFShown);
    Press(0);
    EXPECT_TRUE(WindowGone());

    // The squelch level falls back to 2 and is written to both columns. Column 8 keeps its low
    // nibble F, a valid choice; column 9 becomes 12, whose low nibble 2 is the third gain entry,
    // "3"; column 1 loses its two low bits, FF to FC, because work mode 0 is VFO Mode.
    expected.at(Row233, 5) = 0x02;
    expected.at(Row233, 6) = 0x02;
    expected.at(Row233, 8) = 0x3F;
    expected.at(Row233, 9) = 0x12;
    expected.at(Row233, 1) = 0xFC;
    const uint8_t row235[] = {0x02, 0x02, 0xFF, 0x3F, 0x12, 0xFF, 0xFF};
    for (int col = 5; col <= 11; ++col)
        expected.at(Row235, col) = row235[col - 5];
    EXPECT_EQ(state_.RadioImage, expected);
}

// Both settings are stored inverted in column 10: On clears bit 2 and a checked box clears bit 5,
// so FF becomes FF - 04 - 20 = DB, in row 233 and in its copy.
TEST_F(OptionsWindow, RogerToneOnAndVoxInhibitCheckedClearTheirBits)
{
    FillRow233(0xFF);
    Open();
    Key(List(RogerTone), Qt::Key_Up); // "Off" to "On", the first entry
    ClickCheckBox();
    EXPECT_EQ(List(RogerTone)->currentText(), "On");
    EXPECT_TRUE(Box()->isChecked());
    Press(0);
    EXPECT_TRUE(WindowGone());
    EXPECT_EQ(state_.RadioImage.at(Row233, 10), 0xDB);
    EXPECT_EQ(state_.RadioImage.at(Row235, 10), 0xDB);
}

TEST_F(OptionsWindow, EnterMovesOnLikeTabAndChangesNothing)
{
    const MemoryImage before = state_.RadioImage;
    Open();
    EXPECT_EQ(QApplication::focusWidget(), List(SquelchLevel));
    // Focus order, not index order: the check box has the last index but comes between the VOX
    // delay and the channel display.
    const QList<QWidget *> order = {List(SquelchLevel),
                                    List(BatterySave),
                                    List(TimeOutTimer),
                                    List(ScanMode),
                                    List(KeyBeep),
                                    List(RogerTone),
                                    List(AutoPowerOff),
                                    List(WorkMode),
                                    List(VoxGain),
                                    List(VoxDelay),
                                    Box(),
                                    List(ChannelDisplay),
                                    Button(0)};
    // Thirteen controls give twelve moves, alternating between Return of the main keyboard and
    // Enter of the keypad, which Qt reports as different keys. The ASSERT stops at the first wrong
    // focus, as later steps would then press keys on the wrong control.
    for (int step = 0; step + 1 < order.size(); ++step) {
        SCOPED_TRACE(order[step]->objectName().toStdString());
        ASSERT_EQ(QApplication::focusWidget(), order[step]);
        QTest::keyClick(QApplication::focusWidget(), step % 2 ? Qt::Key_Enter : Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), order[step + 1]);
    }
    EXPECT_EQ(Showing(), kDefaultShown);
    EXPECT_TRUE(form_);
    // Enter on a button presses it.
    QTest::keyClick(Button(0), Qt::Key_Return);
    EXPECT_TRUE(WindowGone());
    EXPECT_EQ(state_.RadioImage, before);
}

// The language command of the main window while the window is open, with
// changes not yet stored.
TEST_F(OptionsWindow, ALanguageSwitchRecaptionsAndKeepsEveryChange)
{
    const MemoryImage before = state_.RadioImage;
    Open();
    Key(List(SquelchLevel), Qt::Key_Down, 3); // 5
    Key(List(RogerTone), Qt::Key_Up);         // On
    Key(List(AutoPowerOff), Qt::Key_End);     // 15H
    Key(List(WorkMode), Qt::Key_Down, 2);     // Channel Mode
    Key(List(VoxGain), Qt::Key_Home);         // 1
    Key(List(ChannelDisplay), Qt::Key_Up);    // Alias
    ClickCheckBox();                          // unchecked
    const Shown changed = {"5", "On", "3m",    "Time Operation", "On", "On", "15H", "Channel Mode",
                           "1", "2s", "Alias", "unchecked"};
    ASSERT_EQ(Showing(), changed);
    // The texts change with the language, but the chosen entry must not, so the selection is
    // compared by index inside the loop.
    std::array<int, Count - 1> indexes{};
    for (int i = 0; i < Count - 1; ++i)
        indexes[static_cast<size_t>(i)] = List(i)->currentIndex();

    // Chinese comes first because the window was opened in English; the loop ends in English
    // again, so that the comparison with the English texts after it holds.
    for (int language : {1, 0}) {
        SCOPED_TRACE(language);
        Click("miLanguage", language == 1 ? "miChinese" : "miEnglish");
        QApplication::processEvents();
        ASSERT_TRUE(form_);
        EXPECT_TRUE(Checked(kProgram, kFunctionSet));
        EXPECT_EQ(form_->windowTitle(), LoadText(language, TextId::OptionalFeaturesName));
        EXPECT_EQ(SubWindow()->windowTitle(), LoadText(language, TextId::OptionalFeaturesName));
        EXPECT_EQ(Button(0)->text(), LoadText(language, TextId::Ok));
        EXPECT_EQ(Button(1)->text(), LoadText(language, TextId::Cancel));
        EXPECT_EQ(form_->findChild<QGroupBox *>(QStringLiteral("Frame2"))->title(),
                  LoadText(language, TextId::VoxFrame));
        EXPECT_EQ(Box()->text(), LoadText(language, TextId::VoxInhibitOnReceive));
        EXPECT_FALSE(Box()->isChecked());
        for (int i = 0; i < Count - 1; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Label(i)->text(), OptionLabel(i, language));
            QStringList entries;
            for (int entry = 0; entry < List(i)->count(); ++entry)
                entries << List(i)->itemText(entry);
            EXPECT_EQ(entries, OptionEntries(i, language));
            EXPECT_EQ(List(i)->currentIndex(), indexes[static_cast<size_t>(i)]);
        }
        // The switch stores nothing of this window.
        EXPECT_EQ(state_.RadioImage.at(Row233, 5), before.at(Row233, 5));
        EXPECT_EQ(state_.RadioImage.at(Row233, 10), before.at(Row233, 10));
    }
    EXPECT_EQ(Label(ScanMode)->text(), "ScanMode");
    EXPECT_EQ(Showing(), changed);

    Press(0);
    EXPECT_TRUE(WindowGone());
    // Each changed list is stored as its entry index: squelch 5 twice, auto power off 15 in a low
    // nibble, work mode 2 in two bits, and gain "1" as 0, because that list starts at 1. The masks
    // leave out the other bits of the byte.
    EXPECT_EQ(state_.RadioImage.at(Row233, 5), 5);
    EXPECT_EQ(state_.RadioImage.at(Row233, 6), 5);
    EXPECT_EQ(state_.RadioImage.at(Row233, 8) & 0x0F, 15);
    EXPECT_EQ(state_.RadioImage.at(Row233, 1) & 0x03, 2);
    EXPECT_EQ(state_.RadioImage.at(Row233, 9) & 0x0F, 0);
    EXPECT_EQ(state_.RadioImage.at(Row233, 10),
              0x7B); // 0x5F with roger On (bit 2 clear), box unchecked (bit 5 set)
    EXPECT_EQ(state_.RadioImage.at(Row233, 11), 0xBF); // 0xFF with alias shown (bit 6 clear)
}

TEST_F(OptionsWindow, TheToolIsMarkedExactlyWhileTheWindowIsOpen)
{
    EXPECT_FALSE(Checked(kProgram, kFunctionSet));
    const MemoryImage before = state_.RadioImage;

    struct Path {
        const char *name;
        std::function<void()> close;
    };
    // The OK path runs without a change, so the whole image can be compared after every path; OK
    // then rewrites the copies with the values they already have.
    const Path paths[] = {
        {"OK", [this] { Press(0); }},
        {"Cancel", [this] { Press(1); }},
        {"close box", [this] { ClickCloseBox(); }},
        {"the tool again", [this] { Click(kProgram, kFunctionSet); }},
    };
    for (const Path &path : paths) {
        SCOPED_TRACE(path.name);
        Open();
        // A change that must not survive a close without OK.
        if (std::string(path.name) != "OK")
            Key(List(SquelchLevel), Qt::Key_Down);
        path.close();
        EXPECT_TRUE(WindowGone());
        EXPECT_FALSE(Checked(kProgram, kFunctionSet));
        EXPECT_EQ(state_.RadioImage, before);
    }

    // The main window ending closes it too.
    Open();
    window_->close();
    QApplication::processEvents();
    EXPECT_FALSE(Checked(kProgram, kFunctionSet));
    EXPECT_TRUE(WindowGone());
}

TEST_F(OptionsWindow, TheLayoutIsInTwipsAtTheLogicalDpi)
{
    Open();
    // A twip is 1/1440 inch. At 96 dpi, 120 twips are 8 pixels and 1600 twips are 106.67, rounded
    // to 107.
    auto px = [this](int twips) {
        return static_cast<int>(std::lround(twips * form_->logicalDpiX() / 1440.0));
    };
    QWidget *frame1 = form_->findChild<QWidget *>(QStringLiteral("Frame1"));
    QWidget *frame2 = form_->findChild<QWidget *>(QStringLiteral("Frame2"));
    EXPECT_EQ(frame1->pos(), QPoint(px(120), 0));
    EXPECT_EQ(frame2->geometry(), QRect(px(3480), px(120), px(2895), px(2295)));
    for (int i = SquelchLevel; i <= WorkMode; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(List(i)->parentWidget(), frame1);
        // One row every 360 twips: at 96 dpi the first list is at y 16 and each next one 24 pixels
        // lower, down to 184 for the work mode.
        EXPECT_EQ(List(i)->pos(), QPoint(px(1320), px(240 + 360 * i)));
        EXPECT_EQ(List(i)->width(), px(1600));
        EXPECT_EQ(Label(i)->x(), px(120));
    }
    EXPECT_EQ(List(VoxGain)->parentWidget(), frame2);
    EXPECT_EQ(List(VoxGain)->geometry().topLeft(), QPoint(px(1680), px(840)));
    EXPECT_EQ(List(VoxDelay)->geometry().topLeft(), QPoint(px(1680), px(1200)));
    EXPECT_EQ(List(VoxDelay)->width(), px(975));
    EXPECT_EQ(Box()->parentWidget(), frame2);
    EXPECT_EQ(Box()->y(), px(1680));
    EXPECT_EQ(Label(ChannelDisplay)->x(), px(3600));
    EXPECT_EQ(List(ChannelDisplay)->geometry().topLeft(), QPoint(px(4680), px(2760)));
    EXPECT_EQ(List(ChannelDisplay)->width(), px(1455));
    EXPECT_EQ(Button(0)->geometry(), QRect(px(1800), px(3480), px(975), px(375)));
    EXPECT_EQ(Button(1)->geometry(), QRect(px(3720), px(3480), px(975), px(375)));
    // The panel fills the window; the child window has a fixed size of at
    // least 6885 x 4560 and no minimise or maximise box.
    EXPECT_EQ(form_->findChild<QWidget *>(QStringLiteral("Picture1"))->geometry(), form_->rect());
    QMdiSubWindow *sub = SubWindow();
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    EXPECT_GE(sub->width(), px(6885));
    EXPECT_GE(sub->height(), px(4560));
    EXPECT_FALSE(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window_->mdiArea()->activeSubWindow(), sub);
    // Every list is a drop-down list without free text; every label of
    // either language fits its room.
    for (int i = 0; i < Count - 1; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(List(i)->isEditable());
        for (int language : {0, 1})
            EXPECT_LE(Label(i)->fontMetrics().horizontalAdvance(OptionLabel(i, language)), Label(i)->width());
    }
}

// The frame's line runs through the middle of its caption, in either
// language: the top line, looked for right of the caption, lies within the
// caption's line of text.
TEST_F(OptionsWindow, TheVoxCaptionSitsOnItsFrameLine)
{
    Open();
    auto *frame2 = form_->findChild<QGroupBox *>(QStringLiteral("Frame2"));
    ASSERT_NE(frame2, nullptr);
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        if (language == 1)
            Click("miLanguage", "miChinese");
        EXPECT_EQ(frame2->title(), OptionsVoxFrameCaption(language));
        // The frame is painted into an image and read pixel by pixel. At 96 dpi it is 193 pixels
        // wide, so x is 193 - 48 = 145. The top left pixel is taken as background, and the first
        // other colour from the top down is the line. If none is found, lineTop stays -1 and the
        // check for a value above 0 fails.
        const QImage image = frame2->grab().toImage();
        const QRgb background = image.pixel(0, 0);
        int lineTop = -1;
        const int x = image.width() - image.width() / 4; // right of the caption
        for (int y = 0; y < image.height() && lineTop < 0; ++y)
            if (image.pixel(x, y) != background)
                lineTop = y;
        const int captionHeight = frame2->fontMetrics().height();
        EXPECT_GT(lineTop, 0);
        EXPECT_LT(lineTop, captionHeight) << "caption " << captionHeight << " px high";
    }
}

// zqp3 --show TOOL clicks the tool after start-up, before --screenshot takes
// its picture; only tools that open no modal dialog are taken.
TEST(OptionsWindowProgram, ShowOpensTheWindowBeforeTheScreenshot)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // All runs share one settings folder inside the temporary one, so the user's own settings stay
    // untouched and the language stored by one run can be read back afterwards. The offscreen
    // platform needs no display, and the port variables name a path that does not exist.
    auto run = [&folder](const QStringList &args) {
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (int port = 1; port <= 4; ++port)
            environment.insert(QStringLiteral("ZQP3_COM%1").arg(port), QStringLiteral("/nonexistent/port"));
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(ZQP3_APP_PATH), args);
        EXPECT_TRUE(app.waitForFinished(20000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        return std::make_pair(app.exitCode(), QString::fromUtf8(app.readAllStandardError()));
    };
    const QString plain = folder.filePath(QStringLiteral("plain.png"));
    const QString shown = folder.filePath(QStringLiteral("shown.png"));
    // The plain picture has to come first: the second run stores Chinese in the shared settings
    // folder, and a later plain run would start from it.
    EXPECT_EQ(run({QStringLiteral("--screenshot"), plain}).first, 0);
    EXPECT_EQ(run({QStringLiteral("--show"), QStringLiteral("miFunctionSet"), QStringLiteral("--show"),
                   QStringLiteral("miChinese"), QStringLiteral("--screenshot"), shown})
                  .first,
              0);
    const QImage plainShot(plain);
    const QImage shownShot(shown);
    ASSERT_FALSE(plainShot.isNull());
    ASSERT_FALSE(shownShot.isNull());
    EXPECT_EQ(shownShot.size(), plainShot.size());
    EXPECT_NE(shownShot, plainShot);
    // The language chosen through the tool is remembered as any other.
    QSettings stored(folder.filePath(QStringLiteral("config/ZQ-P3/zqp3.conf")), QSettings::IniFormat);
    EXPECT_EQ(ReadSettingText(stored, QStringLiteral("Language")), QStringLiteral("1"));

    const auto refused = run({QStringLiteral("--show"), QStringLiteral("miAbout"),
                              QStringLiteral("--screenshot"), folder.filePath(QStringLiteral("about.png"))});
    EXPECT_EQ(refused.first, 1);
    EXPECT_TRUE(refused.second.contains(QStringLiteral("--show takes one of miFunctionSet")))
        << refused.second.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("about.png"))));
}

} // namespace
