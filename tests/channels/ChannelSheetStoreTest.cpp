// Storing the channel grid: rows the user left alone keep their records as
// loaded, byte for byte; edited and moved rows are encoded from their texts.
#include "channels/ChannelSheet.h"
#include "model/ProgramState.h"
#include "support/ChannelRecords.h"
#include "support/PlausibleRecords.h"

#include <gtest/gtest.h>

#include <random>

using namespace ChannelColumn;

namespace {

void setRecord(ProgramState &state, int n, const RecordBytes &bytes)
{
    std::copy(bytes.begin(), bytes.end(), state.RadioImage.data() + ProgramState::ChannelRecordOffset(n));
}

// Set on the radio's keypad: receive 496.27500 on the 6.25 kHz raster
// (StepCode 4), transmit 495.36875, option bits 0, byte 9 bit 4 set, alias
// codes outside the alphabet.
const RecordBytes kRadioSet = {0x13, 0x62, 0x8C, 0x00, 0x09, 0x81, 0x0E,
                               0x1E, 0x24, 0x95, 0xF3, 0x31, 0xAF, 0xBF};

} // namespace

TEST(ChannelSheetStore, LoadThenStoreKeepsEveryByteOfPlausibleRecords)
{
    PlausibleRecords records(20260611);
    std::mt19937 noise(7);
    ChannelSheet sheet; // one sheet for every round: each Load starts afresh
    for (int round = 0; round < 200; ++round) {
        ProgramState state;
        state.LanguageIndex = round % 2;
        for (int i = 0; i < MemoryImage::Size; ++i)
            state.RadioImage[i] = static_cast<uint8_t>(noise());
        for (int n = 1; n <= ProgramState::ChannelMax; ++n)
            setRecord(state, n, records.next());
        const MemoryImage before = state.RadioImage;
        sheet.Load(state);
        sheet.Store(state);
        ASSERT_EQ(state.RadioImage, before) << "round " << round;
    }
}

TEST(ChannelSheetStore, TheRadioSetRecordIsKeptAndKeepsItsTransmitFrequencyWhenEdited)
{
    ProgramState state;
    setRecord(state, 7, kRadioSet);
    ChannelSheet sheet;
    sheet.Load(state);
    EXPECT_EQ(sheet.TextMatrix(7, Receive), "496.27500");
    EXPECT_EQ(sheet.TextMatrix(7, Transmit), "495.36875");
    sheet.Store(state);
    EXPECT_EQ(recordOf(state, 7), kRadioSet);

    // An edit back to the loaded text is no edit.
    sheet.SetTextMatrix(7, Alias, "A");
    sheet.SetTextMatrix(7, Alias, "6");
    sheet.Store(state);
    EXPECT_EQ(recordOf(state, 7), kRadioSet);

    // An edited row is stored in this system's form, its frequencies unchanged.
    sheet.SetTextMatrix(7, Alias, "A");
    sheet.Store(state);
    EXPECT_EQ(
        recordOf(state, 7),
        (RecordBytes{0x13, 0x62, 0x8C, 0x00, 0x09, 0x81, 0x0E, 0x1E, 0xE4, 0x45, 0x2F, 0xFF, 0xFF, 0xFC}));
    sheet.Load(state);
    EXPECT_EQ(sheet.TextMatrix(7, Transmit), "495.36875");
    EXPECT_EQ(sheet.TextMatrix(7, Alias), "A");
}

// A moved channel is encoded over the record at its new place, so the bits no
// text shows stay with the row; moved back, both rows are as loaded again.
TEST(ChannelSheetStore, MovedChannelsAreEncodedAndLeaveTheirUnnamedBitsWithTheRow)
{
    PlausibleRecords records(99);
    for (int round = 0; round < 50; ++round) {
        ProgramState state;
        for (int n = 1; n <= 3; ++n) {
            RecordBytes r = records.next();
            r[0] = 0x10; // programmed
            setRecord(state, n, r);
        }
        const MemoryImage before = state.RadioImage;
        ChannelSheet sheet;
        sheet.Load(state);
        const ChannelTexts first = sheet.RowTexts(1);
        const ChannelTexts second = sheet.RowTexts(2);

        sheet.SwapRows(1, 2);
        sheet.Store(state);
        ProgramState expected;
        expected.RadioImage = before;
        EncodeChannel(expected, 1, second);
        EncodeChannel(expected, 2, first);
        ASSERT_EQ(recordOf(state, 1), recordOf(expected, 1)) << "round " << round;
        ASSERT_EQ(recordOf(state, 2), recordOf(expected, 2)) << "round " << round;
        ASSERT_EQ(recordOf(state, 3), recordOf(expected, 3)) << "round " << round;

        sheet.SwapRows(1, 2);
        sheet.Store(state);
        ASSERT_EQ(state.RadioImage, before) << "round " << round;
    }
}

// After a store the grid shows the texts of the record stored, and the next
// store keeps that record as it is.
TEST(ChannelSheetStore, AStoredRowShowsTheTextsOfItsRecord)
{
    struct Case {
        const char *what;
        int col;
        const char *typed;
        const char *shown; // the cell after the store
    };
    const Case cases[] = {
        {"a frequency between raster steps", Receive, "446.01880", "446.01875"},
        {"a transmit frequency off the receive raster", Transmit, "446.01880", "446.01875"},
        {"a receive tone without a transmit tone", Encode, "None", "67.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramState state;
        ChannelSheet sheet;
        sheet.Load(state);
        const ChannelTexts typed = {QString(), "446.00625", "446.00625", "88.5", "88.5", "High", "Wide",
                                    "Yes",     "Off",       "Off",       "Off",  "Off",  "CH"};
        for (int col = 1; col < ChannelSheet::Cols; ++col)
            sheet.SetTextMatrix(3, col, typed[static_cast<size_t>(col)]);
        sheet.SetTextMatrix(3, c.col, QString::fromUtf8(c.typed));
        sheet.StoreRow(state, 3);
        EXPECT_EQ(sheet.TextMatrix(3, c.col), QString::fromUtf8(c.shown));
        ChannelTexts stored = DecodeChannel(state, 3);
        stored[Number] = QString();
        EXPECT_EQ(sheet.RowTexts(3), stored);
        const RecordBytes record = recordOf(state, 3);
        sheet.Store(state);
        EXPECT_EQ(recordOf(state, 3), record);
    }

    // The loaded texts in other words: the record as loaded, the loaded texts.
    {
        ProgramState state;
        setRecord(state, 7, kRadioSet);
        ChannelSheet sheet;
        sheet.Load(state);
        sheet.SetTextMatrix(7, Receive, "496.275");
        sheet.Store(state);
        EXPECT_EQ(recordOf(state, 7), kRadioSet);
        EXPECT_EQ(sheet.TextMatrix(7, Receive), "496.27500");
    }

    // An alias on an empty row reaches the record; the row shows the empty
    // channel, and later stores keep the alias, also when the row moves.
    ProgramState state;
    ChannelSheet sheet;
    sheet.Load(state);
    sheet.SetTextMatrix(9, Alias, "Q-");
    sheet.Store(state);
    EXPECT_EQ(sheet.RowTexts(9), ChannelTexts{});
    const RecordBytes record = recordOf(state, 9);
    EXPECT_NE(record[10], 0xFF);
    sheet.Store(state);
    EXPECT_EQ(recordOf(state, 9), record);
    sheet.SwapRows(9, 10);
    sheet.Store(state);
    EXPECT_EQ(recordOf(state, 10), record);
    RecordBytes empty;
    empty.fill(0xFF);
    EXPECT_EQ(recordOf(state, 9), empty);
}
