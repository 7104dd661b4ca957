/*
 * Checks how the optional features are read from the radio image into entry indexes and written
 * back. Most settings share a byte of row 233 with others, so a store has to change its own bits
 * and keep the rest, and it then copies columns 5 to 11 to row 235. Loading replaces a stored
 * value that has no entry by a fallback, which the next store makes permanent. The list texts the
 * window shows for the indexes are checked in both languages at the end.
 */
#include "model/ProgramState.h"
#include "options/OptionTexts.h"
#include "options/OptionalFeatures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
using namespace OptionSetting;

// Row times 16 plus column is the offset in the image, and the addresses in the comments are that
// plus 0xA000: row 233, column 5 is 0xE95, or 0xAE95.
constexpr int Row233 = 233;
constexpr int Row235 = 235;

void FillRow(MemoryImage &image, int row, uint8_t value)
{
    for (int col = 0; col < MemoryImage::Cols; ++col)
        image.at(row, col) = value;
}

// The entry texts a window would show for the choices, in English.
std::array<QString, Count> Shown(const OptionIndexes &indexes)
{
    std::array<QString, Count> texts;
    // The last setting is a check box without a list of entries, so it is left out of the loop and
    // given a text by hand.
    for (int s = 0; s < Count - 1; ++s)
        texts[static_cast<size_t>(s)] = OptionEntries(s, 0).value(indexes[static_cast<size_t>(s)]);
    texts[VoxInhibitOnReceive] = indexes[VoxInhibitOnReceive] == 1 ? "checked" : "unchecked";
    return texts;
}

TEST(OptionalFeatures, TheDefaultImageShowsItsSettings)
{
    ProgramState state;
    const std::array<QString, Count> expected = {
        "2", "On", "3m", "Time Operation", "On", "Off", "Off", "VFO Mode", "3", "2s", "Frequency", "checked"};
    EXPECT_EQ(Shown(LoadOptionalFeatures(state.RadioImage)), expected);

    // The default image's rows already agree, so storing what was loaded
    // changes nothing.
    const MemoryImage before = state.RadioImage;
    StoreOptionalFeatures(LoadOptionalFeatures(state.RadioImage), state.RadioImage);
    EXPECT_EQ(state.RadioImage, before);
}

TEST(OptionalFeatures, ARowOfFFShowsFallbacksAndStoresThem)
{
    ProgramState state;
    FillRow(state.RadioImage, Row233, 0xFF);
    const std::array<QString, Count> expected = {"2",  "On",  "3m",        "Time Operation",
                                                 "On", "Off", "15H",       "VFO Mode",
                                                 "3",  "2s",  "Frequency", "unchecked"};
    EXPECT_EQ(Shown(LoadOptionalFeatures(state.RadioImage)), expected);

    MemoryImage expectedImage = state.RadioImage;
    // Squelch 255 has no entry and falls back to 2.
    expectedImage.at(Row233, 5) = 0x02;                                  // 0xAE95
    expectedImage.at(Row233, 6) = 0x02;                                  // 0xAE96
    // The time-out timer is the high four bits: 15 has no entry and becomes 3. Power-off is the
    // low four, where 15 is a valid choice and stays, giving 0x3F.
    expectedImage.at(Row233, 8) = 0x3F;                                  // 0xAE98
    // Both halves fall back here: VOX delay to 1 in the high bits and VOX gain to 2 in the low
    // ones.
    expectedImage.at(Row233, 9) = 0x12;                                  // 0xAE99
    // Work mode is the low two bits; 3 has no entry and becomes 0, while the upper six bits stay
    // set.
    expectedImage.at(Row233, 1) = 0xFC;                                  // 0xAE91
    const uint8_t row235[] = {0x02, 0x02, 0xFF, 0x3F, 0x12, 0xFF, 0xFF}; // 0xAEB5 ... 0xAEBB
    for (int col = 5; col <= 11; ++col)
        expectedImage.at(Row235, col) = row235[col - 5];

    StoreOptionalFeatures(LoadOptionalFeatures(state.RadioImage), state.RadioImage);
    EXPECT_EQ(state.RadioImage, expectedImage);
}

// Each choice lands in its own bits: from a row of zeros (which loads as the
// first entry everywhere, the VOX inhibit box checked), one choice changed.
TEST(OptionalFeatures, EachChoiceIsStoredInItsOwnBits)
{
    struct Case {
        int setting;
        int index;
        int col;
        uint8_t byte;
    };
    // Column and byte are where the choice must appear, for instance time-out timer 5 in the high
    // four bits as 5 << 4 = 0x50. Squelch is listed twice because it is written to columns 5 and 6
    // alike.
    const Case cases[] = {
        {SquelchLevel, 7, 5, 0x07},
        {SquelchLevel, 7, 6, 0x07},
        {BatterySave, 1, 11, 0x01},
        {TimeOutTimer, 5, 8, 0x50},
        {ScanMode, 1, 10, 0x08},
        {KeyBeep, 1, 11, 0x02},
        {RogerTone, 1, 10, 0x04},
        {AutoPowerOff, 12, 8, 0x0C},
        {WorkMode, 2, 1, 0x02},
        {VoxGain, 7, 9, 0x07},
        {VoxDelay, 3, 9, 0x30},
        {ChannelDisplay, 1, 11, 0x40},
        {VoxInhibitOnReceive, 0, 10, 0x20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " index " << c.index);
        MemoryImage image;
        OptionIndexes indexes = LoadOptionalFeatures(image);
        // The final 1 comes from a clear bit: the VOX inhibit box is checked when its bit is 0.
        // That is also why its case above chooses 0 to set 0x20.
        EXPECT_EQ(indexes, OptionIndexes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
        indexes[static_cast<size_t>(c.setting)] = c.index;
        StoreOptionalFeatures(indexes, image);
        EXPECT_EQ(image.at(Row233, c.col), c.byte);
        EXPECT_EQ(image.at(Row235, c.col), c.col == 1 ? 0 : c.byte); // column 1 is not copied
        EXPECT_EQ(LoadOptionalFeatures(image), indexes);
    }
}

// Roger tone "On" is a clear bit 2 and a checked VOX inhibit box a clear bit
// 5 of 0xAE9A; the other bits of the byte stay set.
TEST(OptionalFeatures, RogerToneAndVoxInhibitAreInverted)
{
    MemoryImage image;
    FillRow(image, Row233, 0xFF);
    OptionIndexes indexes = LoadOptionalFeatures(image);
    ASSERT_EQ(indexes[RogerTone], 1);           // "Off"
    ASSERT_EQ(indexes[VoxInhibitOnReceive], 0); // unchecked
    indexes[RogerTone] = 0;
    indexes[VoxInhibitOnReceive] = 1;
    StoreOptionalFeatures(indexes, image);
    // 0xFF without 0x04 and 0x20 leaves 0xDB.
    EXPECT_EQ(image.at(Row233, 10), 0xDB);
    EXPECT_EQ(image.at(Row235, 10), 0xDB);
}

TEST(OptionalFeatures, AChoiceOutsideItsListIsClamped)
{
    MemoryImage image;
    OptionIndexes indexes = LoadOptionalFeatures(image);
    // A store takes the nearest entry, not the fallback that loading uses: 42 becomes 9, the
    // highest squelch level, and -1 becomes 0.
    indexes[SquelchLevel] = 42;
    indexes[WorkMode] = -1;
    StoreOptionalFeatures(indexes, image);
    EXPECT_EQ(image.at(Row233, 5), 9);
    EXPECT_EQ(image.at(Row233, 1), 0);
}

TEST(OptionTexts, EveryListHasItsEntriesInBothLanguages)
{
    for (int language = 0; language <= 1; ++language) {
        for (int s = 0; s < Count - 1; ++s) {
            SCOPED_TRACE(testing::Message() << "language " << language << " setting " << s);
            const QStringList entries = OptionEntries(s, language);
            EXPECT_EQ(entries.size(), OptionEntryCount(s));
            EXPECT_FALSE(OptionLabel(s, language).isEmpty());
            for (const QString &entry : entries)
                EXPECT_FALSE(entry.isEmpty());
            // The entries of these two settings are plain numbers, so they must be equal in both
            // languages.
            EXPECT_EQ(OptionEntriesFollowLanguage(s), s != SquelchLevel && s != VoxGain);
            if (!OptionEntriesFollowLanguage(s)) {
                EXPECT_EQ(entries, OptionEntries(s, 1 - language));
            }
        }
        // A check box has a label but no entries, although the KEY=VALUE form gives it the two
        // values on and off.
        EXPECT_TRUE(OptionEntries(VoxInhibitOnReceive, language).isEmpty());
    }
    EXPECT_EQ(OptionLabel(ScanMode, 0), "ScanMode");
    EXPECT_EQ(OptionEntries(TimeOutTimer, 0).constLast(), "7m");
    EXPECT_EQ(OptionEntries(AutoPowerOff, 1).constLast(), QString::fromUtf8("15小时"));
    EXPECT_EQ(OptionEntries(VoxDelay, 1).constFirst(), QString::fromUtf8("1秒"));
    EXPECT_EQ(OptionEntries(RogerTone, 0), QStringList({"On", "Off"}));
}

} // namespace
