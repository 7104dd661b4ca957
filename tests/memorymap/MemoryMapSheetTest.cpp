/*
 * Exercises the table model behind the memory map as a load, edit and store cycle on a 4096-byte
 * image. Load fills the cells, CommitCell changes single cells inside the sheet, and Store writes
 * the edited bytes into the image it is given and returns how many there were. Keeping the edits
 * apart from the image is what lets bytes changed elsewhere in the meantime survive.
 */
#include "memorymap/MemoryMapSheet.h"

#include <gtest/gtest.h>

namespace {

// Gives neighbouring bytes different values, so a cell shown in the wrong place is noticed:
// offsets 0, 1 and 2 hold 0, 7 and 14. The offset / 256 term shifts each block of 256, so 0x000
// and 0x100 hold 0 and 1 rather than the same byte.
MemoryImage CountingImage()
{
    MemoryImage image;
    for (int offset = 0; offset < MemoryImage::Size; ++offset)
        image[offset] = static_cast<uint8_t>(offset * 7 + offset / 256);
    return image;
}

TEST(MemoryMapSheet, LoadsHeadersAndEveryByte)
{
    const MemoryImage image = CountingImage();
    MemoryMapSheet sheet;
    sheet.Load(image);
    EXPECT_EQ(sheet.rowCount(), 256);
    EXPECT_EQ(sheet.columnCount(), 16);
    EXPECT_EQ(sheet.TextMatrix(0, 0), "");
    EXPECT_EQ(sheet.TextMatrix(0, 1), "0");
    EXPECT_EQ(sheet.TextMatrix(0, 16), "F");
    EXPECT_EQ(sheet.TextMatrix(1, 0), "0");
    EXPECT_EQ(sheet.TextMatrix(234, 0), "E9");
    EXPECT_EQ(sheet.TextMatrix(256, 0), "FF");
    EXPECT_EQ(sheet.headerData(15, Qt::Horizontal, Qt::DisplayRole).toString(), "F");
    EXPECT_EQ(sheet.headerData(255, Qt::Vertical, Qt::DisplayRole).toString(), "FF");
    for (int offset = 0; offset < MemoryImage::Size; ++offset) {
        const MemoryMapCell cell = CellOfOffset(offset);
        ASSERT_EQ(sheet.TextMatrix(cell.row, cell.col), CellText(image[offset])) << offset;
        // Model indexes count from 0 and leave out the headers, while TextMatrix counts them,
        // hence the minus 1.
        ASSERT_EQ(sheet.data(sheet.index(cell.row - 1, cell.col - 1), Qt::DisplayRole).toString(),
                  CellText(image[offset]));
    }
    EXPECT_EQ(sheet.data(sheet.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
}

TEST(MemoryMapSheet, StoreWritesExactlyTheEditedBytes)
{
    MemoryImage image = CountingImage();
    const MemoryImage before = image;
    MemoryMapSheet sheet;
    sheet.Load(image);

    EXPECT_EQ(sheet.Store(image), 0);
    EXPECT_EQ(image, before);

    ASSERT_TRUE(sheet.CommitCell({1, 1}, "7"));
    ASSERT_TRUE(sheet.CommitCell({234, 6}, ""));
    ASSERT_TRUE(sheet.CommitCell({256, 16}, "a5"));
    EXPECT_EQ(sheet.TextMatrix(1, 1), "07");
    EXPECT_EQ(sheet.TextMatrix(234, 6), "FF");
    EXPECT_EQ(sheet.TextMatrix(256, 16), "A5");
    // Committing a cell's own value again is no edit.
    ASSERT_TRUE(sheet.CommitCell({2, 2}, sheet.TextMatrix(2, 2)));
    EXPECT_EQ(image, before); // nothing reaches the image before Store

    // Three, not four: the commit to {2, 2} was accepted but is not counted.
    EXPECT_EQ(sheet.Store(image), 3);
    MemoryImage expected = before;
    expected[0x000] = 0x07;
    expected[0xE95] = 0xFF;
    expected[0xFFF] = 0xA5;
    EXPECT_EQ(image, expected);
}

TEST(MemoryMapSheet, RefusedTextsLeaveTheCell)
{
    MemoryMapSheet sheet;
    // The image is a temporary that is gone after this line, so the reads below rely on values
    // held by the sheet.
    sheet.Load(CountingImage());
    const QString before = sheet.TextMatrix(3, 4);
    EXPECT_FALSE(sheet.CommitCell({3, 4}, "XY"));
    EXPECT_FALSE(sheet.CommitCell({3, 4}, "123"));
    EXPECT_EQ(sheet.TextMatrix(3, 4), before);
    EXPECT_FALSE(sheet.CommitCell({0, 1}, "00")); // a header
    EXPECT_FALSE(sheet.CommitCell({257, 1}, "00"));
    EXPECT_EQ(sheet.TextMatrix(0, 1), "0");
}

TEST(MemoryMapSheet, ChangesMadeToTheImageMeanwhileAreKept)
{
    // The channel editor stores its grid, or a file is opened, while the map
    // is open: OK writes the map's edits and nothing else.
    MemoryImage image = CountingImage();
    MemoryMapSheet sheet;
    sheet.Load(image);
    // Row 1, column 3 is offset 0x002.
    ASSERT_TRUE(sheet.CommitCell({1, 3}, "C3"));
    image[0x100] = 0x42;
    image[0x002] = 0x99; // also edited in the map: the map's edit wins
    const MemoryImage meanwhile = image;

    EXPECT_EQ(sheet.Store(image), 1);
    MemoryImage expected = meanwhile;
    expected[0x002] = 0xC3;
    EXPECT_EQ(image, expected);
}

} // namespace
