/*
 * Checks the free functions that turn bytes, offsets and addresses into the texts and positions of
 * a grid of 256 rows by 16 columns, and back. Grid positions count from 1 because row 0 and column
 * 0 hold the headers, so offset 0xE95 sits at row 0xE9 + 1 = 234, column 5 + 1 = 6. Round trips
 * over the full range guard both directions, and tables pin the edge cases.
 */
#include "memorymap/MemoryMapCells.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryMapCells, EveryByteIsTwoUpperCaseDigitsAndReadsBack)
{
    EXPECT_EQ(CellText(0x00), "00");
    EXPECT_EQ(CellText(0x0A), "0A");
    EXPECT_EQ(CellText(0xA0), "A0");
    EXPECT_EQ(CellText(0x5F), "5F");
    EXPECT_EQ(CellText(0xFF), "FF");
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would not
    // end.
    for (int byte = 0; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const QString text = CellText(static_cast<uint8_t>(byte));
        ASSERT_EQ(text.size(), 2);
        EXPECT_EQ(text, text.toUpper());
        EXPECT_EQ(CommittedByte(text), byte);
    }
}

TEST(MemoryMapCells, ACommittedTextIsCompletedToAByte)
{
    struct Case {
        const char *typed;
        // std::nullopt stands for a refused text, unlike an emptied cell, which yields 0xFF.
        std::optional<uint8_t> byte;
    };
    // clang-format off
    const Case cases[] = {
        {"", 0xFF},   // emptied cell
        {"7", 0x07},  // leading zero
        {"A", 0x0A},
        {"f", 0x0F},  // lower case counts as upper case
        {"3C", 0x3C},
        {"e9", 0xE9},
        {"00", 0x00},
        {"G", std::nullopt},
        {"1G", std::nullopt},
        {" 1", std::nullopt},
        {"123", std::nullopt},
        {"-1", std::nullopt},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CommittedByte(QString::fromLatin1(c.typed)), c.byte);
    }
}

TEST(MemoryMapCells, HeadersAndLabels)
{
    EXPECT_EQ(RowHeaderText(0), "0");
    EXPECT_EQ(RowHeaderText(0x0F), "F");
    EXPECT_EQ(RowHeaderText(0x10), "10");
    EXPECT_EQ(RowHeaderText(0xFF), "FF");
    EXPECT_EQ(ColumnHeaderText(0), "0");
    EXPECT_EQ(ColumnHeaderText(10), "A");
    EXPECT_EQ(ColumnHeaderText(15), "F");

    struct Case {
        int offset;
        const char *address;
    };
    const Case cases[] = {{0, "00"}, {5, "05"}, {0x0A, "0A"}, {0x10, "10"}, {0xE95, "E95"}, {0xFFF, "FFF"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        // An address label is padded to two digits and grows to three when needed, 5 giving "05"
        // and 0xE95 giving "E95", while row headers carry no padding.
        EXPECT_EQ(AddressLabelText(CellOfOffset(c.offset)), QLatin1String(c.address));
    }
    EXPECT_EQ(ValueLabelText(0x00), "0");
    EXPECT_EQ(ValueLabelText(0x0A), "10");
    EXPECT_EQ(ValueLabelText(0xFF), "255");
}

TEST(MemoryMapCells, GridCellOfAnAddress)
{
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(CellOfAddress(0xAE95), (MemoryMapCell{234, 6}));
    EXPECT_EQ(CellOfAddress(0xA000), (MemoryMapCell{1, 1}));
    EXPECT_EQ(CellOfAddress(0xA00A), (MemoryMapCell{1, 11}));
    EXPECT_EQ(CellOfAddress(0xA010), (MemoryMapCell{2, 1}));
    EXPECT_EQ(CellOfAddress(0xAFFF), (MemoryMapCell{256, 16}));
    // Only 0xA000 to 0xAFFF maps to a cell; the neighbours on both sides give an empty result.
    EXPECT_FALSE(CellOfAddress(0x9FFF));
    EXPECT_FALSE(CellOfAddress(0xB000));
    for (int offset = 0; offset < 4096; ++offset)
        ASSERT_EQ(OffsetOf(CellOfOffset(offset)), offset);
}

TEST(MemoryMapCells, EnterMovesAcrossRowsAndStaysOnTheLastCell)
{
    struct Case {
        MemoryMapCell from, to;
    };
    // clang-format off
    const Case cases[] = {
        {{1, 1}, {1, 2}},
        {{1, 15}, {1, 16}},
        {{1, 16}, {2, 1}},     // last cell of a row: first cell of the next
        {{255, 16}, {256, 1}},
        {{256, 1}, {256, 2}},
        {{256, 15}, {256, 16}},
        {{256, 16}, {256, 16}}, // offset 0xFFF stays
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(OffsetOf(c.from));
        EXPECT_EQ(CellAfterEnter(c.from), c.to);
    }
}

} // namespace
