/*
 * Drives the batch edit dialog beside the channel editor with simulated clicks and keys, then
 * reads back its controls, the editor's grid and the stored channel records. The dialog, the grid
 * and the tests share one ProgramState. Apply writes texts into the grid alone; the records follow
 * when the editor's SaveCHData runs, so tests look at the grid first and save before they compare
 * records. The grid's current cell matters as well, because it decides the raster to which typed
 * frequencies and steps are corrected.
 */
#include "ChannelEditorFixture.h"

#include "editors/FrmBatch.h"
#include "model/ToneList.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <vector>

using namespace ChannelColumn;

namespace {
// The texts of a channel row the fill writes, columns 1 ... 12.
struct RowTexts {
    const char *receive;
    const char *transmit;
    // An index into the tone list, turned into its text by ToneText. It equals the entry's index
    // in CboBatch_0 and CboBatch_1, where entry 0 is None.
    int decode; // tone positions
    int encode;
};
} // namespace

// The batch edit dialog next to the channel editor, driven with real keys
// and clicks.
class BatchWindowTest : public ChannelEditorTest {
protected:
    void SetUp() override
    {
        ChannelEditorTest::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so without this check the
        // dialog would be built on a state, form or area that may not be there.
        if (HasFatalFailure())
            return;
        // No test deletes the dialog: closing its window releases it, as the close test below
        // shows.
        batch = new FrmBatch(*state, *form);
        batchSub = batch->ShowIn(*area);
        // Lets the new window be shown and laid out before a test sends clicks to positions in it.
        QApplication::processEvents();
    }

    template <typename T = QWidget> T *control(const QString &name)
    {
        // The search goes by object name and type together, so a control that exists under the
        // name but has another class is reported as missing too.
        T *found = batch->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit *field(const char *name) { return control<QLineEdit>(QLatin1String(name)); }
    QRadioButton *option(const char *name) { return control<QRadioButton>(QLatin1String(name)); }
    QComboBox *list(const char *name) { return control<QComboBox>(QLatin1String(name)); }
    QCheckBox *check(const char *name) { return control<QCheckBox>(QLatin1String(name)); }

    // A click on an option or a check box, on its indicator.
    void click(QAbstractButton *button)
    {
        // A radio button or check box reacts on its indicator and text alone. The default click
        // point, the centre of the widget, can miss both when the layout makes it wider than its
        // text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // A click into a text field: it takes the focus with all its text selected.
    void enter(QLineEdit *field)
    {
        focused(); // the window active again after a message box
        QTest::mouseClick(field, Qt::LeftButton);
        // keys() and press() type into whatever has the focus, so a field that did not take it
        // would let the text land in another control.
        ASSERT_TRUE(field->hasFocus()) << field->objectName().toStdString();
    }
    void keys(const QString &text)
    {
        // The focus is looked up anew for each character, so typing follows it if a key moves it.
        // toLatin1 limits the text to Latin-1 characters.
        for (QChar ch : text)
            QTest::keyClick(focused(), ch.toLatin1());
    }
    void press(Qt::Key k) { QTest::keyClick(focused(), k); }
    // Picks entry `at` of a list from the keyboard.
    void pick(QComboBox *list, int at)
    {
        list->setFocus(Qt::TabFocusReason);
        // Home makes the start independent of the current entry, then one Down per position
        // follows: position 3 takes three. The check at the end catches a list that is too short.
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < at; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), at);
    }

    // The helpers above search in this dialog, so a test that opens another one has to replace
    // both pointers before using them.
    FrmBatch *batch = nullptr;
    QMdiSubWindow *batchSub = nullptr;
};

TEST_F(BatchWindowTest, OpensWithTheDefaultsAndTheirControlsEnabledOrNot)
{
    EXPECT_EQ(batch->windowTitle(), "Batch ChannelEdit");
    EXPECT_EQ(option("OptBatch1_0")->text(), "AllChannel");
    EXPECT_EQ(control<QLabel>("lblBatch2_1")->text(), "InceptFreq(Mhz)");
    EXPECT_EQ(control<QLabel>("lblBatch3_3")->text(), "TXStep(KHz)");
    EXPECT_EQ(option("OptBatch3_1")->text(), "Offset Freq(Mhz)");
    EXPECT_EQ(control<QLabel>("lblBatch5_0")->text(), "ENCODE:");
    EXPECT_EQ(control<QLabel>("Label1")->text(), "(5 - 1000)");
    EXPECT_EQ(control<QPushButton>("Command1_0")->text(), "&Apply");

    // The enabled flags follow from the options selected at the start: all channels locks the
    // range fields, and the default transmit and encode options lock the offset, the separate
    // start values and the encode interval.
    const struct {
        const char *name;
        const char *text;
        bool enabled;
    } fields[] = {
        {"TxtBatch0_0", "1", false}, {"TxtBatch0_1", "128", false},     {"TxtBatch1_1", "100.00000", true},
        {"TxtBatch2_1", "0", true},  {"TxtBatch1_2", "0.00000", false}, {"TxtBatch1_3", "100.00000", false},
        {"TxtBatch2_2", "0", false}, {"TxtBatch3_1", "0", true},        {"TxtBatch3_2", "0", false},
        {"TxtBatch7", "", true},
    };
    for (const auto &f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(field(f.name)->text(), f.text);
        EXPECT_EQ(field(f.name)->isEnabled(), f.enabled);
    }
    // Lengths count characters: 9 is exactly enough for 100.00000.
    EXPECT_EQ(field("TxtBatch1_1")->maxLength(), 9);
    EXPECT_EQ(field("TxtBatch2_1")->maxLength(), 6);
    EXPECT_EQ(field("TxtBatch3_1")->maxLength(), 2);
    EXPECT_EQ(field("TxtBatch7")->maxLength(), 5);

    for (const char *selected : {"OptBatch1_0", "OptBatch2A_0", "OptBatch3_0", "OptBatch3A_0", "OptBatch3B_0",
                                 "OptBatch4A_0", "OptBatch5_0", "OptBatch5A_0"})
        EXPECT_TRUE(option(selected)->isChecked()) << selected;
    // Five of the options just found selected belong to subordinate groups or share their lock: a
    // selected option can still be disabled until its parent option is chosen.
    for (const char *disabled :
         {"OptBatch3A_0", "OptBatch3A_1", "OptBatch3B_0", "OptBatch3B_1", "OptBatch5A_0", "OptBatch5A_1"})
        EXPECT_FALSE(option(disabled)->isEnabled()) << disabled;
    EXPECT_TRUE(option("OptBatch4A_1")->isEnabled());
    EXPECT_FALSE(list("CboBatch_1")->isEnabled());
    EXPECT_FALSE(check("ChkBatch5")->isEnabled());
    EXPECT_TRUE(list("CboBatch_0")->isEnabled());
    EXPECT_EQ(list("CboBatch_0")->count(), ToneCount);
    EXPECT_EQ(list("CboBatch_0")->currentText(), "None");

    // The order of the entries matters to the tests below, which pick by position. Position 0 is
    // On in CboBatch6_3 and CboBatch6_7 but Off in CboBatch6_6 and CboBatch6_8.
    const struct {
        const char *name;
        QStringList entries;
        const char *selected;
    } lists[] = {
        {"CboBatch6_2", {"High", "Low"}, "High"},
        {"CboBatch6_0", {"Wide", "Narrow"}, "Wide"},
        {"CboBatch6_1", {"Yes", "No"}, "Yes"},
        {"CboBatch6_6", {"Off", "Beat Shift1", "Beat Shift2"}, "Off"},
        {"CboBatch6_3", {"On", "Off"}, "Off"},
        {"CboBatch6_7", {"On", "Off"}, "Off"},
        {"CboBatch6_8", {"Off", "Compand", "Scramble"}, "Off"},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.name);
        QStringList entries;
        for (int i = 0; i < list(l.name)->count(); ++i)
            entries << list(l.name)->itemText(i);
        EXPECT_EQ(entries, l.entries);
        EXPECT_EQ(list(l.name)->currentText(), l.selected);
    }
    EXPECT_EQ(batch->FirstChannel(), 1);
    EXPECT_EQ(batch->LastChannel(), 128);

    // "From" enables the range without changing it.
    click(option("OptBatch1_1"));
    EXPECT_TRUE(field("TxtBatch0_0")->isEnabled());
    EXPECT_TRUE(field("TxtBatch0_1")->isEnabled());
    EXPECT_EQ(field("TxtBatch0_0")->text(), "1");
    EXPECT_EQ(field("TxtBatch0_1")->text(), "128");
}

TEST_F(BatchWindowTest, RangeFieldsClampWrapAndKeepTheFirstNotAboveTheLast)
{
    click(option("OptBatch1_1"));
    QLineEdit *first = field("TxtBatch0_0");
    QLineEdit *last = field("TxtBatch0_1");

    enter(first);
    EXPECT_EQ(first->selectedText(), "1"); // entering selects the whole text
    keys("300");
    // The limit acts on each keystroke: 3 and 30 are accepted, and the last 0 makes 300, which
    // becomes 128.
    EXPECT_EQ(first->text(), "128"); // at once, while typing
    EXPECT_EQ(batch->FirstChannel(), 128);
    keys("a-");
    EXPECT_EQ(first->text(), "128");
    // Three Backspaces empty the field holding 128. An empty field counts as channel 0 until it is
    // left, and leaving it sets the lowest channel, 1.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Backspace);
    EXPECT_EQ(first->text(), "");
    EXPECT_EQ(batch->FirstChannel(), 0);
    press(Qt::Key_Tab); // leaving validates
    EXPECT_EQ(first->text(), "1");
    EXPECT_TRUE(last->hasFocus());

    // Arrows: Up counts down and wraps below 1, Down counts up and wraps
    // above the channel count.
    keys("5");
    press(Qt::Key_Up);
    EXPECT_EQ(last->text(), "4");
    // From 4 three steps lead to 1. The next Up wraps to 128, and Down from there wraps back to 1.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Up);
    EXPECT_EQ(last->text(), "1");
    press(Qt::Key_Up);
    EXPECT_EQ(last->text(), "128");
    press(Qt::Key_Down);
    EXPECT_EQ(last->text(), "1");

    // First 50 over a last of 20: leaving the first field raises the last.
    press(Qt::Key_Tab);
    EXPECT_FALSE(last->hasFocus());
    enter(last);
    keys("20");
    // Entering the first field also leaves the last one. Its 20 is still above the first channel,
    // 1, so neither field changes yet.
    enter(first);
    keys("050");
    // The leading zero is gone from the text as soon as the number is typed.
    EXPECT_EQ(first->text(), "50");
    press(Qt::Key_Tab);
    EXPECT_EQ(last->text(), "50");
    // Last 10 under a first of 50: Enter in the last field lowers the first.
    ASSERT_TRUE(last->hasFocus());
    EXPECT_EQ(last->selectedText(), "50"); // Tab selects the whole text too
    keys("10");
    // The field being left wins and the other one follows: a last of 10 pulls the first down from
    // 50 to 10, just as the first of 50 raised the last before.
    press(Qt::Key_Enter);
    EXPECT_EQ(first->text(), "10");
    EXPECT_EQ(last->text(), "10");
    EXPECT_FALSE(last->hasFocus()); // Enter moved on
    EXPECT_EQ(batch->FirstChannel(), 10);
    EXPECT_EQ(batch->LastChannel(), 10);

    // "All" puts the whole range back and locks it.
    click(option("OptBatch1_0"));
    EXPECT_EQ(first->text(), "1");
    EXPECT_EQ(last->text(), "128");
    EXPECT_FALSE(first->isEnabled());
}

TEST_F(BatchWindowTest, FrequencyOffsetStepAndIntervalFieldsCorrectWhatIsTyped)
{
    const char *outOfRange = "Frequency is out of range.";
    const char *stepTo625 =
        "The step 7 kHz does not lie on the raster of the channel editor's current cell and becomes 6.25 "
        "kHz. "
        "The raster follows that cell: in Rx Freq the nearer of 5 and 6.25 kHz, in Tx Freq the raster of its "
        "channel's receive frequency, in any other column none.";
    struct Case {
        const char *field;
        const char *typed;
        const char *whileTyping; // after the keys, before leaving
        const char *shown;       // after Enter
        const char *message;     // nullptr when none
    };
    // 446.0031 lies 1.9 kHz from 446.00500 and 3.1 kHz or more from its neighbours on the two
    // rasters, so it becomes 446.00500. 446.0063 is nearest to 446.00625. Of the steps, 12.5 is
    // twice 6.25 and stays, while 7 moves to 6.25, which is nearer than 5.
    const Case cases[] = {
        {"TxtBatch1_1", "600", "600", "550.00000", outOfRange},
        {"TxtBatch1_1", "99", "99", "100.00000", outOfRange},
        {"TxtBatch1_1", "550", "550", "550.00000", nullptr},
        {"TxtBatch1_1", "446.0031x", "446.0031", "446.00500", nullptr}, // receive column current
        {"TxtBatch1_1", "446.0063", "446.0063", "446.00625", nullptr},
        {"TxtBatch2_1", "2000", "1000", "1000", nullptr},
        {"TxtBatch2_1", "12.5", "12.5", "12.5", nullptr},
        {"TxtBatch2_1", "7", "7", "6.25", stepTo625},
        {"TxtBatch2_1", "0", "0", "0", nullptr},
        {"TxtBatch3_1", "35", "20", "20", nullptr},
        {"TxtBatch3_1", "7a", "7", "7", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + ": " + c.typed);
        // A new answerer for each case starts the count at zero, so a box from one case cannot
        // count for the next.
        MessageBoxAnswerer boxes;
        QLineEdit *target = field(c.field);
        // enter() selects the old text, so each typed value replaces what the case before left in
        // the same field.
        enter(target);
        keys(c.typed);
        EXPECT_EQ(target->text(), c.whileTyping);
        press(Qt::Key_Enter);
        EXPECT_EQ(target->text(), c.shown);
        EXPECT_EQ(boxes.count, c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(boxes.title, "ZQ-P3");
            EXPECT_EQ(boxes.text, c.message);
            // This compares pointers, not texts. It works because the table stores the very
            // pointer outOfRange.
            EXPECT_EQ(boxes.icon, c.message == outOfRange ? QMessageBox::Warning : QMessageBox::Information);
        }
        EXPECT_FALSE(target->hasFocus()) << "Enter moves on";
    }

    // With the transmit cell of a channel on the 5 kHz raster current, a
    // 6.25 kHz step becomes 5 kHz, and the dialog says so.
    program(
        2,
        texts({"145.50000", "145.50000", "None", "None", "High", "Wide", "Yes", "Off", "Off", "Off", "Off"}));
    // The receive frequency of this row, 145.50000, sets the raster for its transmit cell. On 5
    // kHz, 6.25 is 1.25 away from 5 and 3.75 away from 10, hence 5.
    selectCell(2, Transmit);
    {
        MessageBoxAnswerer boxes;
        enter(field("TxtBatch2_1"));
        keys("6.25");
        press(Qt::Key_Enter);
        EXPECT_EQ(field("TxtBatch2_1")->text(), "5");
        EXPECT_EQ(boxes.count, 1);
        EXPECT_TRUE(boxes.text.startsWith("The step 6.25 kHz does not lie on the raster"))
            << boxes.text.toStdString();
    }
    // Back to a receive cell, so that the raster of channel 2 does not affect the rest of the
    // test.
    selectCell(1, Receive);

    // The offset stops just under its limit.
    click(option("OptBatch3_1"));
    // One answerer covers both entries below: the count reaches 1 for 150 and must stay there for
    // the valid 5.
    MessageBoxAnswerer boxes;
    QLineEdit *offset = field("TxtBatch1_2");
    ASSERT_TRUE(offset->isEnabled());
    enter(offset);
    keys("150");
    press(Qt::Key_Tab);
    // 99.99500 is 5 kHz below 100.
    EXPECT_EQ(offset->text(), "99.99500");
    EXPECT_EQ(boxes.count, 1);
    enter(offset);
    keys("5");
    press(Qt::Key_Enter);
    EXPECT_EQ(offset->text(), "5.00000");
    EXPECT_EQ(boxes.count, 1);

    // The intervals wrap under the arrows.
    QLineEdit *interval = field("TxtBatch3_1");
    enter(interval);
    keys("0");
    // Up counts down here as in the range fields, so from 0 it wraps to 20, and Down brings it
    // back to 0.
    press(Qt::Key_Up);
    EXPECT_EQ(interval->text(), "20");
    press(Qt::Key_Down);
    EXPECT_EQ(interval->text(), "0");
}

TEST_F(BatchWindowTest, TheNameTakesFiveAliasSymbolsInUpperCase)
{
    QLineEdit *name = field("TxtBatch7");
    QTest::mouseClick(name, Qt::LeftButton);
    // The characters /, % and # are dropped and the letters raised, which leaves four symbols.
    keys("a/b%-1#");
    EXPECT_EQ(name->text(), "AB-1");
    // The c still fits as the fifth symbol; the d is the one refused.
    keys("cd");
    EXPECT_EQ(name->text(), "AB-1C"); // a sixth character is refused
    // (Escape here closes the window, as in every child window: see
    // shell/EveryWindowTest.)
    press(Qt::Key_Backspace);
    EXPECT_EQ(name->text(), "AB-1");
    press(Qt::Key_Enter);
    EXPECT_FALSE(name->hasFocus());
    EXPECT_EQ(name->text(), "AB-1");
    // Entering the name field does not select its text.
    name->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(name->hasSelectedText());
}

TEST_F(BatchWindowTest, OptionsAndRandomBoxesEnableTheirControls)
{
    // Transmit: offset, own start, back to "Default".
    click(option("OptBatch3_1"));
    EXPECT_TRUE(field("TxtBatch1_2")->isEnabled());
    EXPECT_TRUE(option("OptBatch3A_1")->isEnabled());
    EXPECT_FALSE(field("TxtBatch1_3")->isEnabled());
    // Direction and offset are moved off their defaults, so that the return to the default
    // transmit option below has something to undo.
    click(option("OptBatch3A_1"));
    enter(field("TxtBatch1_2"));
    keys("5");
    // The offset and the separate start exclude each other: choosing one locks the controls of the
    // other.
    click(option("OptBatch3_2"));
    EXPECT_FALSE(field("TxtBatch1_2")->isEnabled());
    EXPECT_FALSE(option("OptBatch3A_1")->isEnabled());
    EXPECT_TRUE(field("TxtBatch1_3")->isEnabled());
    EXPECT_TRUE(field("TxtBatch2_2")->isEnabled());
    EXPECT_TRUE(option("OptBatch3B_1")->isEnabled());
    click(option("OptBatch3B_1"));
    enter(field("TxtBatch2_2"));
    keys("25");
    // The default option does more than lock the controls: it puts texts and directions back to
    // their starting values, here from 5 and 25 to zero.
    click(option("OptBatch3_0"));
    EXPECT_EQ(field("TxtBatch1_2")->text(), "0.00000");
    EXPECT_EQ(field("TxtBatch1_3")->text(), "100.00000");
    EXPECT_EQ(field("TxtBatch2_2")->text(), "0");
    EXPECT_TRUE(option("OptBatch3A_0")->isChecked());
    EXPECT_TRUE(option("OptBatch3B_0")->isChecked());
    EXPECT_FALSE(field("TxtBatch2_2")->isEnabled());

    // Decode "Random" locks the decode start, interval and direction.
    click(check("ChkBatch4"));
    EXPECT_FALSE(list("CboBatch_0")->isEnabled());
    EXPECT_FALSE(field("TxtBatch3_1")->isEnabled());
    EXPECT_FALSE(option("OptBatch4A_1")->isEnabled());
    click(check("ChkBatch4"));
    EXPECT_TRUE(list("CboBatch_0")->isEnabled());
    EXPECT_TRUE(option("OptBatch4A_1")->isEnabled());

    // Encode "Incept", its "Random", then "Default": all locked again, the
    // box cleared.
    click(option("OptBatch5_1"));
    EXPECT_TRUE(list("CboBatch_1")->isEnabled());
    EXPECT_TRUE(check("ChkBatch5")->isEnabled());
    // Any entry other than 0 would do: it makes the reset to entry 0 at the end visible.
    pick(list("CboBatch_1"), 3);
    click(check("ChkBatch5"));
    EXPECT_TRUE(check("ChkBatch5")->isChecked());
    EXPECT_FALSE(list("CboBatch_1")->isEnabled());
    // The box is ticked at this point, and a tick left behind would remain on a control the user
    // can no longer reach.
    click(option("OptBatch5_0"));
    EXPECT_FALSE(check("ChkBatch5")->isChecked());
    EXPECT_FALSE(check("ChkBatch5")->isEnabled());
    EXPECT_FALSE(list("CboBatch_1")->isEnabled());
    EXPECT_FALSE(field("TxtBatch3_2")->isEnabled());
    EXPECT_FALSE(option("OptBatch5A_1")->isEnabled());
    EXPECT_EQ(list("CboBatch_1")->currentIndex(), 0);
}

TEST_F(BatchWindowTest, EnterInAListAnOptionOrACheckBoxMovesOnLikeTab)
{
    // One control of each kind, since a list, an option and a check box each handle keys in their
    // own way.
    for (QWidget *start :
         std::initializer_list<QWidget *>{list("CboBatch6_2"), option("OptBatch2A_0"), check("ChkBatch4")}) {
        SCOPED_TRACE(start->objectName().toStdString());
        start->setFocus(Qt::TabFocusReason);
        const bool checkedBefore = check("ChkBatch4")->isChecked();
        press(Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), start);
        // Return must move the focus without toggling the box, also when the box itself is where
        // it starts.
        EXPECT_EQ(check("ChkBatch4")->isChecked(), checkedBefore);
    }
    EXPECT_EQ(list("CboBatch6_2")->currentIndex(), 0);
}

TEST_F(BatchWindowTest, ApplyFillsTheGridAndLeavesTheDialogAsItWas)
{
    click(option("OptBatch1_1"));
    enter(field("TxtBatch0_0"));
    keys("3");
    // Leaving the first field with 3 changes nothing in the last, which still holds 128. After
    // this entry the range is channels 3 to 5.
    enter(field("TxtBatch0_1"));
    keys("5");
    enter(field("TxtBatch1_1"));
    keys("145");
    enter(field("TxtBatch2_1"));
    keys("12.5");
    // Selects counting down for the receive frequency, and OptBatch4A_1 below does the same for
    // the decode tone.
    click(option("OptBatch2A_1"));
    enter(field("TxtBatch3_1"));
    keys("3");
    click(option("OptBatch4A_1"));
    pick(list("CboBatch_0"), 1);
    enter(field("TxtBatch7"));
    keys("x1");

    // The grid's current cell chooses the raster; it stays where it is.
    selectCell(40, 1);
    // 145 MHz less 12.5 kHz per row gives 144.98750 and 144.97500. The tone starts at position 1
    // and goes down by 3, wrapping past the low end to 264 and then reaching 261. Transmit and
    // encode stay on their defaults and repeat receive and decode.
    const std::vector<RowTexts> rows = {{"145.00000", "145.00000", 1, 1},
                                        {"144.98750", "144.98750", 264, 264},
                                        {"144.97500", "144.97500", 261, 261}};
    QTest::mouseClick(control<QPushButton>("Command1_0"), Qt::LeftButton);
    QApplication::processEvents();
    // Each round checks the fill made before it, throws it away and applies again. The second
    // round thus shows that the dialog kept its settings, and the last Apply leaves the grid
    // filled for the access key check.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first Apply" : "second Apply");
        for (size_t i = 0; i < rows.size(); ++i) {
            const int row = 3 + static_cast<int>(i);
            EXPECT_EQ(form->TextMatrix(row, Receive), rows[i].receive);
            EXPECT_EQ(form->TextMatrix(row, Transmit), rows[i].transmit);
            EXPECT_EQ(form->TextMatrix(row, Decode), ToneText(0, rows[i].decode));
            EXPECT_EQ(form->TextMatrix(row, Encode), ToneText(0, rows[i].encode));
            EXPECT_EQ(form->TextMatrix(row, Alias), "X1");
        }
        // Rows 2 and 6 border on the range and must stay empty.
        EXPECT_EQ(form->TextMatrix(2, Receive), "");
        EXPECT_EQ(form->TextMatrix(6, Receive), "");
        EXPECT_TRUE(batchSub->isVisible());
        EXPECT_EQ(field("TxtBatch1_1")->text(), "145.00000");
        EXPECT_EQ(state->CurrentRow, 40);
        // Only the grid changed so far.
        EXPECT_FALSE(state->IsModified());
        form->RefreshChannel(); // throws the fill away; Apply again
        QTest::mouseClick(control<QPushButton>("Command1_0"), Qt::LeftButton);
    }

    // Apply by its access key validates the field being typed into first.
    enter(field("TxtBatch1_1"));
    keys("146.0031");
    // The field still has the focus and its raw text here. A fill that did not validate first
    // would write 146.0031 into the grid instead of 146.00500.
    QTest::keyClick(field("TxtBatch1_1"), Qt::Key_A, Qt::AltModifier);
    // The access key presses the button as a short animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->TextMatrix(3, Receive) == "146.00500"; }, 5000));
    EXPECT_EQ(field("TxtBatch1_1")->text(), "146.00500");
}

// What Apply writes is stored exactly as the same texts typed into the grid.
TEST_F(BatchWindowTest, ApplyThenStoreGivesTheRecordsOfTheSameTextsTypedByHand)
{
    // Channels 3 to 8: both rasters, CTCSS into DCS normal, DCS inverted.
    const std::vector<RowTexts> rows = {
        {"145.00000", "145.60000", 49, 264}, {"145.00625", "145.60625", 50, 262},
        {"145.01250", "145.61250", 51, 260}, {"145.01875", "145.61875", 52, 258},
        {"145.02500", "145.62500", 53, 256}, {"145.03125", "145.63125", 54, 254},
    };
    // Low, Narrow, No, beat shift 2, BCL On, VOX On, Compand.
    const QStringList options{"Low", "Narrow", "No", "Beat Shift2", "On", "On", "Compand"};
    // Runs parallel to options: entry k names the column in which text k is expected.
    const int optionColumns[] = {Power, Bandwidth, ScanAdd, BeatShift, BusyLockout, Vox, OptionSignalling};

    click(option("OptBatch1_1"));
    enter(field("TxtBatch0_0"));
    keys("3");
    enter(field("TxtBatch0_1"));
    keys("8");
    enter(field("TxtBatch1_1"));
    keys("145");
    enter(field("TxtBatch2_1"));
    keys("6.25");
    // The offset is added to each row's receive frequency, so 145.00000 transmits on 145.60000 and
    // 145.00625 on 145.60625.
    click(option("OptBatch3_1"));
    enter(field("TxtBatch1_2"));
    keys("0.6");
    // With an interval of 1 the decode tones run from 49 up to 54 over the six rows.
    pick(list("CboBatch_0"), 49);
    enter(field("TxtBatch3_1"));
    keys("1");
    click(option("OptBatch5_1"));
    pick(list("CboBatch_1"), 264);
    enter(field("TxtBatch3_2"));
    keys("2");
    // Encode counts down while decode counts up: from 264 in steps of 2 to 254 in the sixth row.
    click(option("OptBatch5A_1"));
    pick(list("CboBatch6_2"), 1);
    pick(list("CboBatch6_0"), 1);
    pick(list("CboBatch6_1"), 1);
    pick(list("CboBatch6_6"), 2);
    pick(list("CboBatch6_3"), 0);
    pick(list("CboBatch6_7"), 0);
    pick(list("CboBatch6_8"), 1);
    enter(field("TxtBatch7"));
    keys("rt-7");
    QTest::mouseClick(control<QPushButton>("Command1_0"), Qt::LeftButton);

    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = 3 + static_cast<int>(i);
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(form->TextMatrix(row, Receive), rows[i].receive);
        EXPECT_EQ(form->TextMatrix(row, Transmit), rows[i].transmit);
        EXPECT_EQ(form->TextMatrix(row, Decode), ToneText(0, rows[i].decode));
        EXPECT_EQ(form->TextMatrix(row, Encode), ToneText(0, rows[i].encode));
        for (int k = 0; k < options.size(); ++k)
            EXPECT_EQ(form->TextMatrix(row, optionColumns[k]), options.at(k));
        EXPECT_EQ(form->TextMatrix(row, Alias), "RT-7");
    }
    // Moves the grid's texts into the records, which are then copied because the image is rebuilt
    // for the second half.
    form->SaveCHData();
    std::vector<RecordBytes> applied;
    for (int n = 1; n <= ProgramState::ChannelMax; ++n)
        applied.push_back(recordOf(*state, n));

    // The same channels typed into the grid of a fresh image.
    state->BuildDefaultImage();
    // Reloads the grid from the fresh image. Without this the filled rows would still be there,
    // and the comparison would set the fill against itself.
    form->RefreshChannel();
    MessageBoxAnswerer boxes;
    auto pickInGrid = [&](const QString &text) {
        key(Qt::Key_Enter); // opens the cell's list
        auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
        ASSERT_NE(combo, nullptr);
        // The position is looked up by text, then reached with Home and that many Downs. The
        // cell's list therefore need not have the same order as the dialog's.
        const int at = combo->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        key(Qt::Key_Home);
        for (int i = 0; i < at; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Enter); // commits and moves on
    };
    // Just the first cell is selected. Each Enter then moves on to the next column, so the values
    // have to come in column order: receive, transmit, the two tones, the seven options, the
    // alias.
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = 3 + static_cast<int>(i);
        selectCell(row, Receive);
        type(rows[i].receive);
        key(Qt::Key_Enter);
        type(rows[i].transmit);
        key(Qt::Key_Enter);
        pickInGrid(ToneText(0, rows[i].decode));
        pickInGrid(ToneText(0, rows[i].encode));
        for (const QString &text : options)
            pickInGrid(text);
        type("RT-7");
        key(Qt::Key_Enter);
    }
    EXPECT_EQ(boxes.count, 0);
    form->SaveCHData();
    // Covers all channels, so a record changed outside 3 to 8 by either way would show. The vector
    // starts at 0, hence n - 1.
    for (int n = 1; n <= ProgramState::ChannelMax; ++n)
        EXPECT_EQ(recordOf(*state, n), applied[static_cast<size_t>(n - 1)]) << "channel " << n;
    // Index 2 is channel 3. Two runs that both stored nothing would be equal as well, and this
    // rules that out.
    EXPECT_NE(applied[2], emptyRecord());
}

TEST_F(BatchWindowTest, CloseAndTheCloseBoxEachUnloadTheDialogOnce)
{
    QSignalSpy unloaded(batch, &FrmBatch::Unloaded);
    QPointer<FrmBatch> watched(batch);
    QTest::mouseClick(control<QPushButton>("Command1_1"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(unloaded.count(), 1);
    // processEvents does not carry out deferred deletions when called outside an event loop, so
    // they are sent explicitly before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "released";

    // The first dialog is gone, so a second one is opened to take the other way out, closing the
    // subwindow itself.
    batch = new FrmBatch(*state, *form);
    batchSub = batch->ShowIn(*area);
    QSignalSpy again(batch, &FrmBatch::Unloaded);
    batchSub->close();
    QApplication::processEvents();
    EXPECT_EQ(again.count(), 1);
}

// Every option list shows its longest entry whole, in either language.
TEST_F(BatchWindowTest, OptionListsAreAsWideAsTheirLongestEntryInEitherLanguage)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        if (language == 1) {
            // Language 0 uses the dialog from SetUp. For language 1 that one is closed and a new
            // one built after the index has changed, so that its lists are made in the other
            // language.
            batchSub->close();
            state->LanguageIndex = 1;
            batch = new FrmBatch(*state, *form);
            batchSub = batch->ShowIn(*area);
            QApplication::processEvents();
        }
        for (const char *name : {"CboBatch6_0", "CboBatch6_1", "CboBatch6_2", "CboBatch6_3", "CboBatch6_6",
                                 "CboBatch6_7", "CboBatch6_8"}) {
            SCOPED_TRACE(name);
            QComboBox *box = list(name);
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.rect = QRect(QPoint(0, 0), box->size());
            // The width of the text part alone, as the current style draws it, without arrow and
            // frame. Comparing with the full width of the box would accept entries that are cut
            // off.
            const int room =
                box->style()
                    ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                    .width();
            for (int at = 0; at < box->count(); ++at)
                EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(at)), room)
                    << box->itemText(at).toStdString();
            // Checks the box's right edge in the dialog's coordinates, since a box wide enough for
            // its entries could still reach beyond the dialog.
            EXPECT_TRUE(batch->rect().contains(box->mapTo(batch, QPoint(box->width() - 1, 0))));
        }
    }
    state->LanguageIndex = 0;
}
