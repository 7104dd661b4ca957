// The channel grid as a spreadsheet in the main window, with real key and
// mouse events: selection by row headers and keys, Cut, Copy and Paste of
// channels and of cells, Fill Down, Insert and Delete Channels, the drag of
// row headers, Sort and Find, each change one undoable step with its name.
#include "ChannelGridFixture.h"

#include "channelblocks/DeleteModeSetting.h"
#include "channels/ChannelSheet.h"
#include "editors/ChannelFindBar.h"
#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "editors/ChannelGridCommands.h"
#include "files/DataFile.h"
#include "model/ChannelCodec.h"
#include "shell/CommandBarLayout.h"
#include "support/ChannelRecords.h"
#include "support/CliRun.h"

#include <QClipboard>
#include <QMdiArea>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
using namespace channelgridtest;
using ChannelGridCommandsTest = ChannelGridFixture;

// Two kinds of selection are told apart here: whole rows, which SelectedChannels() lists, and
// blocks of cells, which SelectedCells() lists. The order of events matters, as each Shift step
// extends what the events before it left.
TEST_F(ChannelGridCommandsTest, ChannelsAreSelectedByRowHeadersShiftArrowsAndCtrlAAndACellStillEdits)
{
    StartOnSample();
    ClickHeader(3);
    ClickHeader(5, Qt::ShiftModifier);
    EXPECT_EQ(Grid().SelectedChannels(), (QList<int>{3, 4, 5}));
    // Shift has filled the range from 3 to 5; Ctrl adds row 8 without taking in 6 and 7.
    ClickHeader(8, Qt::ControlModifier);
    EXPECT_EQ(Grid().SelectedChannels(), (QList<int>{3, 4, 5, 8}));
    ClickHeader(2);
    EXPECT_EQ(Grid().SelectedChannels(), (QList<int>{2}));
    EXPECT_EQ(state_.CurrentRow, 2);

    // Keys() sends to the widget with the focus, so the grid must have it first. From row 2, two
    // steps down give 2 to 4, and one step up takes 4 off again.
    Grid().setFocus();
    Keys(Qt::Key_Down, Qt::ShiftModifier);
    Keys(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Grid().SelectedChannels(), (QList<int>{2, 3, 4}));
    Keys(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Grid().SelectedChannels(), (QList<int>{2, 3}));
    EXPECT_TRUE(Bar().IsEnabled(kEdit, QStringLiteral("miCut")));

    Keys(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Grid().SelectedChannels().size(), 128);

    // A plain arrow goes back to one cell; Shift+arrows then select cells.
    Keys(Qt::Key_Right);
    // One step right and one down from a single cell make a block of 2 by 2, so 4 cells. No row is
    // covered whole, which is why the channel list is empty and Cut is off.
    Keys(Qt::Key_Right, Qt::ShiftModifier);
    Keys(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(Grid().SelectedChannels().isEmpty());
    EXPECT_EQ(Grid().SelectedCells().size(), 4);
    EXPECT_FALSE(Bar().IsEnabled(kEdit, QStringLiteral("miCut"))); // Cut takes whole channels only

    // A click on a cell edits it as it always did; a Shift+click selects.
    auto *txt = Form().findChild<QLineEdit *>(QStringLiteral("txtChannel"));
    ClickCell(4, Receive);
    EXPECT_TRUE(txt->isVisible());
    EXPECT_EQ(Grid().SelectedCells().size(), 1);
    // Escape closes the editor and leaves the cell in row 4 current, so the Shift+click spans rows
    // 4 to 6 and the 12 columns from Receive to Alias, 36 cells.
    Keys(Qt::Key_Escape);
    ClickCell(6, Alias, Qt::ShiftModifier);
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(Grid().SelectedCells().size(), 3 * 12);
}

// Whole channels travel through the clipboard as tab-separated text with a heading line, and a
// paste starts at the selected row and runs down. Both pastes are made before either is undone, so
// the steps have to come off in reverse order.
TEST_F(ChannelGridCommandsTest, CopiedChannelsPasteFromTheHighlightedChannelAsOneStepThatUndoes)
{
    StartOnSample();
    ClickHeader(1);
    ClickHeader(3, Qt::ShiftModifier);
    Keys(Qt::Key_C, Qt::ControlModifier);
    // The heading and three channels give 4 lines; SkipEmptyParts drops the empty piece after the
    // final newline. Index 2 is thus channel 2.
    const QStringList lines = Clipboard().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.at(0).startsWith("Location\tName\tFrequency\tDuplex\tOffset\tTone\t"));
    EXPECT_TRUE(lines.at(2).startsWith("2\tRPT1\t145.650000\t-\t0.600000\tTone\t88.5\t"));

    ClickHeader(20);
    Keys(Qt::Key_V, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RowTexts(20 + i), RowTexts(1 + i));
    // Channel 21 is the second pasted row, so its record must equal that of channel 2.
    EXPECT_EQ(recordOf(state_, 21), recordOf(state_, 2)); // in the image at once
    EXPECT_EQ(Grid().SelectedChannels(), (QList<int>{20, 21, 22}));
    EXPECT_EQ(UndoCaption(), "&Undo Paste channels 20–22");

    // The context menu does the same, over the channel under the mouse.
    QTest::mouseClick(Grid().verticalHeader()->viewport(), Qt::RightButton, {}, HeaderPoint(40));
    EXPECT_EQ(Grid().SelectedChannels(), (QList<int>{40}));
    ClickMenuAction("miPaste");
    // Channels 1 to 3 are still on the clipboard from the first copy; pasting does not use them
    // up.
    EXPECT_EQ(RxOf(40, 42), kSampleRx.mid(0, 3));
    EXPECT_EQ(UndoCaption(), "&Undo Paste channels 40–42");

    // This takes back the paste at 40 and the next undo the one at 20.
    Undo();
    EXPECT_EQ(RxOf(40, 42), (QStringList{"", "", ""}));
    Undo();
    EXPECT_EQ(RxOf(20, 22), (QStringList{"", "", ""}));
    EXPECT_EQ(state_.RadioImage, opened_);
}

// Cut leaves gaps where the channels were, unlike a Delete that moves up, so channels 1 and 4 must
// keep their places.
TEST_F(ChannelGridCommandsTest, CutEmptiesTheChannelsAndUndoBringsThemBack)
{
    StartOnSample();
    // All texts of the row are kept, not just the frequency, so the undo is measured on each
    // column.
    const ChannelTexts second = RowTexts(2);
    ClickHeader(2);
    ClickHeader(3, Qt::ShiftModifier);
    Keys(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(RxOf(1, 4), (QStringList{kSampleRx.at(0), "", "", kSampleRx.at(3)})); // no channel moves
    // RPT2 is channel 3. Its line may begin with the name or with the channel number; either form
    // is accepted.
    EXPECT_TRUE(Clipboard().contains("\nRPT2\t") || Clipboard().contains("\n3\tRPT2\t"));
    EXPECT_EQ(UndoCaption(), "&Undo Cut channels 2–3");
    Undo();
    EXPECT_EQ(RowTexts(2), second);
    EXPECT_EQ(state_.RadioImage, opened_);
}

// The same 128 channels go in by two roads, a CSV file through the command line and tab-separated
// text through the clipboard. Both start from the sample file, so the two images can be compared
// whole.
TEST_F(ChannelGridCommandsTest, A128RowSpreadsheetPasteGivesTheImageOfTheCommandLineImport)
{
    QTemporaryDir dir;
    QString csv = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,Mode,Power\n";
    QString sheet = "Location\tName\tFrequency\tDuplex\tOffset\tTone\trToneFreq\tMode\tPower\n";
    for (int n = 1; n <= 128; ++n) {
        // The fields vary with n so that a shifted row shows up in the image: n = 12 gives
        // 144.150000 MHz, duplex "-", a tone and NFM.
        const QString mhz = QString::number(144 + n * 0.0125, 'f', 6);
        const QString duplex = n % 4 == 0 ? "-" : "";
        const QString tone = n % 3 == 0 ? "Tone" : "";
        const QString mode = n % 2 ? "FM" : "NFM";
        // arg(n) fills both places of %1 first, which leaves %2 to %5 as the lowest markers for
        // the four texts of the second call.
        csv += QStringLiteral("%1,CH%1,%2,%3,0.600000,%4,100.0,%5,Mid\n").arg(n).arg(mhz, duplex, tone, mode);
        // The lines end in CR LF here, so the CR must not be taken as part of the Power text.
        sheet += QStringLiteral("%1\tCH%1\t%2\t%3\t0.600000\t%4\t100.0\t%5\tMid\r\n")
                     .arg(n)
                     .arg(mhz, duplex, tone, mode);
    }
    QFile list(dir.filePath("list.csv"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(csv.toUtf8());
    // Closing flushes the text to disk before the import reads the file.
    list.close();
    const CliRun run = RunCli({"import-csv", list.fileName(), kSample, dir.filePath("out.dat")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const datafile::ReadResult imported = datafile::ReadDataFile(dir.filePath("out.dat"));
    ASSERT_EQ(imported.status, datafile::ReadResult::Status::Ok);

    StartOnSample();
    QGuiApplication::clipboard()->setText(sheet);
    ClickHeader(1);
    Keys(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(state_.RadioImage, imported.image);
    EXPECT_EQ(Form().TextMatrix(128, Alias), "CH128");
    EXPECT_EQ(UndoCaption(), "&Undo Paste channels 1–128");
    Undo();
    EXPECT_EQ(state_.RadioImage, opened_);

    // From channel 120 on, 9 fit: the question says so, and Cancel pastes
    // nothing.
    ClickHeader(120);
    BoxSeen seen;
    // The answer is set up before the key press, because the message box is modal and the paste
    // does not go on until it is closed.
    AnswerBox(seen, QMessageBox::Cancel);
    Keys(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(seen.count, 1);
    EXPECT_TRUE(seen.text.contains("holds 128 rows; from channel 120 only 9 fit")) << seen.text.toStdString();
    EXPECT_EQ(seen.defaultButton, QMessageBox::Cancel);
    EXPECT_EQ(state_.RadioImage, opened_);
    AnswerBox(seen, QMessageBox::Ok);
    Keys(Qt::Key_V, Qt::ControlModifier);
    // Channels 120 to 128 take 128 - 120 + 1 = 9 rows, so the last one gets row 9: 144 + 9 *
    // 0.0125 = 144.1125 MHz.
    EXPECT_EQ(Rx(128), "144.11250");
    EXPECT_EQ(Form().TextMatrix(128, Alias), "CH9");
}

TEST_F(ChannelGridCommandsTest, APasteWithOneBadRowChangesNothingAndListsTheProblem)
{
    StartOnSample();
    // Kept to show that a refused paste adds no undo step.
    const QString undoBefore = UndoCaption();
    QGuiApplication::clipboard()->setText(
        "Name\tFrequency\tPower\nA\t145.5\tHigh\nB\t600\tLow\nC\t146\tHuge\n");
    ClickHeader(30);
    BoxSeen seen;
    AnswerBox(seen, QMessageBox::Ok);
    Keys(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(seen.text.startsWith("Nothing was pasted; the channels are unchanged."))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains("line 3: Frequency: 600 MHz is outside the band 100–550 MHz"));
    EXPECT_TRUE(seen.text.contains("line 4: Power: \"Huge\" is not one of: High, Mid, Low"));
    EXPECT_EQ(RxOf(30, 32), (QStringList{"", "", ""}));
    EXPECT_EQ(state_.RadioImage, opened_);
    EXPECT_EQ(UndoCaption(), undoBefore);
}

// The clipboard belongs to the application and outlives the first window, so the two windows can
// run one after the other.
TEST_F(ChannelGridCommandsTest, ChannelsCopiedInOneWindowPasteIntoANewFileAsTheSameRecords)
{
    StartOnSample();
    const MemoryImage sample = state_.RadioImage;
    Keys(Qt::Key_A, Qt::ControlModifier);
    Keys(Qt::Key_C, Qt::ControlModifier);
    Exit();

    ProgramState fresh;
    Start(fresh);
    ASSERT_EQ(fresh.CurrentFileName, "Untitled.dat");
    // StartOnSample() is not used for this window, so the channel editor has to be made active
    // here; the paste key depends on it.
    window_->mdiArea()->setActiveSubWindow(window_->channelSubWindow());
    ClickHeader(1);
    BoxSeen seen; // no message: nothing is changed on the way in
    Keys(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(seen.count, 0);
    // recordOf() reads from a ProgramState, so the saved image is put into a bare one to compare
    // channel by channel.
    ProgramState sampleState;
    sampleState.RadioImage = sample;
    for (int n = 1; n <= 128; ++n)
        ASSERT_EQ(recordOf(fresh, n), recordOf(sampleState, n)) << "channel " << n;
}

// A block of cells goes on the clipboard without a heading line. Paste and Fill Down are then
// undone one at a time, with the image compared after each.
TEST_F(ChannelGridCommandsTest, ABlockOfCellsPastesIntoTheSameColumnsAndFillDownCopiesTheTopCell)
{
    StartOnSample();
    // Power, W/N and Scan Add of channels 3 ... 5, by keys.
    GoToCell(3, Power);
    // Two steps right and two down from channel 3's Power select 3 by 3 cells.
    Keys(Qt::Key_Right, Qt::ShiftModifier);
    Keys(Qt::Key_Right, Qt::ShiftModifier);
    Keys(Qt::Key_Down, Qt::ShiftModifier);
    Keys(Qt::Key_Down, Qt::ShiftModifier);
    Keys(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "Mid\tWide\tYes\nLow\tNarrow\tNo\nLow\tNarrow\tYes\n");

    ClickHeader(8); // the paste starts at channel 8, in the columns it came from
    Keys(Qt::Key_V, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) {
        for (int col : {Power, Bandwidth, ScanAdd})
            EXPECT_EQ(Form().TextMatrix(8 + i, col), Form().TextMatrix(3 + i, col)) << i << " " << col;
    }
    EXPECT_EQ(Form().TextMatrix(8, Receive), kSampleRx.at(7)); // the rest of the channel stays
    // The header click had selected the whole of row 8; after the paste the selection is the 9
    // cells written.
    EXPECT_EQ(Grid().SelectedCells().size(), 9);
    EXPECT_EQ(UndoCaption(), "&Undo Paste cells in channels 8–10");
    // The state between the two steps, to which the first undo must return.
    const MemoryImage pasted = state_.RadioImage;

    // Fill Down: the W/N of channel 1 down to channel 5.
    GoToCell(1, Bandwidth);
    // Four steps down from row 1 reach row 5. Channels 4 and 5 were Narrow, as the copied text
    // shows, so the fill does change something.
    for (int i = 0; i < 4; ++i)
        Keys(Qt::Key_Down, Qt::ShiftModifier);
    Keys(Qt::Key_D, Qt::ControlModifier);
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(Form().TextMatrix(row, Bandwidth), "Wide");
    EXPECT_EQ(UndoCaption(), "&Undo Fill down channels 1–5");
    Undo();
    EXPECT_EQ(Form().TextMatrix(4, Bandwidth), "Narrow");
    EXPECT_EQ(state_.RadioImage, pasted);
    Undo();
    EXPECT_EQ(state_.RadioImage, opened_);
    // The paste had put channel 4's No here; the channel's own Yes is back.
    EXPECT_EQ(Form().TextMatrix(9, ScanAdd), "Yes");
}

// Insert opens an empty row at the selected channel and shifts the rest down by one, which pushes
// channel 128 off the end. Whether a question comes depends on 128 holding a channel, so both
// cases are played.
TEST_F(ChannelGridCommandsTest, InsertChannelMovesTheFollowingDownAndAsksBeforeLosingChannel128)
{
    StartOnSample();
    ClickHeader(3);
    Keys(Qt::Key_Insert);
    // Ten channels and the gap fill rows 1 to 11: the first two stay, row 3 is empty, and mid(2)
    // follows from row 4 on.
    EXPECT_EQ(RxOf(1, 11), (QStringList{kSampleRx.at(0), kSampleRx.at(1), ""} + kSampleRx.mid(2)));
    EXPECT_EQ(UndoCaption(), "&Undo Insert channel 3");
    Undo();
    EXPECT_EQ(state_.RadioImage, opened_);

    // Channel 128 programmed: the question comes first, Cancel its default.
    ClickHeader(10);
    Keys(Qt::Key_C, Qt::ControlModifier);
    ClickHeader(128);
    Keys(Qt::Key_V, Qt::ControlModifier);
    const MemoryImage full = state_.RadioImage;
    ClickHeader(1);
    BoxSeen seen;
    AnswerBox(seen, QMessageBox::Cancel);
    Keys(Qt::Key_Insert);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.text,
              "Channel 128 holds a channel (462.56250 MHz). Inserting a channel moves it off the end of the "
              "list, and "
              "it is lost. Insert anyway?");
    EXPECT_EQ(seen.defaultButton, QMessageBox::Cancel);
    EXPECT_EQ(state_.RadioImage, full);
    // Row 1 is still selected after Cancel, so the key can be pressed again without a new click.
    AnswerBox(seen, QMessageBox::Yes);
    Keys(Qt::Key_Insert);
    EXPECT_EQ(Rx(1), "");
    EXPECT_EQ(Rx(2), kSampleRx.at(0));
    // The empty channel 127 has moved into 128, and the channel that was there is gone.
    EXPECT_EQ(Rx(128), "");
}

// The first answer is stored in the settings and steers the later deletes, so their order matters:
// asked and answered, remembered, then switched through the menu.
TEST_F(ChannelGridCommandsTest, DeleteAsksOnceWhetherToMoveUpAndTheEditMenuChangesTheAnswer)
{
    StartOnSample();
    // The question comes while no mode is stored; a value left in the settings would upset the
    // steps below.
    ASSERT_FALSE(ReadDeleteMode(*OpenSettings()).has_value());
    EXPECT_FALSE(Bar().IsChecked(kEdit, QStringLiteral("miDeleteMovesUp")));
    ClickHeader(2);
    ClickHeader(4, Qt::ControlModifier);
    QString asked;
    AnswerWith("Move Up", &asked);
    Keys(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(asked.startsWith("Delete channels 2, 4.")) << asked.toStdString();
    // Channels 2 and 4 are at(1) and at(3). Without them the list is at(0), at(2) and the six from
    // at(4) on, so row 9 is left empty.
    EXPECT_EQ(RxOf(1, 9),
              (QStringList{kSampleRx.at(0), kSampleRx.at(2)} + kSampleRx.mid(4) + QStringList{""}));
    EXPECT_EQ(UndoCaption(), "&Undo Delete channels 2, 4");
    EXPECT_EQ(ReadDeleteMode(*OpenSettings()), DeleteMode::MoveUp);
    EXPECT_TRUE(Bar().IsChecked(kEdit, QStringLiteral("miDeleteMovesUp")));
    Undo();
    EXPECT_EQ(state_.RadioImage, opened_);

    // Remembered: no question now. Through the context menu over a cell.
    ClickCell(5, Power, Qt::NoModifier, Qt::RightButton);
    ClickMenuAction("miDeleteChannels");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Channel 5 was at(4); at(5) in its row means that channel 6 has moved up.
    EXPECT_EQ(Rx(5), kSampleRx.at(5));
    Undo();

    // The menu's check mark turns it into leaving empty channels.
    Click("miEdit", "miDeleteMovesUp");
    EXPECT_FALSE(Bar().IsChecked(kEdit, QStringLiteral("miDeleteMovesUp")));
    ClickHeader(5);
    Keys(Qt::Key_Delete, Qt::ControlModifier);
    // This time row 5 is left empty and channel 6 stays in row 6.
    EXPECT_EQ(RxOf(4, 6), (QStringList{kSampleRx.at(3), "", kSampleRx.at(5)}));
    EXPECT_EQ(UndoCaption(), "&Undo Delete channels 5");
}

// The drag is played as separate press, move and release events. Both selected channels travel
// together although the mouse holds the header of channel 2.
TEST_F(ChannelGridCommandsTest, DraggingRowHeadersMovesTheSelectedChannels)
{
    StartOnSample();
    ClickHeader(2);
    ClickHeader(3, Qt::ShiftModifier);
    QWidget *header = Grid().verticalHeader()->viewport();
    QTest::mousePress(header, Qt::LeftButton, {}, HeaderPoint(2));
    QTest::mouseMove(header, HeaderPoint(4));
    QTest::mouseMove(header, HeaderPoint(6, true)); // the lower half of channel 6: after it
    // The line marking the drop has to be visible while the button is down and hidden once it is
    // released.
    auto *line = Grid().viewport()->findChild<QWidget *>(QStringLiteral("ChannelDropLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    QTest::mouseRelease(header, Qt::LeftButton, {}, HeaderPoint(6, true));
    EXPECT_FALSE(line->isVisible());
    const QStringList s = kSampleRx;
    // Taking out 2 and 3 moves 4, 5 and 6 up to rows 2 to 4; the pair then lands in rows 5 and 6.
    // Channel 7 keeps its place.
    EXPECT_EQ(RxOf(1, 7), (QStringList{s[0], s[3], s[4], s[5], s[1], s[2], s[6]}));
    EXPECT_EQ(Grid().SelectedChannels(), (QList<int>{5, 6}));
    EXPECT_EQ(UndoCaption(), "&Undo Move channels 2–3");

    // A press on a selected header that does not move selects that channel.
    ClickHeader(6);
    EXPECT_EQ(Grid().SelectedChannels(), (QList<int>{6}));
    // One undo restores the file, so the click that changed the selection added no step.
    Undo();
    EXPECT_EQ(state_.RadioImage, opened_);
}

// The range depends on the selection: several rows are sorted within their own places, a single
// row means the whole list.
TEST_F(ChannelGridCommandsTest, SortPutsTheSelectedOrAllChannelsInOrder)
{
    StartOnSample();
    // Channels already in order: nothing changes, no step.
    ClickHeader(1);
    ClickHeader(4, Qt::ShiftModifier);
    Click("miSortChannels", "miSortByName");
    EXPECT_EQ(UndoCaption(), "&Undo Open sample-channels.dat");

    ClickHeader(6);
    ClickHeader(10, Qt::ShiftModifier);
    Click("miSortChannels", "miSortByName");
    QStringList names;
    // Rows 5 and 11 lie just outside the sorted range and are read to show that WX1 and the empty
    // row stay.
    for (int row = 5; row <= 11; ++row)
        names.append(Form().TextMatrix(row, Alias));
    EXPECT_EQ(names, (QStringList{"WX1", "GMRS1", "PMR1", "PMR2", "RPT3", "UHF", ""}));
    EXPECT_EQ(UndoCaption(), "&Undo Sort channels 6–10 by name");
    Undo();
    EXPECT_EQ(state_.RadioImage, opened_);

    ClickHeader(9); // one channel selected: all of them are sorted
    Click("miSortChannels", "miSortByTone");
    EXPECT_EQ(Form().TextMatrix(1, Encode), "None");
    // All 128 rows were sorted, yet row 10 holds a programmed channel: the empty ones go behind,
    // not first.
    EXPECT_EQ(Form().TextMatrix(10, Decode), "D754I");
    EXPECT_EQ(UndoCaption(), "&Undo Sort channels 1–128 by tone");
    // The sample is in ascending frequency already, so this sort must give its own order back.
    Click("miSortChannels", "miSortByFrequency");
    EXPECT_EQ(RxOf(1, 10), kSampleRx);
    Undo();
    Undo();
    EXPECT_EQ(state_.RadioImage, opened_);
}

// A search goes on from the current cell, so each expected row depends on the one before. PMR is
// in the names of channels 8 and 9, enough to show both directions and the wrap at each end.
TEST_F(ChannelGridCommandsTest, FindGoesToFrequenciesAndNamesBothWaysAndWraps)
{
    StartOnSample();
    ClickHeader(1);
    Keys(Qt::Key_F, Qt::ControlModifier);
    ChannelFindBar *bar = window_->gridCommands()->findBar();
    ASSERT_TRUE(bar->isVisible());
    auto *txt = bar->findChild<QLineEdit *>(QStringLiteral("txtFind"));
    auto *status = bar->findChild<QLabel *>(QStringLiteral("LblFindStatus"));
    ASSERT_EQ(QApplication::focusWidget(), txt);
    // The names are in capitals, so a match means that case does not count.
    QTest::keyClicks(txt, "pmr");
    Keys(Qt::Key_Return);
    EXPECT_EQ(Grid().Row(), 8);
    Keys(Qt::Key_Return);
    EXPECT_EQ(Grid().Row(), 9);
    // Nothing after 9 matches, so the search goes round to 8. Going back from 8 then comes round
    // to 9 the other way.
    Keys(Qt::Key_Return);
    EXPECT_EQ(Grid().Row(), 8);
    EXPECT_EQ(status->text(), "Went on from channel 1.");
    Keys(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Grid().Row(), 9);
    EXPECT_EQ(status->text(), "Went on from channel 128.");
    // Through the window system, as a keyboard does: Shift is held while the
    // cell moves; it finds backwards, it does not select.
    QTest::keyPress(window_->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(window_->windowHandle(), Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyRelease(window_->windowHandle(), Qt::Key_Shift);
    EXPECT_EQ(Grid().Row(), 8);
    EXPECT_EQ(Grid().SelectedCells().size(), 1);

    txt->clear();
    QTest::keyClicks(txt, "145.6");
    // 145.6 is found in 145.65000 of channel 2, but not in 145.50000 or 145.72500. The search sets
    // out from row 8 and has to wrap to get there.
    QTest::mouseClick(bar->findChild<QPushButton *>(QStringLiteral("CmdFindNext")), Qt::LeftButton);
    EXPECT_EQ(Grid().Row(), 2);
    Keys(Qt::Key_F3);
    EXPECT_EQ(Grid().Row(), 2); // the only one: found again, from the start
    Keys(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Grid().Row(), 2);
    txt->clear();
    QTest::keyClicks(txt, "xyz");
    Keys(Qt::Key_Return);
    EXPECT_EQ(status->text(), "No channel has \"xyz\".");
    Keys(Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &Grid());
    EXPECT_EQ(state_.RadioImage, opened_);
}

TEST_F(ChannelGridCommandsTest, TheCommandsSpeakChineseAndKeepOutOfOtherWindows)
{
    StartOnSample();
    Click("miLanguage", "miChinese");
    EXPECT_EQ(Bar().Caption(kEdit, QStringLiteral("miPaste")), QStringLiteral(u"粘贴(&P)"));
    // Captions are translated, shortcuts are not: the P in the Chinese caption is the menu's
    // access key, while Ctrl+V stays.
    EXPECT_EQ(Bar().Tool(kEdit, QStringLiteral("miPaste"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+V")));
    window_->mdiArea()->setActiveSubWindow(window_->channelSubWindow());
    ClickHeader(4);
    Keys(Qt::Key_Insert);
    EXPECT_EQ(UndoCaption(), QStringLiteral(u"撤销 插入信道 4(&U)"));

    // Another child window in use: the grid's keys are its own.
    Click("miProgram", "miFunctionSet");
    ASSERT_NE(window_->mdiArea()->currentSubWindow(), window_->channelSubWindow());
    EXPECT_FALSE(Bar().IsEnabled(kEdit, QStringLiteral("miPaste")));
    const MemoryImage before = state_.RadioImage;
    // The text is a valid row that would change channel 1 from 145.50000, so an unchanged image
    // cannot be put down to a bad clipboard.
    QGuiApplication::clipboard()->setText("Location\tFrequency\n1\t145.1\n");
    Keys(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(state_.RadioImage, before);
}

TEST_F(ChannelGridCommandsTest, TheProgramSelectsChannelsAndPicturesItsMenusOnRequest)
{
    QTemporaryDir dir;
    auto run = [&dir](const QStringList &extra) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Settings and data go into the temporary folder, which keeps the user's own configuration
        // out of the run.
        environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        environment.insert("XDG_DATA_HOME", dir.filePath("data"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZQP3_APP_PATH), QStringList{kSample} + extra);
        // ASSERT returns without a value, which a lambda returning the exit code does not allow,
        // so EXPECT is used.
        EXPECT_TRUE(program.waitForFinished(60000));
        return program.exitCode();
    };
    ASSERT_EQ(run({"--select", "3-6,9", "--screenshot", dir.filePath("selection.png")}), 0);
    ASSERT_EQ(run({"--select", "3-6", "--context-menu", "--screenshot", dir.filePath("menu.png")}), 0);
    const QImage selection(dir.filePath("selection.png"));
    const QImage menu(dir.filePath("menu.png"));
    ASSERT_FALSE(selection.isNull());
    EXPECT_EQ(menu.size(), selection.size());
    EXPECT_NE(menu, selection); // the menu is in the picture
    ASSERT_EQ(run({"--select", "3-6,9", "--menu", "miEdit", "--screenshot", dir.filePath("edit.png")}), 0);
    const QImage edit(dir.filePath("edit.png"));
    // This picture has the same selection and size as the first, so a difference comes from the
    // open Edit menu.
    EXPECT_EQ(edit.size(), selection.size());
    EXPECT_NE(edit, selection);
    // Channels count from 1, so a range that starts at 0 ends the program with exit code 1.
    EXPECT_EQ(run({"--select", "0-3", "--screenshot", dir.filePath("none.png")}), 1);
}

} // namespace
