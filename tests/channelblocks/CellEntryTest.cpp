// Cells put into the grid many at a time (a paste of cells, Fill Down): each
// as the grid's editors take it, all or nothing.
#include "SheetLayout.h"

#include "channelblocks/CellEntry.h"
#include "texts/StringIds.h"

using namespace ChannelColumn;

namespace {

class CellEntryTest : public SheetLayout {
protected:
    void SetUp() override
    {
        state_.BuildDefaultImage();
        ChannelTexts programmed = Texts("446.00625", "OLD");
        EncodeChannel(state_, 2, programmed);
        sheet_.Load(state_);
    }
};

TEST_F(CellEntryTest, EachCellIsTakenAsTheEditorsTakeItOrRefusedWithItsReason)
{
    struct Case {
        int row, col;
        const char *given;
        int language;       // the sheet's
        const char *stored; // the cell afterwards; nullptr: refused
        int reasonId = 0;
    };
    const QList<Case> cases = {
        {2, Receive, "145.5031", 0, "145.50500"}, // the nearer raster
        {2, Receive, " 600 ", 0, nullptr, TextId::CsvOutOfBand},
        {2, Receive, "14a", 0, nullptr, TextId::CsvNotANumber},
        {2, Transmit, "446.0045", 0, "446.00625"}, // the receive frequency's raster
        {2, Transmit, "99", 0, nullptr, TextId::CsvOutOfBand},
        {2, Decode, "d023n", 0, "D023N"},
        {2, Decode, "无", 0, "None"}, // the other language's "None"
        {2, Decode, "None", 1, "无"},
        {2, Encode, "67.1", 0, nullptr, TextId::CsvUnknownTone},
        {2, Power, "low", 0, "Low"},
        {2, Power, "中", 0, "Mid"},
        {2, Power, "Max", 0, nullptr, TextId::CsvNotOneOf},
        {2, ScanAdd, "no", 1, "否"},
        {2, BeatShift, "Beat Shift2", 0, "Beat Shift2"},
        {2, Power, "", 0, "High"}, // a choice cannot be empty: left as it was
        {2, Alias, "ab-1", 0, "AB-1"},
        {2, Alias, "TOOLONG", 0, nullptr, TextId::GridNotAName},
        {2, Alias, "A.B", 0, nullptr, TextId::GridNotAName},
        {2, Alias, "", 0, ""},
        {5, Power, "Low", 0, ""}, // an empty channel takes nothing but a frequency or a name
        {5, Transmit, "145", 0, ""},
        {5, Alias, "x", 0, "X"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.given) + " in column " + std::to_string(c.col));
        state_.LanguageIndex = c.language;
        sheet_.Load(state_);
        const ChannelTexts before = sheet_.RowTexts(c.row);
        const CellEntries result = PutCellTexts(state_, sheet_, {{c.row, c.col, QString::fromUtf8(c.given)}});
        EXPECT_EQ(result.applied, c.stored != nullptr);
        if (c.stored) {
            EXPECT_EQ(sheet_.TextMatrix(c.row, c.col), QString::fromUtf8(c.stored));
            EXPECT_EQ(result.changed.isEmpty(), sheet_.RowTexts(c.row) == before);
        } else {
            ASSERT_EQ(result.problems.size(), 1);
            EXPECT_EQ(result.problems.at(0).reasonId, c.reasonId);
            EXPECT_EQ(sheet_.RowTexts(c.row), before);
        }
    }
}

TEST_F(CellEntryTest, ABlockFillsEmptyChannelsInOrderAndOneBadCellKeepsEveryCell)
{
    // A receive frequency makes an empty channel, so the cells after it in
    // its row are taken.
    CellEntries result =
        PutCellBlock(state_, sheet_, 5, Receive, {{"145.5", "145.5", "88.5", "88.5", "Low"}, {"146"}});
    ASSERT_TRUE(result.applied);
    EXPECT_EQ(result.changed, (QList<int>{5, 6}));
    EXPECT_EQ(sheet_.RowTexts(5),
              (ChannelTexts{"", "145.50000", "145.50000", "88.5", "88.5", "Low", "Wide", "Yes", "Off", "Off",
                            "Off", "Off", ""}));
    EXPECT_EQ(sheet_.TextMatrix(6, Transmit), "146.00000");

    const ChannelTexts row2 = sheet_.RowTexts(2);
    const ChannelTexts row5 = sheet_.RowTexts(5);
    result = PutCellBlock(state_, sheet_, 2, Power, {{"Mid"}, {"Mid"}, {"Mid"}, {"Huge"}, {"Weak"}});
    EXPECT_FALSE(result.applied);
    ASSERT_EQ(result.problems.size(), 2);
    EXPECT_EQ(CellProblemText(result.problems.at(0), 0),
              "channel 5, TX Power: \"Huge\" is not one of: High, Mid, Low");
    EXPECT_EQ(sheet_.RowTexts(2), row2);
    EXPECT_EQ(sheet_.RowTexts(5), row5);
    EXPECT_TRUE(result.changed.isEmpty());
}

TEST_F(CellEntryTest, FillDownCopiesTheTopCellOfEachColumnDownItsCells)
{
    // Column Rx from channel 2 down to 4 makes channels 3 and 4; Alias from
    // channel 2 only down to channel 3.
    const CellEntries result =
        FillDown(state_, sheet_, {{4, Receive}, {2, Receive}, {3, Receive}, {2, Alias}, {3, Alias}, {9, 13}});
    ASSERT_TRUE(result.applied);
    EXPECT_EQ(result.changed, (QList<int>{3, 4}));
    for (int row : {3, 4})
        EXPECT_EQ(sheet_.TextMatrix(row, Receive), "446.00625");
    EXPECT_EQ(sheet_.TextMatrix(3, Alias), "OLD");
    EXPECT_EQ(sheet_.TextMatrix(4, Alias), "");

    // The top cell of an empty channel empties the channels below.
    const CellEntries emptied = FillDown(state_, sheet_, {{1, Receive}, {2, Receive}, {3, Receive}});
    EXPECT_EQ(emptied.changed, (QList<int>{2, 3}));
    EXPECT_FALSE(sheet_.IsProgrammed(2));
    EXPECT_TRUE(sheet_.IsProgrammed(4));
}

TEST_F(CellEntryTest, DeleteEmptiesTheCellsThatMayBeEmptyAndNamesTheColumnsItLeft)
{
    EncodeChannel(state_, 3, Texts("145.50000", "ABC"));
    sheet_.Load(state_);
    // Channel 2: Tx Freq, Dec. and TX Power; channel 3: its receive
    // frequency (the whole channel) with its W/N.
    const CellsEmptied result = EmptyCells(
        state_, sheet_, {{2, Transmit}, {2, Decode}, {2, Power}, {3, Receive}, {3, Bandwidth}, {2, Alias}});
    ASSERT_TRUE(result.entries.applied);
    EXPECT_EQ(result.entries.changed, (QList<int>{2, 3}));
    EXPECT_EQ(sheet_.TextMatrix(2, Transmit), "");
    EXPECT_EQ(sheet_.TextMatrix(2, Encode), ""); // goes with the transmit frequency
    EXPECT_EQ(sheet_.TextMatrix(2, Decode), "None");
    EXPECT_EQ(sheet_.TextMatrix(2, Alias), "");
    EXPECT_EQ(sheet_.RowTexts(3), ChannelTexts{});
    EXPECT_EQ(result.left, (QList<int>{Decode, Power})); // not W/N: its channel went

    // Nothing to empty: nothing changes, nothing is named.
    const CellsEmptied again = EmptyCells(state_, sheet_, {{3, Power}, {5, Alias}});
    EXPECT_TRUE(again.entries.changed.isEmpty());
    EXPECT_TRUE(again.left.isEmpty());
}

} // namespace
