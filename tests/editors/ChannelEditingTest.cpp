/*
 * Drives the channel grid through simulated mouse and key input and checks both the grid and the
 * radio image behind it. Text goes into an editor laid over a cell, either the line edit `txt` or
 * one of the `cbo` lists; committing it writes the grid, and `SaveCHData` encodes the grid into
 * the image held by `state`. `RefreshChannel` goes the other way, so a test that writes the image
 * first has to call it before looking at cells. The form, grid, editors and state come from the
 * fixture, and `CurrentRow` and `CurrentCol` in `state` tell which cell editing is on.
 */
#include "ChannelEditorFixture.h"

#include "model/ToneList.h"

#include <QClipboard>
#include <QPointer>
#include <QSignalSpy>
#include <QStyleOptionTitleBar>

namespace {
// Texts for columns 3 to 12, in grid order from the decode tone to the alias. The commit of a
// first frequency is expected to fill in exactly these.
const QStringList kDefaultsAfter{"None", "None", "High", "Wide", "Yes", "Off", "Off", "Off", "Off", ""};

// Builds the twelve texts of columns 1 to 12. The list has no entry for the channel number, so
// grid column n is at index n - 1 here, whereas `DecodeChannel` results are indexed by the grid
// column itself.
QStringList withFrequencies(const QString &rx, const QString &tx)
{
    return QStringList{rx, tx} + kDefaultsAfter;
}
} // namespace

TEST_F(ChannelEditorTest, TypingIntoAnEmptyRowMakesANewChannelWithDefaults)
{
    MessageBoxAnswerer boxes;
    // A click on any cell of an empty row opens the receive editor.
    clickCell(3, 4);
    ASSERT_TRUE(txt->isVisible());
    EXPECT_EQ(state->CurrentRow, 3);
    EXPECT_EQ(state->CurrentCol, 1);
    // `CellRect` is relative to the grid, while the editor's geometry is compared in the
    // coordinates the grid itself is placed in, hence the shift by the grid's position.
    const QRect cell = grid->CellRect(3, 1).translated(grid->pos());
    EXPECT_TRUE(txt->geometry().intersects(cell));
    EXPECT_LE(std::abs(txt->geometry().left() - cell.left()), 1);

    // 446.0063 lies 0.05 kHz from 446.00625 on the 6.25 kHz raster but 1.3 kHz from 446.00500 on
    // the 5 kHz raster, so the 6.25 kHz point is taken. The transmit cell receives the same value
    // because the row was empty.
    type("446.0063");
    key(Qt::Key_Enter);
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(gridRow(3), texts(withFrequencies("446.00625", "446.00625")));
    EXPECT_EQ(state->CurrentCol, 2); // Enter moves one column on
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_TRUE(grid->hasFocus());

    // The nearer raster point wins: 5 kHz here.
    clickCell(4, 1);
    // 446.0031 is 1.9 kHz below 446.00500, while the nearest 6.25 kHz point, 446.00000, is 3.1 kHz
    // away.
    type("446.0031");
    key(Qt::Key_Return);
    EXPECT_EQ(gridRow(4), texts(withFrequencies("446.00500", "446.00500")));
    EXPECT_EQ(boxes.count, 0);

    // The grid is the edit buffer: the image changes only when it is stored.
    EXPECT_FALSE(state->IsModified());
    form->SaveCHData();
    const RecordBytes expected{0x11, 0x6C, 0xE1, 0x00, 0x0A, 0xE0, 0x00,
                               0x00, 0xFE, 0x4E, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(recordOf(*state, 3), expected);
}

// On an empty row the transmit cell cannot be edited first: the key opens the receive editor
// instead, and the committed value then fills both frequency cells.
TEST_F(ChannelEditorTest, ADigitOnTheTransmitCellOfAnEmptyRowIsRaisedToTheBandWithAWarning)
{
    MessageBoxAnswerer boxes;
    selectCell(5, 2);
    type("5");
    ASSERT_TRUE(txt->isVisible());
    // The key that opens the editor is also its first character, and the cursor must stand behind
    // it so that further typing appends.
    EXPECT_EQ(txt->text(), "5");
    EXPECT_EQ(txt->cursorPosition(), 1);
    EXPECT_EQ(state->CurrentCol, 1);
    key(Qt::Key_Enter);

    // 5 lies below the lower limit of 100, so the commit warns once and stores the limit instead
    // of refusing the entry.
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.title, "ZQ-P3");
    EXPECT_EQ(boxes.text, "Frequency is out of range.");
    EXPECT_EQ(boxes.icon, QMessageBox::Warning);
    EXPECT_EQ(gridRow(5), texts(withFrequencies("100.00000", "100.00000")));
}

// Table test for the limits 100 and 550 and for the choice of raster. The limits themselves are
// valid and give no warning; a value outside is moved to the nearer limit with one.
TEST_F(ChannelEditorTest, CommittedFrequenciesAreRangeCheckedAndSnapped)
{
    struct Case {
        const char *receive; // the channel's receive text before the edit
        int col;
        const char *typed;
        const char *shown;
        bool warned;
    };
    // A transmit frequency keeps to the raster of the receive frequency. With 446.00625 received,
    // 446.0031 is 3.1 kHz above 446.00000 and 3.15 kHz below 446.00625, so it becomes 446.00000;
    // with 446.00500 received, the 5 kHz raster gives 446.00500. A new receive frequency is free
    // to change raster, as 446.0063 does. Texts that are no number, "." and "1.2.3", end at the
    // lower limit with a warning.
    const Case cases[] = {
        {"446.00000", 2, "600", "550.00000", true},       {"446.00000", 2, "550", "550.00000", false},
        {"446.00000", 2, "100", "100.00000", false},      {"446.00000", 2, "99.999", "100.00000", true},
        {"446.00000", 2, ".", "100.00000", true},         {"446.00000", 1, "550.001", "550.00000", true},
        {"446.00625", 2, "446.0031", "446.00000", false}, // raster of the receive frequency
        {"446.00500", 2, "446.0031", "446.00500", false}, {"446.00500", 1, "446.0063", "446.00625", false},
        {"446.00500", 1, "1.2.3", "100.00000", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in column " + std::to_string(c.col));
        // Each case starts from a freshly programmed row, since the previous one changed it. The
        // box counter is created inside the loop for the same reason.
        program(1, texts(withFrequencies(c.receive, c.receive)));
        MessageBoxAnswerer boxes;
        clickCell(1, c.col);
        ASSERT_TRUE(txt->isVisible());
        type(c.typed);
        key(Qt::Key_Enter);
        EXPECT_EQ(form->TextMatrix(1, c.col), c.shown);
        EXPECT_EQ(boxes.count, c.warned ? 1 : 0);
        // A programmed channel keeps its other cells.
        EXPECT_EQ(form->TextMatrix(1, c.col == 1 ? 2 : 1), c.receive);
    }
}

// Covers Esc for an editor opened by a click, for one opened by a key, and on an empty row.
TEST_F(ChannelEditorTest, EscRestoresTheCell)
{
    program(2, texts(withFrequencies("145.55000", "144.95000")));
    clickCell(2, 1);
    type("123");
    key(Qt::Key_Escape);
    EXPECT_FALSE(txt->isVisible());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(form->TextMatrix(2, 1), "145.55000");

    selectCell(2, 2);
    // Opening with a key replaces the shown text by that key, so Esc has to bring back the cell's
    // earlier text, not what the editor first held.
    type("4");
    EXPECT_EQ(txt->text(), "4");
    key(Qt::Key_Escape);
    EXPECT_EQ(form->TextMatrix(2, 2), "144.95000");

    // Abandoning the first entry on an empty row must leave no defaults behind, or a channel
    // without a frequency would appear.
    selectCell(7, 1);
    type("4");
    key(Qt::Key_Escape);
    EXPECT_EQ(gridRow(7), ChannelTexts{});
}

// A channel exists through its receive frequency, so clearing that cell blanks the whole row,
// alias included, and storing the grid then writes an empty record.
TEST_F(ChannelEditorTest, AnEmptiedReceiveCellDeletesTheChannel)
{
    QStringList columns = withFrequencies("145.55000", "144.95000");
    // Index 11 is the alias, grid column 12.
    columns[11] = "CH1";
    program(4, texts(columns));
    clickCell(4, 1);
    key(Qt::Key_Backspace); // the whole text is selected when the editor opens
    key(Qt::Key_Enter);
    EXPECT_EQ(gridRow(4), ChannelTexts{});
    form->SaveCHData();
    EXPECT_EQ(recordOf(*state, 4), emptyRecord());
}

// Follows one channel without a transmit frequency through clicks, Enter, storing and reloading.
// The steps build on each other: each one depends on where the previous one left the current cell.
TEST_F(ChannelEditorTest, AnEmptiedTransmitCellClearsTheEncodeToneAndRedirectsEditing)
{
    program(6,
            texts({"145.55000", "144.95000", "D023N", "88.5", "Low", "Narrow", "No", "Beat Shift1", "On",
                   "On", "Compand", "CH1"}));
    clickCell(6, 2);
    key(Qt::Key_Backspace);
    key(Qt::Key_Enter);
    // Without a transmit frequency there is nothing to send a tone on, so the encode tone goes
    // blank, which differs from "None". The decode tone belongs to receiving and stays.
    EXPECT_EQ(form->TextMatrix(6, 2), "");
    EXPECT_EQ(form->TextMatrix(6, 4), "");
    EXPECT_EQ(form->TextMatrix(6, 3), "D023N");
    EXPECT_EQ(form->TextMatrix(6, 1), "145.55000");

    // Other buttons than the left one open no editor; the middle one does
    // nothing, the right one picks the cell for the context menu.
    EXPECT_EQ(state->CurrentCol, 3); // Enter moved on from the transmit cell
    clickCell(6, 9, Qt::MiddleButton);
    EXPECT_FALSE(anyEditorVisible());
    EXPECT_EQ(state->CurrentCol, 3);
    EXPECT_EQ(grid->Col(), 3);
    clickCell(6, 9, Qt::RightButton);
    EXPECT_FALSE(anyEditorVisible());
    EXPECT_EQ(state->CurrentCol, 9);

    // A click on the encode tone opens the transmit editor instead.
    clickCell(6, 4);
    // An encode tone cannot be chosen before there is a transmit frequency, so editing is
    // redirected from column 4 to column 2.
    EXPECT_TRUE(txt->isVisible());
    EXPECT_EQ(state->CurrentCol, 2);
    key(Qt::Key_Escape);
    // So does Enter on it.
    selectCell(6, 4);
    key(Qt::Key_Enter);
    EXPECT_TRUE(txt->isVisible());
    EXPECT_EQ(state->CurrentCol, 2);
    key(Qt::Key_Escape);

    // Enter in the decode tone list skips the empty encode tone.
    clickCell(6, 3);
    ASSERT_TRUE(cbo[0]->isVisible());
    EXPECT_EQ(cbo[0]->currentText(), "D023N");
    key(Qt::Key_Enter);
    EXPECT_FALSE(cbo[0]->isVisible());
    // Column 4 is blank and would lead back to the transmit editor, so Enter moves from 3 straight
    // to 5.
    EXPECT_EQ(state->CurrentCol, 5);
    EXPECT_EQ(grid->Col(), 5);

    // Stored without a transmit frequency, the channel reads back transmitting
    // on its receive frequency, with the first CTCSS tone as encode tone.
    form->SaveCHData();
    // Reloading replaces the grid by what the record holds, which shows that a blank transmit cell
    // does not survive storing.
    form->RefreshChannel();
    EXPECT_EQ(form->TextMatrix(6, 2), "145.55000");
    EXPECT_EQ(form->TextMatrix(6, 3), "D023N");
    EXPECT_EQ(form->TextMatrix(6, 4), "67.0");
    EXPECT_EQ(form->TextMatrix(6, 12), "CH1");

    // A transmit frequency typed into the cleared cell brings back "None".
    program(6,
            texts({"145.55000", "144.95000", "D023N", "88.5", "Low", "Narrow", "No", "Beat Shift1", "On",
                   "On", "Compand", "CH1"}));
    clickCell(6, 2);
    key(Qt::Key_Backspace);
    key(Qt::Key_Enter);
    selectCell(6, 2);
    type("145");
    key(Qt::Key_Enter);
    EXPECT_EQ(form->TextMatrix(6, 2), "145.00000");
    // The earlier 88.5 is not restored: clearing the cell dropped it, and the new frequency starts
    // without a tone.
    EXPECT_EQ(form->TextMatrix(6, 4), "None");
}

// The key filter depends on the column and works both on the key that opens the editor and on
// those typed into it.
TEST_F(ChannelEditorTest, AliasKeysAreUpperCasedAndFiltered)
{
    program(8, texts(withFrequencies("145.55000", "145.55000")));
    selectCell(8, 12);
    type("#"); // refused: no editor opens
    EXPECT_FALSE(txt->isVisible());
    type("a");
    ASSERT_TRUE(txt->isVisible());
    EXPECT_EQ(txt->text(), "A");
    // The `#` is dropped from the middle of the input without stopping it: "A" followed by "b#1*"
    // gives "AB1*".
    type("b#1*");
    EXPECT_EQ(txt->text(), "AB1*");
    type("x_z"); // at most five characters
    EXPECT_EQ(txt->text(), "AB1*X");
    key(Qt::Key_Enter);
    EXPECT_EQ(form->TextMatrix(8, 12), "AB1*X");
    EXPECT_EQ(state->CurrentRow, 9); // on to the next row's receive cell
    EXPECT_EQ(state->CurrentCol, 1);

    // Letters never reach a frequency cell.
    selectCell(8, 1);
    type("a");
    EXPECT_FALSE(txt->isVisible());
    clickCell(8, 1);
    // The click selected the whole old text, so the first 4 replaces it; the letter is dropped and
    // the second 4 follows.
    type("4a4");
    EXPECT_EQ(txt->text(), "44");
    key(Qt::Key_Escape);

    // Enter on the last row commits without moving.
    selectCell(128, 12);
    // Row 128 is the last one, so the usual step to the next row's receive cell would leave the
    // grid.
    type("z");
    key(Qt::Key_Enter);
    EXPECT_EQ(form->TextMatrix(128, 12), "Z");
    EXPECT_EQ(state->CurrentRow, 128);
    EXPECT_FALSE(txt->isVisible());

    // An alias typed on an empty row is stored while the channel stays empty,
    // and does not show after a reload.
    selectCell(10, 12);
    type("q-");
    key(Qt::Key_Enter);
    EXPECT_EQ(form->TextMatrix(10, 12), "Q-");
    form->SaveCHData();
    const RecordBytes record = recordOf(*state, 10);
    // The first byte still marks the channel as empty although alias bytes have been written,
    // which is why the reload shows a blank alias.
    EXPECT_EQ(record[0], 0xFF);
    EXPECT_NE(record[10], 0xFF);
    form->RefreshChannel();
    EXPECT_EQ(form->TextMatrix(10, 12), "");
}

// The lists are shared between columns and refilled for each: `cbo[0]` serves the tones, `cbo[1]`
// the columns with two choices and `cbo[2]` those with three.
TEST_F(ChannelEditorTest, ChoiceListsCommitOnEnterAndOnLeaving)
{
    program(2, texts(withFrequencies("145.55000", "145.55000")));
    clickCell(2, 5);
    ASSERT_TRUE(cbo[2]->isVisible());
    EXPECT_EQ(cbo[2]->currentText(), "High");
    EXPECT_EQ(cbo[2]->count(), 3);
    // One step down from "High" is "Mid", the second of three entries.
    key(Qt::Key_Down);
    key(Qt::Key_Enter);
    EXPECT_EQ(form->TextMatrix(2, 5), "Mid");
    EXPECT_EQ(state->CurrentCol, 6);

    clickCell(2, 7);
    ASSERT_TRUE(cbo[1]->isVisible());
    EXPECT_EQ(cbo[1]->itemText(0), "No");
    EXPECT_EQ(cbo[1]->currentText(), "Yes");
    key(Qt::Key_Up);
    key(Qt::Key_Enter);
    EXPECT_EQ(form->TextMatrix(2, 7), "No");
    EXPECT_EQ(state->CurrentCol, 8);

    // Beat shift texts are the header text with a digit.
    clickCell(2, 8);
    ASSERT_TRUE(cbo[2]->isVisible());
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Enter);
    EXPECT_EQ(form->TextMatrix(2, 8), "Beat Shift2");

    // Leaving a list by a click elsewhere commits it too.
    clickCell(2, 3);
    ASSERT_TRUE(cbo[0]->isVisible());
    // From "None" one step down reaches the first tone, 67.0.
    key(Qt::Key_Down);
    // This one click has to do two things in order: commit the open tone list to column 3, then
    // open the option list on column 11.
    clickCell(2, 11);
    EXPECT_FALSE(cbo[0]->isVisible());
    EXPECT_EQ(form->TextMatrix(2, 3), "67.0");
    EXPECT_TRUE(cbo[2]->isVisible());
    // The option list was opened but not changed, so committing it writes back the text it showed.
    form->TransferFocus();
    EXPECT_FALSE(anyEditorVisible());
    EXPECT_EQ(form->TextMatrix(2, 11), "Off");
    EXPECT_TRUE(grid->hasFocus());

    // Enter in the last list column moves on to the alias.
    clickCell(2, 11);
    key(Qt::Key_Enter);
    EXPECT_EQ(state->CurrentCol, 12);
}

// Ways of leaving an editor without Enter: `TransferFocus`, storing the grid, and a click on the
// panel. Each must run the same commit as Enter, with formatting: "145.5" becomes "145.50000".
TEST_F(ChannelEditorTest, TransferFocusAndSaveCommitTheOpenEditor)
{
    clickCell(9, 1);
    type("145.5");
    form->TransferFocus();
    EXPECT_FALSE(txt->isVisible());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(form->TextMatrix(9, 1), "145.50000");

    clickCell(9, 2);
    type("146");
    // The editor is still open here. Storing has to commit it first, or the reload on the next
    // line would bring back the old 145.50000.
    form->SaveCHData();
    form->RefreshChannel();
    EXPECT_EQ(form->TextMatrix(9, 2), "146.00000");

    form->TransferFocus(); // nothing open: nothing happens
    EXPECT_EQ(form->TextMatrix(9, 2), "146.00000");

    // A click on the background panel commits as well.
    clickCell(9, 12);
    type("bg");
    auto *panel = form->findChild<QWidget *>(QStringLiteral("Picture1"));
    auto *button = form->findChild<QPushButton *>(QStringLiteral("CmdCHDel"));
    ASSERT_TRUE(panel && button);
    // The point lies 30 pixels below the button and 5 to the right of its left edge, so the click
    // meets bare panel and not a button.
    QTest::mouseClick(panel, Qt::LeftButton, {}, button->geometry().bottomLeft() + QPoint(5, 30));
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(form->TextMatrix(9, 12), "BG");
}

// The request needs the right button with Shift, Ctrl and Alt together. Each rejected press below
// misses one part of that.
TEST_F(ChannelEditorTest, TheHiddenButtonTakesOnlyTheFullMaintenanceGesture)
{
    QSignalSpy requested(form, &ChannelForm::MemoryMapRequested);
    auto *command1 = form->findChild<QPushButton *>(QStringLiteral("Command1"));
    ASSERT_NE(command1, nullptr);
    EXPECT_FALSE(command1->isVisible());
    EXPECT_EQ(command1->text(), "&Close");
    clickCell(4, 1);
    type("150");

    // The button is never shown, so the events are delivered to it directly.
    auto press = [command1](Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), command1->mapToGlobal(QPointF(5, 5)),
                          button, button, modifiers);
        // `sendEvent` delivers synchronously, so the signal count can be checked right after the
        // call.
        QApplication::sendEvent(command1, &event);
    };
    press(Qt::RightButton, Qt::ControlModifier | Qt::AltModifier);
    press(Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(requested.count(), 0);
    // A rejected press must not store the grid either: the 150 is still waiting in the open
    // editor.
    EXPECT_FALSE(state->IsModified());

    press(Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(DecodeChannel(*state, 4)[1], "150.00000"); // stored first
}

// Moving exchanges a row with its neighbour, and a move past either end of the grid changes
// nothing. Rows 1 and 128 test the ends, rows 2 and 127 are their partners.
TEST_F(ChannelEditorTest, MovesAndDeleteFollowTheChannel)
{
    for (int n : {1, 2, 127, 128}) {
        QStringList columns =
            withFrequencies(QStringLiteral("%1.00000").arg(100 + n), QStringLiteral("%1.00000").arg(100 + n));
        columns[11] = QStringLiteral("C%1").arg(n);
        // Channel n gets the frequency 100 + n and the alias Cn, for example 227.00000 and "C127",
        // so every row can be told apart after the moves.
        EncodeChannel(*state, n, texts(columns));
    }
    form->RefreshChannel();
    const ChannelTexts one = gridRow(1), two = gridRow(2), last = gridRow(128), beforeLast = gridRow(127);

    selectCell(1, 3);
    clickButton("CmdCHUp");
    EXPECT_EQ(gridRow(1), one);
    EXPECT_EQ(state->CurrentRow, 1);

    clickButton("CmdCHDown");
    EXPECT_EQ(gridRow(1), two);
    EXPECT_EQ(gridRow(2), one);
    EXPECT_EQ(state->CurrentRow, 2);
    // Row 3 was empty, so the exchange leaves row 2 empty and the channel in row 3. This works
    // without selecting again only because the current row moved along.
    clickButton("CmdCHDown"); // the same channel moves on
    EXPECT_EQ(gridRow(3), one);
    EXPECT_EQ(gridRow(2), ChannelTexts{});
    EXPECT_EQ(state->CurrentRow, 3);
    EXPECT_EQ(grid->Row(), 3); // the highlight moves with the channel
    // The channel number belongs to the position and does not travel with the channel.
    EXPECT_EQ(form->TextMatrix(3, 0), "3");

    selectCell(128, 1);
    clickButton("CmdCHDown");
    EXPECT_EQ(gridRow(128), last);
    clickButton("CmdCHUp");
    EXPECT_EQ(gridRow(127), last);
    EXPECT_EQ(gridRow(128), beforeLast);
    EXPECT_EQ(state->CurrentRow, 127);

    selectCell(128, 5);
    clickButton("CmdCHDel");
    EXPECT_EQ(gridRow(128), ChannelTexts{});
    selectCell(1, 12);
    clickButton("CmdCHDel");
    EXPECT_EQ(gridRow(1), ChannelTexts{});

    // The moves so far happened in the grid; the image takes them over here, with C1 now at
    // position 3 and C128 at 127.
    form->SaveCHData();
    EXPECT_EQ(recordOf(*state, 1), emptyRecord());
    EXPECT_EQ(recordOf(*state, 128), emptyRecord());
    EXPECT_EQ(DecodeChannel(*state, 3)[12], "C1");
    EXPECT_EQ(DecodeChannel(*state, 127)[12], "C128");
}

// The highlighted row and CurrentRow always agree, so CH Del after a move
// deletes the channel the user sees highlighted.
TEST_F(ChannelEditorTest, TheHighlightFollowsTheMovedChannel)
{
    for (int n : {5, 6, 16, 17}) {
        QStringList columns =
            withFrequencies(QStringLiteral("%1.00000").arg(100 + n), QStringLiteral("%1.00000").arg(100 + n));
        columns[11] = QStringLiteral("C%1").arg(n);
        EncodeChannel(*state, n, texts(columns));
    }
    form->RefreshChannel();
    const ChannelTexts six = gridRow(6);

    selectCell(5, 3);
    clickButton("CmdCHDown");
    EXPECT_EQ(grid->Row(), 6);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(state->CurrentRow, 6);
    EXPECT_EQ(form->TextMatrix(grid->Row(), 12), "C5");
    // From row 6 two moves up lead to row 4. The first one also puts channel six back into its own
    // row, which is checked after the delete.
    clickButton("CmdCHUp");
    clickButton("CmdCHUp");
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(form->TextMatrix(4, 12), "C5");
    clickButton("CmdCHDel");
    EXPECT_EQ(gridRow(4), ChannelTexts{});
    EXPECT_EQ(gridRow(6), six);
    EXPECT_EQ(grid->Row(), 4);

    // A channel moved out of view takes the view with it.
    const int lastShown = grid->rowAt(grid->viewport()->height() - 1) + 1;
    ASSERT_GT(lastShown, 1);
    ASSERT_LT(lastShown, 128);
    selectCell(lastShown, 12);
    clickButton("CmdCHDown");
    EXPECT_EQ(grid->Row(), lastShown + 1);
    // The whole cell must lie inside the viewport, so scrolling until just its edge shows is not
    // enough.
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(cellIndex(lastShown + 1, 12))));
}

// The commit has to come before the exchange. The other way round, 150 would be written to row 5
// after the channel had already moved to row 6.
TEST_F(ChannelEditorTest, AButtonClickCommitsTheOpenEditorFirst)
{
    program(5, texts(withFrequencies("145.55000", "145.55000")));
    clickCell(5, 1);
    type("150");
    clickButton("CmdCHDown");
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(form->TextMatrix(6, 1), "150.00000");
    EXPECT_EQ(form->TextMatrix(5, 1), "");
}

// Two record bits have no column in the grid. Storing must keep them as they are at each position,
// so they do not follow a channel that is moved.
TEST_F(ChannelEditorTest, RecordBitsTheGridDoesNotShowStayWithThePosition)
{
    const QStringList five = withFrequencies("145.00000", "146.00000");
    const QStringList six = withFrequencies("440.00000", "445.00000");
    EncodeChannel(*state, 5, texts(five));
    EncodeChannel(*state, 6, texts(six));
    const int offset6 = ProgramState::ChannelRecordOffset(6);
    // The bits are cleared in record 6 alone, after encoding, so the two positions differ and an
    // exchange of the bits would be noticed.
    state->RadioImage[offset6 + 5] &= 0xDF; // byte 5 bit 5
    state->RadioImage[offset6 + 8] &= 0xFB; // byte 8 bit 2
    form->RefreshChannel();

    selectCell(5, 1);
    clickButton("CmdCHDown");
    form->SaveCHData();
    EXPECT_EQ(DecodeChannel(*state, 6)[1], "145.00000");
    EXPECT_EQ(DecodeChannel(*state, 5)[1], "440.00000");
    const int offset5 = ProgramState::ChannelRecordOffset(5);
    // Position 5 now holds the channel from 6 but still has its own bits set; position 6 keeps its
    // cleared ones.
    EXPECT_EQ(state->RadioImage[offset5 + 5] & 0x20, 0x20);
    EXPECT_EQ(state->RadioImage[offset5 + 8] & 0x04, 0x04);
    EXPECT_EQ(state->RadioImage[offset6 + 5] & 0x20, 0);
    EXPECT_EQ(state->RadioImage[offset6 + 8] & 0x04, 0);
}

// Closing commits the open editor, stores the grid and hides the window. The form must survive
// this, because the same object is shown again later.
TEST_F(ChannelEditorTest, TheCloseBoxStoresTheGridAndHidesTheWindow)
{
    QSignalSpy hidden(form, &ChannelForm::Hidden);
    // A `QPointer` turns null when its object is deleted, so it tells hiding from destroying.
    QPointer<ChannelForm> alive(form);
    clickCell(2, 1);
    type("145.5"); // still being edited when the window closes

    // Click the close box of the child window's title bar.
    QStyleOptionTitleBar option;
    // The close box is painted by the style and is no widget of its own. Its place has to be asked
    // from the style, with an option that describes the title bar: its flags, window state and
    // rectangle.
    option.initFrom(sub);
    option.subControls = QStyle::SC_TitleBarCloseButton;
    option.titleBarFlags = sub->windowFlags();
    option.titleBarState = sub->windowState();
    option.rect =
        QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
    const QRect closeBox =
        sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, sub);
    ASSERT_TRUE(closeBox.isValid());
    QTest::mouseMove(sub, closeBox.center()); // the title bar acts on the control under the mouse
    QTest::mouseClick(sub, Qt::LeftButton, {}, closeBox.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return hidden.count() == 1; }, 2000));

    ASSERT_TRUE(alive);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_TRUE(state->IsModified());
    EXPECT_EQ(DecodeChannel(*state, 2)[1], "145.50000");

    sub->show(); // the main window's tool shows it again, grid as it was
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->TextMatrix(2, 1), "145.50000");
}

// Here the edit was already committed with Enter, so the grid holds it and the image does not.
// Activating another child window is what stores it.
TEST_F(ChannelEditorTest, AnotherChildWindowBecomingActiveStoresTheGrid)
{
    auto *other = new QWidget;
    // A plain `QWidget` takes no focus by default; with this policy the click gives it the focus.
    other->setFocusPolicy(Qt::ClickFocus);
    QMdiSubWindow *otherSub = area->addSubWindow(other);
    otherSub->setGeometry(700, 50, 300, 200);
    otherSub->show();
    // Showing the second window may have made it active, and the test needs to start from the
    // channel window.
    area->setActiveSubWindow(sub);

    clickCell(3, 1);
    type("433");
    key(Qt::Key_Enter);
    EXPECT_FALSE(state->IsModified());

    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->activeSubWindow() == otherSub; }, 2000));
    EXPECT_TRUE(state->IsModified());
    EXPECT_EQ(DecodeChannel(*state, 3)[1], "433.00000");
}

// Sizes are given in twips, 1440 to the inch, and converted with the screen's dpi. At 96 dpi a
// column of 900 twips is 60 pixels and one of 1150 is 77.
TEST_F(ChannelEditorTest, TheGridIsLaidOutInTwipsAtTheScreenDpi)
{
    const double dpi = form->logicalDpiX();
    auto px = [dpi](int twips) { return int(std::lround(twips * dpi / 1440.0)); };
    const int twips[13] = {600, 900, 900, 1150, 1150, 900, 900, 900, 1080, 900, 900, 900, 900};
    int natural = px(320); // room for the scroll bar
    for (int col = 0; col < 13; ++col) {
        EXPECT_EQ(grid->ColWidth(col), px(twips[col])) << "column " << col;
        // The rounded widths are added up, not the twips: at 96 dpi the columns make 806 pixels,
        // while their total of 12080 twips would round to 805.
        natural += grid->ColWidth(col);
    }
    EXPECT_EQ(grid->width(), natural);
    EXPECT_EQ(sub->width(), natural + px(300));
    EXPECT_EQ(grid->height(), form->height() - px(120 + 375 + 120)); // the buttons under it
    // The font fits a full frequency into its column.
    EXPECT_LE(QFontMetrics(grid->font()).horizontalAdvance("446.00625"), grid->ColWidth(1) - 6);
    // Every column centred, headers included.
    EXPECT_EQ(grid->model()->data(cellIndex(1, 7), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
    EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
    const QStringList headers{"CH.",      "Rx Freq",    "Tx Freq", "Dec.", "Enc.",   "TX Power", "W/N",
                              "Scan Add", "Beat Shift", "BCL",     "VOX",  "OPTION", "Alias"};
    for (int col = 0; col < 13; ++col)
        EXPECT_EQ(form->TextMatrix(0, col), headers.at(col)) << "column " << col;
    // The model has no section for the "CH." column, so its section 11 is grid column 12.
    EXPECT_EQ(grid->model()->headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(), "Alias");
    const std::pair<const char *, const char *> buttons[] = {
        {"CmdCHUp", "CH Up"}, {"CmdCHDown", "CH Down"}, {"CmdCHDel", "CH Del"}};
    for (const auto &[name, caption] : buttons) {
        auto *button = form->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->text(), caption) << name;
    }
    EXPECT_EQ(form->windowTitle(), "Channel Information");
    EXPECT_EQ(sub->windowTitle(), "Channel Information");

    // The grid takes the height the window has, the buttons under it; a
    // window too narrow for the grid makes it narrower.
    auto *up = form->findChild<QPushButton *>(QStringLiteral("CmdCHUp"));
    const int underGrid = px(120 + 375 + 120);
    EXPECT_EQ(up->y(), grid->height() + px(120));
    sub->resize(500, 300);
    // At 96 dpi this is (500 - 23) * 0.97 = 462.69, cut to 462, well under the natural width of
    // 827.
    EXPECT_EQ(grid->width(), int((500 - px(350)) * 0.97));
    EXPECT_EQ(grid->height(), form->height() - underGrid);
    EXPECT_LT(grid->height(), 17 * grid->HeaderRowHeight());
    EXPECT_EQ(up->y(), grid->height() + px(120));
    // Back at the natural width plus its margin, the grid must regain full width, so the narrowing
    // is not permanent.
    sub->resize(natural + px(300), 700);
    EXPECT_EQ(grid->width(), natural);
    EXPECT_EQ(grid->height(), form->height() - underGrid);
    EXPECT_GT(grid->height(), 20 * grid->HeaderRowHeight());
    EXPECT_EQ(up->y(), grid->height() + px(120));
}

// Unlike the case with a committed cell, the editor is still open when the other window is
// clicked. The commit hides an editor that has the focus and must not pull focus or activation
// back to the grid.
TEST_F(ChannelEditorTest, LeavingForAnotherChildWindowWithAnOpenEditorStoresAndStaysThere)
{
    auto *other = new QLineEdit;
    QMdiSubWindow *otherSub = area->addSubWindow(other);
    otherSub->setGeometry(700, 50, 300, 200);
    otherSub->show();
    area->setActiveSubWindow(sub);

    clickCell(3, 1);
    type("433");
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->activeSubWindow() == otherSub; }, 2000));
    // Gives events still in the queue time to run, so that a late return of the focus would be
    // seen by the checks below.
    QTest::qWait(50);
    EXPECT_EQ(area->activeSubWindow(), otherSub);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(DecodeChannel(*state, 3)[1], "433.00000");
}

// Tab and Shift+Tab are sent to the editor itself, since Qt uses these keys for focus changes;
// losing the focus that way has to commit like Enter.
TEST_F(ChannelEditorTest, TabLeavesAnEditorAndCommitsIt)
{
    program(3, texts(withFrequencies("145.55000", "145.55000")));
    clickCell(3, 2);
    type("146");
    QTest::keyClick(txt, Qt::Key_Tab);
    EXPECT_FALSE(txt->isVisible());
    EXPECT_NE(QApplication::focusWidget(), txt);
    EXPECT_EQ(form->TextMatrix(3, 2), "146.00000");

    clickCell(3, 12);
    type("ab");
    QTest::keyClick(txt, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(form->TextMatrix(3, 12), "AB");

    clickCell(3, 6);
    ASSERT_TRUE(cbo[1]->isVisible());
    key(Qt::Key_Down);
    QTest::keyClick(cbo[1], Qt::Key_Tab);
    EXPECT_FALSE(cbo[1]->isVisible());
    EXPECT_EQ(form->TextMatrix(3, 6), "Narrow");
}

// Both paste shortcuts must be ignored altogether. The clipboard text mixes accepted and refused
// characters, so even a filtered paste, which would leave "AB1X" in the alias, fails the test.
TEST_F(ChannelEditorTest, PastingCannotGetAroundTheKeyFilter)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("ab#1x"));
    program(3, texts(withFrequencies("145.55000", "145.55000")));
    for (int col : {1, 12}) {
        SCOPED_TRACE(col);
        clickCell(3, col);
        ASSERT_TRUE(txt->isVisible());
        // With all text selected, a paste that got through would replace it, which makes it
        // visible in the comparison.
        const QString before = txt->text(); // all of it selected
        QTest::keyClick(txt, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(txt, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(txt->text(), before);
        key(Qt::Key_Escape);
    }
}

// Walks row 4 from column 1 to 12 with Enter alone, two presses per column: the first opens the
// editor, the second commits and moves on.
TEST_F(ChannelEditorTest, ArrowKeysPickTheCellAndEnterWalksARowThroughEveryList)
{
    program(4, texts(withFrequencies("145.55000", "145.55000")));
    selectCell(1, 1);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(state->CurrentRow, 4);
    EXPECT_EQ(state->CurrentCol, 1);

    // Enter opens the editor, Enter in it moves on, over the whole row.
    const struct {
        int col;
        QComboBox *list; // nullptr: the text editor
        QStringList choices;
    } steps[] = {
        {1, nullptr, {}},
        {2, nullptr, {}},
        {3, cbo[0], {}},
        {4, cbo[0], {}},
        {5, cbo[2], {"High", "Mid", "Low"}},
        {6, cbo[1], {"Wide", "Narrow"}},
        {7, cbo[1], {"No", "Yes"}},
        {8, cbo[2], {"Off", "Beat Shift1", "Beat Shift2"}},
        {9, cbo[1], {"Off", "On"}},
        {10, cbo[1], {"Off", "On"}},
        {11, cbo[2], {"Off", "Compand", "Scramble"}},
        {12, nullptr, {}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.col);
        ASSERT_EQ(state->CurrentCol, step.col);
        key(Qt::Key_Enter);
        ASSERT_TRUE(step.list ? step.list->isVisible() : txt->isVisible());
        if (!step.list) {
            // Nine characters are just enough for a full frequency such as 446.00625; the alias
            // has five.
            EXPECT_EQ(txt->maxLength(), step.col == 12 ? 5 : 9);
        }
        if (step.list == cbo[0]) {
            EXPECT_EQ(cbo[0]->count(), 265);
            EXPECT_EQ(cbo[0]->itemText(264), ToneList(0).at(264));
        } else if (step.list) {
            QStringList shown;
            for (int i = 0; i < step.list->count(); ++i)
                shown << step.list->itemText(i);
            EXPECT_EQ(shown, step.choices);
        }
        if (!step.list && step.col != 12)
            type("446.006251"); // one character more than fits
        if (step.col == 1) {
            // The tenth character, the final 1, was cut off by the length limit.
            EXPECT_EQ(txt->text(), "446.00625");
        }
        key(Qt::Key_Enter);
    }
    // Enter on the alias wraps to the receive cell of the next row.
    EXPECT_EQ(state->CurrentRow, 5);
    EXPECT_EQ(state->CurrentCol, 1);
    EXPECT_EQ(grid->Row(), 5);
    // The lists were committed without a change, so the row still has its defaults and differs
    // just in the two frequencies.
    EXPECT_EQ(gridRow(4), texts(withFrequencies("446.00625", "446.00625")));

    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Up);
    // Right and up lead from row 5, column 1 to row 4, column 2; the state has to follow the arrow
    // keys as it follows clicks.
    EXPECT_EQ(state->CurrentRow, 4);
    EXPECT_EQ(state->CurrentCol, 2);
}
