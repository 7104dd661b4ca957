/*
 * Runs the batch fill on an in-memory grid and compares the cells it leaves with tables of
 * expected texts. A test builds the dialog's values, passes them with the band limits 100 and 550
 * to ApplyBatch, then reads the rows back from the grid's sheet. Some tests also judge the number
 * of random draws or of change signals. The grid's current cell, its language and a receive text
 * already in it steer what is written, so they have to be set before the call.
 */
#include "SheetGrid.h"

#include "batch/BatchGenerator.h"
#include "batch/BatchValues.h"
#include "model/ChannelCodec.h"
#include "model/ToneList.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace ChannelColumn;

namespace {
// The texts of a row's two frequency cells.
struct Frequencies {
    // Compared letter by letter: 145.00625 and 145.00630 are different results, which tells a
    // snapped cell from one that kept its rounded text.
    const char *receive;
    const char *transmit;
};

// Draws from a fixed list, counting the draws.
struct ScriptedDraw {
    // Must hold at least one value, as its size is the divisor that starts the list over: with
    // four values the fifth draw gives the first again.
    std::vector<double> fractions;
    int count = 0;
    double operator()() { return fractions.at(static_cast<size_t>(count++) % fractions.size()); }
};

// Sets the range and both starts and leaves the rest at the defaults. The transmit start of
// 100.00000 must have no effect until a case selects BatchTransmit::OwnStart: by default a channel
// receiving on 145.00000 transmits there too.
BatchValues startingAt(const char *receiveStart, int first, int last)
{
    BatchValues values;
    values.firstChannel = first;
    values.lastChannel = last;
    values.receiveStart = QString::fromLatin1(receiveStart);
    values.transmitStart = QStringLiteral("100.00000");
    return values;
}

QString tone(int position) { return ToneList(0).at(position); }
} // namespace

// Frequencies, row by row, for the grid's current cell of each case.
TEST(BatchGenerator, FrequencyRowsFollowStepsBandEdgesAndTheCurrentCell)
{
    struct Case {
        const char *what;
        // The current cell decides the rounding: with column 1 or 2 current a frequency snaps to
        // the raster, with column 5 it does not. When the transmit column is current, the receive
        // cell of this row gives the raster.
        int currentRow;
        int currentCol;
        // Has to assign startingAt() before it sets anything else, because the assignment replaces
        // the whole object.
        std::function<void(BatchValues &)> set;
        std::vector<Frequencies> rows; // from the first channel on
        int first = 1;
    };
    const std::vector<Case> cases = {
        {"12.5 kHz up, transmit as receive",
         1,
         1,
         [](BatchValues &v) {
             v = startingAt("145.00000", 1, 5);
             v.receiveStep = "12.5";
         },
         {{"145.00000", "145.00000"},
          {"145.01250", "145.01250"},
          {"145.02500", "145.02500"},
          {"145.03750", "145.03750"},
          {"145.05000", "145.05000"}}},
        {"1000 kHz down from the band's bottom restarts at its top",
         1,
         1,
         [](BatchValues &v) {
             v = startingAt("100.00000", 1, 5);
             // A step past an edge lands on the opposite edge itself and drops the remainder: 100
             // - 1 = 99 is below the band, so row 2 gets 550 and row 3 goes on from there with
             // 549.
             v.receiveStep = "1000";
             v.receiveAscending = false;
         },
         {{"100.00000", "100.00000"},
          {"550.00000", "550.00000"},
          {"549.00000", "549.00000"},
          {"548.00000", "548.00000"},
          {"547.00000", "547.00000"}}},
        {"1000 kHz up: the band's top stays, beyond it restarts at the bottom",
         1,
         1,
         [](BatchValues &v) {
             v = startingAt("549.00000", 1, 4);
             // The limit itself belongs to the band: 549 + 1 = 550 is kept, and 551 restarts at
             // 100.
             v.receiveStep = "1000";
         },
         {{"549.00000", "549.00000"},
          {"550.00000", "550.00000"},
          {"100.00000", "100.00000"},
          {"101.00000", "101.00000"}}},
        {"6.25 kHz up: the 7-digit text 145.0063 snaps to 145.00625",
         1,
         1,
         [](BatchValues &v) {
             v = startingAt("145.00000", 1, 3);
             v.receiveStep = "6.25";
         },
         {{"145.00000", "145.00000"}, {"145.00625", "145.00625"}, {"145.01250", "145.01250"}}},
        {"step 0: every channel on the start",
         1,
         1,
         [](BatchValues &v) { v = startingAt("433.02500", 1, 3); },
         {{"433.02500", "433.02500"}, {"433.02500", "433.02500"}, {"433.02500", "433.02500"}}},
        {"offset minus 5 MHz, from the first row on",
         1,
         1,
         [](BatchValues &v) {
             v = startingAt("145.00000", 1, 3);
             v.receiveStep = "12.5";
             v.transmit = BatchTransmit::Offset;
             // The offset is a text in MHz while the steps are in kHz. It applies to each row's
             // own receive frequency: 145.01250 - 5 = 140.01250 in row 2.
             v.offset = "5.00000";
             v.offsetPlus = false;
         },
         {{"145.00000", "140.00000"}, {"145.01250", "140.01250"}, {"145.02500", "140.02500"}}},
        {"offset plus beyond the band's top restarts at its bottom",
         1,
         1,
         [](BatchValues &v) {
             v = startingAt("545.00000", 1, 2);
             v.transmit = BatchTransmit::Offset;
             // 545 + 5 = 550 is exactly the upper limit and is kept; with no step set, row 2
             // repeats row 1.
             v.offset = "5.00000";
         },
         {{"545.00000", "550.00000"}, {"545.00000", "550.00000"}}},
        {"own transmit start 150, 25 kHz down, receive column current",
         1,
         1,
         [](BatchValues &v) {
             v = startingAt("145.00625", 1, 4);
             v.transmit = BatchTransmit::OwnStart;
             v.transmitStart = "150.00000";
             // The two columns step on their own: receive has no step and stays on 145.00625,
             // while transmit goes from 150 to 150 - 0.025 = 149.975 and on down.
             v.transmitStep = "25";
             v.transmitAscending = false;
         },
         {{"145.00625", "150.00000"},
          {"145.00625", "149.97500"},
          {"145.00625", "149.95000"},
          {"145.00625", "149.92500"}}},
        {"the same with the transmit column current",
         1,
         2,
         [](BatchValues &v) {
             v = startingAt("145.00625", 1, 4);
             v.transmit = BatchTransmit::OwnStart;
             v.transmitStart = "150.00000";
             v.transmitStep = "25";
             v.transmitAscending = false;
         },
         {{"145.00625", "150.00000"},
          {"145.00625", "149.97500"},
          {"145.00625", "149.95000"},
          {"145.00625", "149.92500"}}},
        {"the same with a column that does not snap",
         1,
         5,
         [](BatchValues &v) {
             v = startingAt("145.00000", 1, 4);
             v.transmit = BatchTransmit::OwnStart;
             v.transmitStart = "150.00000";
             v.transmitStep = "25";
             v.transmitAscending = false;
         },
         {{"145.00000", "150.00000"},
          {"145.00000", "149.97500"},
          {"145.00000", "149.95000"},
          {"145.00000", "149.92500"}}},
        // Not snapped, the 7-digit text shows: even a step of 0 leaves the
        // start only in the first row.
        {"a column that does not snap keeps the 7-digit text",
         1,
         5,
         [](BatchValues &v) {
             v = startingAt("145.00000", 1, 2);
             // 145 + 0.00625 becomes 145.0063 in seven digits and, with nothing to snap it back,
             // is padded to 145.00630.
             v.receiveStep = "6.25";
         },
         {{"145.00000", "145.00000"}, {"145.00630", "145.00630"}}},
        {"a column that does not snap, step 0 on the 6.25 kHz raster",
         1,
         5,
         [](BatchValues &v) { v = startingAt("145.00625", 1, 2); },
         {{"145.00625", "145.00625"}, {"145.00630", "145.00630"}}},
        // Row 2 is current and starts on the 6.25 kHz raster (set below).
        // Channel 2's receive cell, once the fill has written 145.02500 into
        // it, is on the 5 kHz raster: its own transmit frequency already
        // snaps to 5 kHz (145.0281 to 145.03000, not 145.02500).
        {"transmit column current: the raster of the receive cell just written",
         2,
         2,
         [](BatchValues &v) {
             v = startingAt("145.00000", 1, 3);
             v.receiveStep = "25";
             v.transmit = BatchTransmit::Offset;
             // Row 1 is filled while row 2 still holds 446.00625, so the 6.25 kHz raster applies:
             // 145.0031 is nearer to 145.00000 than to 145.00625. Row 3 follows the 5 kHz raster
             // of the new text in row 2, where 145.0531 is nearer to 145.05500 than to 145.05000.
             v.offset = "0.0031";
         },
         {{"145.00000", "145.00000"}, {"145.02500", "145.03000"}, {"145.05000", "145.05500"}}},
        {"a range of one channel gets the start frequencies",
         1,
         1,
         [](BatchValues &v) {
             v = startingAt("446.00625", 7, 7);
             // Both steps are given although one channel has no use for them: a fill that stepped
             // before writing would show 446.01875 here instead of the start.
             v.receiveStep = "12.5";
             v.transmit = BatchTransmit::OwnStart;
             v.transmitStart = "446.10000";
             v.transmitStep = "25";
         },
         {{"446.00625", "446.10000"}},
         7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SheetGrid grid;
        grid.currentRow = c.currentRow;
        grid.currentCol = c.currentCol;
        // Has to be in place before ApplyBatch: it is the 6.25 kHz raster text that the case with
        // row 2 current starts from.
        grid.SetTextMatrix(2, Receive, "446.00625");
        BatchValues values;
        c.set(values);
        ApplyBatch(values, 100, 550, grid);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const int row = c.first + static_cast<int>(i);
            EXPECT_EQ(grid.sheet.TextMatrix(row, Receive), c.rows[i].receive) << "row " << row;
            EXPECT_EQ(grid.sheet.TextMatrix(row, Transmit), c.rows[i].transmit) << "row " << row;
        }
        // Nothing outside the range.
        const int after = c.first + static_cast<int>(c.rows.size());
        // Looks at the transmit cell, since a receive cell may hold the text put into row 2
        // beforehand.
        EXPECT_EQ(grid.sheet.TextMatrix(after, Transmit), "") << "row " << after;
        if (c.first > 1) {
            EXPECT_EQ(grid.sheet.TextMatrix(c.first - 1, Transmit), "");
        }
    }
}

// Tone positions, row by row.
TEST(BatchGenerator, TonePositionsStepAndWrapAtBothEnds)
{
    struct Case {
        const char *what;
        std::function<void(BatchValues &)> set;
        std::vector<std::pair<int, int>> positions; // decode, encode
    };
    const std::vector<Case> cases = {
        {"decode 1 down by 3 restarts at 264; encode 262 up by 3 restarts at 0",
         [](BatchValues &v) {
             // Positions run from 0 to 264, and a step past an end drops the remainder as with
             // frequencies: 1 - 3 = -2 gives 264, not 263, and 262 + 3 = 265 gives 0.
             v.decodePosition = 1;
             v.decodeInterval = "3";
             v.decodeAscending = false;
             v.encodeSameAsDecode = false;
             v.encodePosition = 262;
             v.encodeInterval = "3";
         },
         {{1, 262}, {264, 0}, {261, 3}, {258, 6}}},
        {"the ends themselves stay",
         [](BatchValues &v) {
             // Reaching an end is not passing it: 263 + 1 = 264 is kept and 265 gives 0, while
             // encode goes 1, 0 and then, at -1, to 264.
             v.decodePosition = 263;
             v.decodeInterval = "1";
             v.encodeSameAsDecode = false;
             v.encodePosition = 1;
             v.encodeInterval = "1";
             v.encodeAscending = false;
         },
         {{263, 1}, {264, 0}, {0, 264}, {1, 263}}},
        {"encode \"Default\" follows decode, CTCSS into DCS",
         [](BatchValues &v) {
             v.decodePosition = 49;
             v.decodeInterval = "1";
         },
         {{49, 49}, {50, 50}, {51, 51}, {52, 52}}},
        {"a range of one channel gets the start tones",
         [](BatchValues &v) {
             v.decodePosition = 7;
             v.decodeInterval = "3";
             v.encodeSameAsDecode = false;
             v.encodePosition = 200;
             v.encodeInterval = "5";
         },
         {{7, 200}}},
        {"interval 0: every channel on the start tone",
         [](BatchValues &v) {
             v.decodePosition = 100;
             v.encodeSameAsDecode = false;
             v.encodePosition = 7;
         },
         {{100, 7}, {100, 7}, {100, 7}, {100, 7}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SheetGrid grid;
        BatchValues values = startingAt("145.00000", 1, static_cast<int>(c.positions.size()));
        c.set(values);
        ApplyBatch(values, 100, 550, grid);
        for (size_t i = 0; i < c.positions.size(); ++i) {
            const int row = 1 + static_cast<int>(i);
            EXPECT_EQ(grid.sheet.TextMatrix(row, Decode), tone(c.positions[i].first)) << "row " << row;
            EXPECT_EQ(grid.sheet.TextMatrix(row, Encode), tone(c.positions[i].second)) << "row " << row;
        }
    }
    // The rows above take their expected texts from ToneList by position, so a shifted list would
    // go unnoticed there. Two literal texts tie positions to tones.
    EXPECT_EQ(tone(264), "D754I");
    EXPECT_EQ(tone(51), "D017N");
}

// Counts how often the fill asks for a random number. Random decode and random encode take one
// draw each per channel, while an encode tone that follows decode takes none and repeats the text
// drawn for its row.
TEST(BatchGenerator, RandomTonesTakeOneDrawEach)
{
    struct Case {
        const char *what;
        bool decodeRandom;
        bool encodeSame;
        bool encodeRandom;
        int draws; // for four channels
    };
    const Case cases[] = {
        {"decode and encode random", true, false, true, 8},
        {"decode random, encode \"Default\"", true, true, false, 4},
        {"encode random only", false, false, true, 4},
        {"none random", false, false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SheetGrid grid;
        BatchValues values = startingAt("145.00000", 3, 6);
        values.decodeRandom = c.decodeRandom;
        values.encodeSameAsDecode = c.encodeSame;
        values.encodeRandom = c.encodeRandom;
        values.decodePosition = 5;
        values.encodePosition = 9;
        // Draws lie in [0, 1): 0 gives position 0, 0.9999 position 264.
        ScriptedDraw draw{{0.0, 0.5, 0.9999, 0.2}};
        // std::ref lets the fill call this very object; a copy would count for itself and leave
        // draw.count at 0.
        ApplyBatch(values, 100, 550, grid, std::ref(draw));
        EXPECT_EQ(draw.count, c.draws);
        for (int row = 3; row <= 6; ++row) {
            const QString decode = grid.sheet.TextMatrix(row, Decode);
            const QString encode = grid.sheet.TextMatrix(row, Encode);
            if (!c.decodeRandom) {
                EXPECT_EQ(decode, tone(5));
            }
            if (c.encodeSame) {
                EXPECT_EQ(encode, decode) << "row " << row;
            } else if (!c.encodeRandom) {
                EXPECT_EQ(encode, tone(9));
            }
        }
    }
    // The drawn positions themselves: decode then encode for each channel.
    SheetGrid grid;
    // Two channels with two draws each use up the four fractions in order, so the cells also show
    // who draws first: decode gets 0.0 and 0.9999, encode 0.5 and 0.2.
    BatchValues values = startingAt("145.00000", 1, 2);
    values.decodeRandom = true;
    values.encodeSameAsDecode = false;
    values.encodeRandom = true;
    ScriptedDraw draw{{0.0, 0.5, 0.9999, 0.2}};
    ApplyBatch(values, 100, 550, grid, std::ref(draw));
    EXPECT_EQ(grid.sheet.TextMatrix(1, Decode), tone(0));
    EXPECT_EQ(grid.sheet.TextMatrix(1, Encode), tone(132)); // 0.5 x 265 = 132.5
    // 0.9999 x 265 = 264.97 is cut to 264; rounding would give 265, past the last position.
    EXPECT_EQ(grid.sheet.TextMatrix(2, Decode), tone(264));
    EXPECT_EQ(grid.sheet.TextMatrix(2, Encode), tone(53)); // 0.2 x 265 = 53
}

TEST(BatchGenerator, OptionsAndNameFillEveryRowInTheGridsLanguage)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "English" : "Chinese");
        SheetGrid grid;
        grid.languageIndex = language;
        BatchValues values = startingAt("145.00000", 10, 11);
        // Each number is a position in its own option's list, so 0 is On for BCL and VOX, while 1
        // is Narrow, No or Low.
        values.options = {1, 1, 1, 0, 2, 0, 2}; // Narrow, No, Low, BCL On, beat shift 2, VOX On, Scramble
        values.name = "AB-1";
        ApplyBatch(values, 100, 550, grid);
        for (int row = 10; row <= 11; ++row) {
            EXPECT_EQ(grid.sheet.TextMatrix(row, Decode), LoadText(language, TextId::None));
            EXPECT_EQ(grid.sheet.TextMatrix(row, Encode), LoadText(language, TextId::None));
            EXPECT_EQ(grid.sheet.TextMatrix(row, Power), LoadText(language, TextId::Low));
            EXPECT_EQ(grid.sheet.TextMatrix(row, Bandwidth), LoadText(language, TextId::Narrow));
            EXPECT_EQ(grid.sheet.TextMatrix(row, ScanAdd), LoadText(language, TextId::No));
            EXPECT_EQ(grid.sheet.TextMatrix(row, BeatShift), LoadText(language, TextId::BeatShift) + "2");
            EXPECT_EQ(grid.sheet.TextMatrix(row, BusyLockout), LoadText(language, TextId::On));
            EXPECT_EQ(grid.sheet.TextMatrix(row, Vox), LoadText(language, TextId::On));
            EXPECT_EQ(grid.sheet.TextMatrix(row, OptionSignalling), LoadText(language, TextId::Scramble));
            EXPECT_EQ(grid.sheet.TextMatrix(row, Alias), "AB-1");
        }
    }
    // The dialog's defaults, and an empty name that clears the alias.
    SheetGrid grid;
    grid.SetTextMatrix(4, Alias, "OLD");
    ApplyBatch(startingAt("145.00000", 4, 4), 100, 550, grid);
    const QStringList expected{"145.00000", "145.00000", "None", "None", "High", "Wide",
                               "Yes",       "Off",       "Off",  "Off",  "Off",  ""};
    // Receive is column 1, hence col - 1 as the index; the expected list needs one entry per
    // column up to Alias, in column order.
    for (int col = Receive; col <= Alias; ++col)
        EXPECT_EQ(grid.sheet.TextMatrix(4, col), expected.at(col - 1)) << "column " << col;
}

TEST(BatchGenerator, AnEmptyOrInvertedRangeWritesNothing)
{
    // A bad range is refused whole, not trimmed: 0 to 5 and 1 to 129 also contain channels of the
    // 1 to 128 list, yet none of them may be written.
    const std::pair<int, int> ranges[] = {{0, 5}, {6, 5}, {0, 0}, {1, 129}};
    for (const auto &[first, last] : ranges) {
        SCOPED_TRACE(std::to_string(first) + " to " + std::to_string(last));
        SheetGrid grid;
        int writes = 0;
        // Counting the sheet's change signals catches a write whichever row it hits.
        QObject::connect(&grid.sheet, &ChannelSheet::dataChanged, [&writes] { ++writes; });
        ScriptedDraw draw{{0.5}};
        BatchValues values = startingAt("145.00000", first, last);
        // With a random decode tone a fill would draw for its first channel, so a count of 0 shows
        // that the range is checked before drawing.
        values.decodeRandom = true;
        ApplyBatch(values, 100, 550, grid, std::ref(draw));
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(draw.count, 0);
    }
}
