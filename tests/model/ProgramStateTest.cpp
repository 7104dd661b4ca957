/*
 * Checks what a ProgramState holds and derives: the default memory image, the modified flag, where
 * channel records lie, the window title and the band list. The image is read by byte offset or by
 * row and column, sixteen bytes to a row.
 */
#include "model/ProgramState.h"

#include <gtest/gtest.h>

TEST(ProgramState, StartsUnmodifiedWithEveryChannelEmpty)
{
    ProgramState state;
    EXPECT_FALSE(state.IsModified());
    for (int n = 1; n <= ProgramState::ChannelMax; ++n)
        EXPECT_EQ(state.RadioImage[ProgramState::ChannelRecordOffset(n)], 0xFF) << "channel " << n;
}

TEST(ProgramState, DefaultImageRows)
{
    ProgramState state;
    const MemoryImage &image = state.RadioImage;
    EXPECT_EQ(image.at(233, 0), 0xA5);
    EXPECT_EQ(image.at(233, 10), 0x5F);
    EXPECT_EQ(image.at(233, 11), 0xFF);
    EXPECT_EQ(image.at(235, 1), 0xAE);
    EXPECT_EQ(image.at(235, 2), 0xB0);
    EXPECT_EQ(image.at(236, 0), 0x5C);
    EXPECT_EQ(image.at(236, 15), 0x00);
    EXPECT_EQ(image.at(234, 0), 0xFF);
    EXPECT_EQ(image.at(0x100 / 16, 0), 0xFF);
}

TEST(ProgramState, ChannelRecordOffsets)
{
    struct Case {
        int channel;
        int offset;
    };
    // Records are 14 bytes and 18 of them fill a 256-byte block; the next block is skipped. So
    // channel 19 starts at 512, and channel 127, with 126 / 18 = 7 blocks before it, at 7 * 512 =
    // 0xE00.
    for (const Case c :
         {Case{1, 0}, Case{2, 14}, Case{18, 238}, Case{19, 512}, Case{127, 0xE00}, Case{128, 0xE0E}}) {
        EXPECT_EQ(ProgramState::ChannelRecordOffset(c.channel), c.offset) << "channel " << c.channel;
    }
    // Channel 128 ends at 0xAE1B.
    EXPECT_EQ(ProgramState::ChannelRecordOffset(128) + 13, 0xE1B);
}

TEST(ProgramState, TitleExamples)
{
    ProgramState state;
    EXPECT_EQ(state.BuildTitle(), "ZQ-P3[100 - 550 MHz]{ FileName: Untitled.dat]");
    state.CurrentFileName = "C:\\data\\a.dat";
    EXPECT_EQ(state.BuildTitle(), "ZQ-P3[100 - 550 MHz]{ FileName: C:\\data\\a.dat]");
    // Building the title also changes the state: the trailing backslash is cut from
    // CurrentFileName itself, not just from the text shown.
    state.CurrentFileName = "C:\\data\\";
    EXPECT_EQ(state.BuildTitle(), "ZQ-P3[100 - 550 MHz]{ FileName: C:\\data]");
    EXPECT_EQ(state.CurrentFileName, "C:\\data");
}

TEST(ProgramState, NewAfterStartIsUnmodifiedButNotAfterAnOpenedImage)
{
    ProgramState state;
    state.BuildDefaultImage();
    EXPECT_FALSE(state.IsModified());

    state.RadioImage.at(0x10, 0) = 0x12; // as if a file put a byte there
    // The baseline now contains the 0x12, so the default image built next differs from it and
    // counts as modified.
    state.TakeBaseline();
    state.BuildDefaultImage();
    EXPECT_TRUE(state.IsModified());
    EXPECT_EQ(state.RadioImage.at(0x10, 0), 0xFF);
}

TEST(ProgramState, BandListAndLimits)
{
    ProgramState state;
    EXPECT_EQ(state.BandList(1), "136 - 150(MHz)");
    EXPECT_EQ(state.BandList(13), "470 - 650(MHz)");
    // Bands are numbered from 1 to 13; a number on either side gives an empty text.
    EXPECT_EQ(state.BandList(0), "");
    EXPECT_EQ(state.BandList(14), "");
    state.BandLow = 136;
    state.BandHigh = 174;
    state.ResetBandLimits();
    EXPECT_EQ(state.BandLow, 100);
    EXPECT_EQ(state.BandHigh, 550);
}
