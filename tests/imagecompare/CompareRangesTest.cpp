/*
 * Checks which addresses a read brings back, which ones are compared after a write, and how range
 * lists are intersected. The tests look at ranges mainly through OffsetsIn, which marks image
 * offsets, so a byte covered twice counts once and addresses outside the image count for nothing.
 */
#include "imagecompare/CompareRanges.h"
#include "model/ProgramState.h"

#include <gtest/gtest.h>

namespace {

int ByteCount(const AddressRanges &ranges)
{
    int count = 0;
    for (bool in : OffsetsIn(ranges))
        count += in ? 1 : 0;
    return count;
}

// The address must lie in the image, as its offset is used as an index.
bool Holds(const AddressRanges &ranges, int address)
{
    return OffsetsIn(ranges)[static_cast<size_t>(address - MemoryImage::BaseAddress)];
}

TEST(CompareRanges, AReadBringsBackTheChannelsAndTheSettingsRows)
{
    const AddressRanges read = CloneReadRanges();
    // 128 channel records and two settings rows. Records are 14 bytes, 18 to a block: channel 18
    // starts at 0xA000 + 17 * 14 = 0xA0EE, and channel 19 opens the next block at 0xA200.
    ASSERT_EQ(read.size(), 130);
    EXPECT_EQ(ByteCount(read), 128 * ChannelRecordSize + 16 + 32);
    EXPECT_EQ(read[17].address, 0xA0EE); // channel 18
    EXPECT_EQ(read[18].address, 0xA200); // channel 19
    EXPECT_TRUE(Holds(read, 0xAE1B));    // the last byte of channel 128
    for (int address : {0xAE90, 0xAE9F, 0xAEB0, 0xAECF})
        EXPECT_TRUE(Holds(read, address)) << std::hex << address;
    // Spare bytes of a block, the model byte, the fixed write bytes, tuning.
    for (int address : {0xA0FC, 0xA0FF, 0xA3D2, 0xAE1C, 0xAEA0, 0xAED3, 0xAEE2})
        EXPECT_FALSE(Holds(read, address)) << std::hex << address;
}

TEST(CompareRanges, AWriteIsCheckedWhereItWritesAndAReadShows)
{
    const AddressRanges check = CloneWriteCheckRanges();
    EXPECT_EQ(ByteCount(check), 128 * ChannelRecordSize + 16);
    EXPECT_TRUE(Holds(check, 0xA000));
    EXPECT_TRUE(Holds(check, 0xAE91));
    // Read but never written; written but never read.
    for (int address : {0xAEB0, 0xAEC5, 0xA0FC, 0xAED3})
        EXPECT_FALSE(Holds(check, address)) << std::hex << address;
}

TEST(CompareRanges, IntersectionsAreInAddressOrderAndJoined)
{
    // Out of order on purpose, and the last range runs past the image. 0xA000-0xA007 meets
    // 0xA004-0xA023 in the 4 bytes from 0xA004.
    const AddressRanges a = {{0xA010, 16}, {0xA000, 8}, {0xAFF0, 0x100}};
    const AddressRanges b = {{0xA004, 0x20}, {0xAFFE, 1}};
    const AddressRanges both = IntersectRanges(a, b);
    ASSERT_EQ(both.size(), 3);
    EXPECT_EQ(both[0].address, 0xA004);
    EXPECT_EQ(both[0].length, 4);
    EXPECT_EQ(both[1].address, 0xA010);
    EXPECT_EQ(both[1].length, 16);
    EXPECT_EQ(both[2].address, 0xAFFE);
    EXPECT_EQ(both[2].length, 1);
    EXPECT_EQ(ByteCount(WholeImageRanges()), MemoryImage::Size);
    EXPECT_EQ(ByteCount({{0x9FF0, 0x20}}), 0x10);
}

} // namespace
