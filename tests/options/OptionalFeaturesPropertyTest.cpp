#include "options/OptionalFeatures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

constexpr int PropertyRow233 = 233;
constexpr int PropertyRow235 = 235;

// A field of row 233 as the radio keeps it: its byte, its bits, and the
// largest value the window has an entry for.
struct Field {
    const char *name;
    int col;
    uint8_t mask;
    int shift;
    int largest;
    int fallback;
};

// Squelch level (0xAE95) is a whole byte and handled apart.
constexpr Field kFields[] = {
    {"work mode", 1, 0x03, 0, 2, 0},        {"time-out timer", 8, 0xF0, 4, 7, 3},
    {"power-off", 8, 0x0F, 0, 15, 0},       {"VOX gain", 9, 0x0F, 0, 7, 2},
    {"VOX delay", 9, 0xF0, 4, 3, 1},        {"VOX inhibit", 10, 0x20, 5, 1, 0},
    {"scan mode", 10, 0x08, 3, 1, 0},       {"roger tone", 10, 0x04, 2, 1, 0},
    {"channel display", 11, 0x40, 6, 1, 0}, {"key beep", 11, 0x02, 1, 1, 0},
    {"battery save", 11, 0x01, 0, 1, 0},
};

bool IsSettingsByte(int row, int col)
{
    if (row == PropertyRow233)
        return col == 1 || col == 5 || col == 6 || (col >= 8 && col <= 11);
    return row == PropertyRow235 && col >= 5 && col <= 11;
}

// Opening the window and pressing OK on any image: no bit outside the twelve
// fields changes, a field changes only when its stored value had no entry
// (and then to its fallback), 0xAE96 follows 0xAE95, and row 235 columns
// 5 ... 11 equal row 233's. A second OK changes nothing more.
TEST(OptionalFeaturesProperty, LoadThenStoreOnlyRepairsAndCopies)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        MemoryImage before;
        for (int offset = 0; offset < MemoryImage::Size; ++offset)
            before[offset] = static_cast<uint8_t>(byte(random));
        // Some rounds with in-range fields only, so "nothing changes" is
        // tried as often as the repairs.
        if (round % 2 == 0) {
            before.at(PropertyRow233, 5) %= 10;
            before.at(PropertyRow233, 1) &= static_cast<uint8_t>(before.at(PropertyRow233, 1) % 4 == 3 ? 0xFE : 0xFF);
            before.at(PropertyRow233, 8) &= 0x7F;
            before.at(PropertyRow233, 9) &= 0x37;
        }
        MemoryImage after = before;
        StoreOptionalFeatures(LoadOptionalFeatures(after), after);
        SCOPED_TRACE(testing::Message() << "round " << round);

        for (int row = 0; row < MemoryImage::Rows; ++row) {
            for (int col = 0; col < MemoryImage::Cols; ++col) {
                if (!IsSettingsByte(row, col) && after.at(row, col) != before.at(row, col))
                    FAIL() << "byte " << row << "," << col << " changed";
            }
        }

        const int squelch = before.at(PropertyRow233, 5);
        EXPECT_EQ(after.at(PropertyRow233, 5), squelch < 10 ? squelch : 2);
        EXPECT_EQ(after.at(PropertyRow233, 6), after.at(PropertyRow233, 5));

        uint8_t fieldBits[MemoryImage::Cols] = {};
        for (const Field &field : kFields) {
            SCOPED_TRACE(field.name);
            fieldBits[field.col] |= field.mask;
            const int was = (before.at(PropertyRow233, field.col) & field.mask) >> field.shift;
            const int now = (after.at(PropertyRow233, field.col) & field.mask) >> field.shift;
            EXPECT_EQ(now, was <= field.largest ? was : field.fallback);
        }
        for (int col : {1, 10, 11}) {
            const uint8_t others = static_cast<uint8_t>(~fieldBits[col]);
            EXPECT_EQ(after.at(PropertyRow233, col) & others, before.at(PropertyRow233, col) & others) << "column " << col;
        }

        for (int col = 5; col <= 11; ++col)
            EXPECT_EQ(after.at(PropertyRow235, col), after.at(PropertyRow233, col)) << "column " << col;

        MemoryImage again = after;
        StoreOptionalFeatures(LoadOptionalFeatures(again), again);
        EXPECT_EQ(again, after);
        if (HasFailure())
            return;
    }
}

} // namespace
