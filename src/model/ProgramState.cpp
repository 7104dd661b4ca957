/*
 * Holds the working image and a baseline copy of it, and tells whether they differ. The
 * constructor builds the default image and then takes the baseline, so a new state counts as
 * unmodified. Building the default image again leaves the baseline alone, and only TakeBaseline
 * moves it.
 */
#include "model/ProgramState.h"

#include "texts/StringTable.h"

#include <algorithm>

namespace {
constexpr uint8_t kRow233[16] = {0xA5, 0x00, 0x00, 0x47, 0xFF, 0x02, 0x02, 0x4E,
                                 0x30, 0x12, 0x5F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint8_t kRow235[16] = {0x20, 0xAE, 0xB0, 0x47, 0xFF, 0x02, 0x02, 0x4E,
                                 0x30, 0x12, 0x5F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint8_t kRow236[16] = {0x5C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

void writeRow(MemoryImage &image, int row, const uint8_t (&bytes)[16])
{
    for (int col = 0; col < MemoryImage::Cols; ++col)
        image.at(row, col) = bytes[col];
}
} // namespace

ProgramState::ProgramState()
    : bandList_{
        QStringLiteral("136 - 150(MHz)"), QStringLiteral("136 - 174(MHz)"), QStringLiteral("150 - 174(MHz)"),
        QStringLiteral("216 - 223(MHz)"), QStringLiteral("350 - 370(MHz)"), QStringLiteral("350 - 390(MHz)"),
        QStringLiteral("370 - 390(MHz)"), QStringLiteral("400 - 420(MHz)"), QStringLiteral("400 - 470(MHz)"),
        QStringLiteral("440 - 480(MHz)"), QStringLiteral("450 - 470(MHz)"), QStringLiteral("450 - 490(MHz)"),
        QStringLiteral("470 - 650(MHz)")}
{
    BuildDefaultImage();
    TakeBaseline();
}

QString ProgramState::BandList(int index) const
{
    if (index < 1 || index > BandCount)
        return {};
    return bandList_.at(index - 1);
}

void ProgramState::BuildDefaultImage()
{
    // The fill must come first, since it would overwrite the three rows written after it.
    RadioImage.fill(0xFF);
    writeRow(RadioImage, MemoryImage::SettingsRow, kRow233);
    writeRow(RadioImage, MemoryImage::SecondSettingsRow, kRow235);
    writeRow(RadioImage, 236, kRow236);
}

void ProgramState::ResetBandLimits()
{
    BandHigh = 550;
    BandLow = 100;
}

void ProgramState::TakeBaseline() { BaselineImage = RadioImage; }

// Compares contents, so an edit that is undone byte for byte no longer counts as a change.
bool ProgramState::IsModified() const { return !(RadioImage == BaselineImage); }

QString ProgramState::BuildTitle()
{
    // This shortens the stored name itself, not just the title, which is why the method is not
    // const.
    if (CurrentFileName.endsWith(QLatin1Char('\\')))
        CurrentFileName.chop(1);
    return QStringLiteral("ZQ-P3[%1 - %2 MHz]{ FileName: %3]")
        .arg(BandLow)
        .arg(BandHigh)
        .arg(CurrentFileName);
}

QString ProgramState::LoadText(int id) const { return ::LoadText(LanguageIndex, id); }

int ProgramState::ChannelRecordOffset(int n)
{
    // Channel 19 starts the second block at 512, and channel 128 lies at 512 * 7 + 14 * 1 = 3598.
    // The range is not checked here; n = 0 would give -14.
    return 512 * ((n - 1) / ChannelsPerBlock) + ChannelRecordSize * ((n - 1) % ChannelsPerBlock);
}
