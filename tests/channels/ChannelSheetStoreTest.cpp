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
