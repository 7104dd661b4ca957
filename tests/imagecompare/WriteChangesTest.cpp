#include "imagecompare/DifferenceTexts.h"
#include "imagecompare/WriteChanges.h"
#include "model/ImageGridTexts.h"
#include "support/SampleChannels.h"
#include "texts/StringIds.h"

#include <gtest/gtest.h>

namespace {

// The radio holds channel 1; the program's image adds channels the radio's
// band (136-174 MHz) lets through whole, halves, or drops, and differs in
// bytes a write does not send.
TEST(WriteChanges, WhatTheWriteWouldSendAfterTheBandFilterAgainstTheRadio)
{
    ProgramState radio;
    radio.BuildDefaultImage();
    EncodeChannel(radio, 1, ProgrammedChannel());
    radio.RadioImage[0xE91] = 0x02; // channel mode

    ProgramState program;
    program.RadioImage = radio.RadioImage;
    ChannelTexts crossBand = ProgrammedChannel();
    crossBand[ChannelColumn::Transmit] = QStringLiteral("435.00000");
    EncodeChannel(program, 2, crossBand);        // transmit outside: sent simplex
    EncodeChannel(program, 3, SimplexChannel()); // 446 MHz: sent empty
    ChannelTexts inBand = ProgrammedChannel();
    inBand[ChannelColumn::Alias] = QStringLiteral("NEW");
    EncodeChannel(program, 4, inBand);
    program.RadioImage[0xEB5] = 0x09; // the second settings row: never written
    program.RadioImage[0xEE2] = 0x80; // tuning: never written
    const ImageGridTexts grid(program);

    const Comparison comparison =
        WriteChangesComparison(radio.RadioImage, QStringLiteral("COM1 (/dev/pts/5)"), program.RadioImage,
                               grid, RadioBand{1360, 1740});
    EXPECT_EQ(comparison.first.captionId, TextId::CompareRadio);
    EXPECT_EQ(comparison.second.captionId, TextId::CompareToBeWritten);
    EXPECT_EQ(ComparisonHeadLines(comparison, 0), QStringList({"Radio: COM1 (/dev/pts/5)", "To be written"}));

    const QStringList lines = DifferenceLines(comparison.Differences(0));
    ASSERT_EQ(lines.size(), 24) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("channel 2: Rx Freq: (empty) -> 145.55000"));
    EXPECT_EQ(lines[1], QStringLiteral("channel 2: Tx Freq: (empty) -> 145.55000"));
    EXPECT_EQ(lines[12], QStringLiteral("channel 4: Rx Freq: (empty) -> 145.55000"));
    EXPECT_EQ(lines[23], QStringLiteral("channel 4: Alias: (empty) -> NEW"));

    // With no channel in the grid the write puts the radio into VFO mode.
    ProgramState empty;
    empty.RadioImage = radio.RadioImage;
    EncodeChannel(empty, 1, ChannelTexts{});
    const ImageGridTexts emptyGrid(empty);
    const QStringList vfo = DifferenceLines(
        WriteChangesComparison(radio.RadioImage, {}, empty.RadioImage, emptyGrid, RadioBand{1360, 1740})
            .Differences(0));
    ASSERT_EQ(vfo.size(), 13) << vfo.join('\n').toStdString();
    EXPECT_EQ(vfo.back(), QStringLiteral("option work-mode: channel -> vfo"));
}

} // namespace
