/*
 * Pins down how the batch channel edit's inputs turn typed text into stored values, mostly through
 * tables of input and expected output. Ranges and intervals pass two stages: a rule for text still
 * being changed, which caps it but lets an empty field stay empty, and a validating rule that
 * settles the final value. Steps and offsets are also snapped to a frequency raster, so their
 * validators take a grid, row and column as well. The last test goes further and sends option
 * texts through the channel codec and back. The tests share no state, as each builds its own grid
 * or program state.
 */
#include "SheetGrid.h"

#include "batch/BatchFields.h"
#include "batch/BatchOptions.h"
#include "batch/SingleText.h"
#include "model/ChannelCodec.h"
#include "texts/StringIds.h"

#include <gtest/gtest.h>

using namespace BatchFields;

TEST(SingleText, SevenSignificantDigitsWithoutExponentOrTrailingZeros)
{
    // Seven digits are counted from the first nonzero one, so 145.00625 rounds to 145.0063 while
    // 0.00625 keeps all its decimals. Digits past the seventh in a whole number become zeros:
    // 12345678 gives 12345680.
    const struct {
        float value;
        const char *text;
    } cases[] = {
        {145.0125f, "145.0125"},   {145.00625f, "145.0063"}, {145.0f, "145"},         {550.0f, "550"},
        {0.0125f, "0.0125"},       {0.00625f, "0.00625"},    {0.000001f, "0.000001"}, {0.0f, "0"},
        {12345678.0f, "12345680"}, {99.995f, "99.995"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SingleText(c.value), c.text) << c.text;
}

TEST(BatchFields, RangeFieldsRewriteClampWrapAndKeepFirstNotAboveLast)
{
    // During typing only the upper limit and leading zeros are dealt with. 0 and an empty text
    // stay as they are here, and become 1 only in ValidateRange.
    EXPECT_EQ(RangeAfterChange("300", 128), "128");
    EXPECT_EQ(RangeAfterChange("007", 128), "7");
    EXPECT_EQ(RangeAfterChange("0", 128), "0");
    EXPECT_EQ(RangeAfterChange("", 128), "");
    EXPECT_TRUE(RangeTakesDigit("128", 128));
    EXPECT_FALSE(RangeTakesDigit("129", 128));

    // The flag true means down. The arrows wrap within 1 ... 128, and a field holding 0 steps down
    // to 128 just as 1 does.
    EXPECT_EQ(RangeAfterArrow(1, true, 128), 128);
    EXPECT_EQ(RangeAfterArrow(0, true, 128), 128);
    EXPECT_EQ(RangeAfterArrow(5, true, 128), 4);
    EXPECT_EQ(RangeAfterArrow(128, false, 128), 1);
    EXPECT_EQ(RangeAfterArrow(5, false, 128), 6);

    // The field being validated wins and the other one follows it: 50 / 20 gives 50 / 50 when the
    // first is validated, but 50 / 10 gives 10 / 10 when the last is. An empty last counts as 1,
    // so validating it in 5 / "" pulls the first down to 1 too.
    const struct {
        const char *first;
        const char *last;
        bool validatingFirst;
        int wantFirst;
        int wantLast;
    } cases[] = {
        {"", "128", true, 1, 128},   {"0", "128", true, 1, 128},     {"50", "20", true, 50, 50},
        {"50", "10", false, 10, 10}, {"5", "", false, 1, 1},         {"20", "50", true, 20, 50},
        {"20", "50", false, 20, 50}, {"200", "128", true, 128, 128}, {"9", "", true, 9, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.last);
        const RangePair pair = ValidateRange(c.first, c.last, c.validatingFirst, 128);
        EXPECT_EQ(pair.first, c.wantFirst);
        EXPECT_EQ(pair.last, c.wantLast);
    }
}

TEST(BatchFields, StepsAreCappedAndSnappedAsFrequencies)
{
    EXPECT_EQ(StepAfterChange("2000"), "1000");
    EXPECT_EQ(StepAfterChange("1000"), "1000");
    EXPECT_EQ(StepAfterChange("12.5"), "12.5");
    EXPECT_TRUE(StepTakesKey("1000"));
    EXPECT_FALSE(StepTakesKey("1000.5"));

    // Rows 3 and 4 differ only in the raster their receive frequency lies on, 6.25 kHz and 5 kHz.
    // Row 1 has no frequency.
    SheetGrid grid;
    grid.SetTextMatrix(3, ChannelColumn::Receive, "446.00625");
    grid.SetTextMatrix(4, ChannelColumn::Receive, "446.00500");
    // At column 2 the row's receive frequency picks the raster: 7 becomes 6.25 in row 3 but 5 in
    // row 4, where 12.5 lies halfway between 10 and 15 and goes up. At column 1 multiples of
    // either raster stand, and 7 goes to the nearer 6.25. Column 5 holds no frequency, so nothing
    // is snapped.
    const struct {
        const char *typed;
        int row;
        int col;
        const char *shown;
        bool moved; // the dialog says so
    } cases[] = {
        {"12.5", 1, 1, "12.5", false},   {"6.25", 1, 1, "6.25", false}, {"5", 1, 1, "5", false},
        {"7", 1, 1, "6.25", true},       {"0", 1, 1, "0", false},       {"", 1, 1, "0", false},
        {"1000", 1, 1, "1000", false},   {"2000", 1, 1, "1000", false}, {"7", 3, 2, "6.25", true},
        {"7", 4, 2, "5", true},          {"7", 1, 5, "7", false},       {"12.5", 4, 2, "15", true},
        {"0.001", 1, 5, "0.001", false}, {"8.1", 4, 2, "10", true},     {"6.25", 4, 2, "5", true},
        {"12.50", 1, 1, "12.5", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " at column " + std::to_string(c.col));
        const QString shown = ValidateStep(c.typed, grid, c.row, c.col);
        EXPECT_EQ(shown, c.shown);
        // Only snapping counts as a move. Capping 2000 to 1000, filling an empty field with 0 or
        // rewriting 12.50 as 12.5 does not.
        EXPECT_EQ(StepMoved(c.typed, shown), c.moved);
    }
}

TEST(BatchFields, IntervalsStayBetweenZeroAndTwenty)
{
    EXPECT_EQ(IntervalAfterChange("35"), "20");
    EXPECT_EQ(IntervalAfterChange("20"), "20");
    EXPECT_EQ(IntervalAfterChange(""), "");
    EXPECT_TRUE(IntervalTakesDigit("20"));
    EXPECT_FALSE(IntervalTakesDigit("21"));
    // Unlike the range fields, 0 is a valid value here, so the arrows wrap between 0 and 20.
    EXPECT_EQ(IntervalAfterArrow(0, true), 20);
    EXPECT_EQ(IntervalAfterArrow(20, false), 0);
    EXPECT_EQ(IntervalAfterArrow(7, true), 6);
    EXPECT_EQ(IntervalAfterArrow(7, false), 8);
    EXPECT_EQ(ValidateInterval(""), "0");
    EXPECT_EQ(ValidateInterval("05"), "5");
    EXPECT_EQ(ValidateInterval("99"), "20");
}

TEST(BatchFields, OffsetsBelowTheLimitSnapAndOthersStopJustUnderIt)
{
    SheetGrid grid;
    grid.SetTextMatrix(2, ChannelColumn::Receive, "446.00625");
    // The warning comes with 100 and above, not with 99.995 itself. 7.6031 goes to 7.60000 on row
    // 2's 6.25 kHz raster, but at column 1 to 7.60500, the nearest multiple of either raster. At
    // column 5 the text is not even padded to five decimals.
    const struct {
        const char *typed;
        int col;
        const char *shown;
        bool warned;
    } cases[] = {
        {"100", 1, "99.99500", true},    {"250", 1, "99.99500", true},   {"99.995", 1, "99.99500", false},
        {"5", 1, "5.00000", false},      {"0.6", 1, "0.60000", false},   {"7.6031", 2, "7.60000", false},
        {"7.6031", 1, "7.60500", false}, {"7.6031", 5, "7.6031", false}, {"", 1, "0.00000", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " at column " + std::to_string(c.col));
        const FrequencyEntry entry = ValidateOffset(c.typed, grid, 2, c.col);
        EXPECT_EQ(entry.text, c.shown);
        EXPECT_EQ(entry.outOfRange, c.warned);
    }
    EXPECT_GE(OffsetLimitMHz, 10);
}

TEST(BatchFields, NamesTakeTheAliasAlphabetInUpperCase)
{
    // The two strings are compared index by index, so they must stay equally long.
    const QString taken = QStringLiteral("09AZaz -*+_");
    const QString shown = QStringLiteral("09AZAZ -*+_");
    for (int i = 0; i < taken.size(); ++i) {
        const auto ch = NameCharacter(taken.at(i));
        // An assertion that ends the test, because the next line dereferences the optional.
        ASSERT_TRUE(ch.has_value()) << taken.at(i).toLatin1();
        EXPECT_EQ(*ch, shown.at(i));
    }
    for (QChar refused : QStringLiteral("/%#.,\u0131\u00e9\u4e2d"))
        EXPECT_FALSE(NameCharacter(refused).has_value()) << int(refused.unicode());
}

TEST(BatchOptions, EntriesAreTheChannelGridsTexts)
{
    EXPECT_EQ(BatchOptionEntries(BatchOption::Power, 0), QStringList({"High", "Low"}));
    EXPECT_EQ(BatchOptionEntries(BatchOption::Bandwidth, 0), QStringList({"Wide", "Narrow"}));
    EXPECT_EQ(BatchOptionEntries(BatchOption::ScanAdd, 0), QStringList({"Yes", "No"}));
    EXPECT_EQ(BatchOptionEntries(BatchOption::BeatShift, 0),
              QStringList({"Off", "Beat Shift1", "Beat Shift2"}));
    EXPECT_EQ(BatchOptionEntries(BatchOption::BusyLockout, 0), QStringList({"On", "Off"}));
    EXPECT_EQ(BatchOptionEntries(BatchOption::Vox, 0), QStringList({"On", "Off"}));
    EXPECT_EQ(BatchOptionEntries(BatchOption::OptionSignalling, 0),
              QStringList({"Off", "Compand", "Scramble"}));
    // Each entry stores and reads back unchanged through the codec, in
    // either language.
    for (int language : {0, 1}) {
        ProgramState state;
        state.LanguageIndex = language;
        for (int option = 0; option < BatchOption::Count; ++option) {
            const QStringList entries = BatchOptionEntries(option, language);
            for (const QString &entry : entries) {
                ChannelTexts texts = DecodeChannel(state, 1);
                texts[ChannelColumn::Receive] = "145.00000";
                texts[ChannelColumn::Transmit] = "145.00000";
                texts[ChannelColumn::Decode] = state.LoadText(TextId::None);
                texts[ChannelColumn::Encode] = state.LoadText(TextId::None);
                // The other options get their defaults, so the entry under test is the only thing
                // that varies between rounds.
                for (int other = 0; other < BatchOption::Count; ++other)
                    texts[static_cast<size_t>(BatchOptionColumn(other))] =
                        BatchOptionEntries(other, language).at(BatchOptionDefault(other));
                // Must follow the loop above, which also sets this option to its default.
                texts[static_cast<size_t>(BatchOptionColumn(option))] = entry;
                EncodeChannel(state, 1, texts);
                EXPECT_EQ(DecodeChannel(state, 1)[static_cast<size_t>(BatchOptionColumn(option))], entry)
                    << entry.toStdString();
            }
        }
    }
}
