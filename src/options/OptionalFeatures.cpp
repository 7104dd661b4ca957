/*
 * Converts between bit fields packed into one settings row and a plain array of list indexes.
 * Loading and storing walk the same field and count tables, and loading adds a table of fallbacks.
 * The position in each table is the OptionSetting number, so a setting that is added or moved has
 * to change in all of them together. The VOX inhibit bit is inverted on both paths, which keeps a
 * load followed by a store neutral for it.
 */
#include "options/OptionalFeatures.h"

#include <algorithm>
#include <cstdint>

namespace {
using namespace OptionSetting;

constexpr int OptionsRow = MemoryImage::SettingsRow;
constexpr int OptionsCopyRow = MemoryImage::SecondSettingsRow;

// Row 233 columns of the bytes the settings live in.
constexpr int WorkModeCol = 1; // 0xAE91
constexpr int SquelchCol = 5;  // 0xAE95
constexpr int TimersCol = 8;   // 0xAE98
constexpr int VoxCol = 9;      // 0xAE99
constexpr int ScanCol = 10;    // 0xAE9A
constexpr int DisplayCol = 11; // 0xAE9B

constexpr std::array<int, Count> kEntryCounts = {10, 2, 8, 2, 2, 2, 16, 3, 8, 4, 2, 2};

using Field = OptionField;

// With 0x3A in the timers byte, the time-out field (shift 4, width 4) reads as 0x3A >> 4 = 3,
// masked with 15.
int Read(const MemoryImage &image, Field field)
{
    return (image.at(OptionsRow, field.col) >> field.shift) & ((1 << field.width) - 1);
}

void Write(MemoryImage &image, Field field, int value)
{
    // Storing 5 in that same field uses mask 0xF0: 0x3A becomes 0x0A | 0x50 = 0x5A, and the auto
    // power-off half keeps its value.
    const int mask = ((1 << field.width) - 1) << field.shift;
    uint8_t &byte = image.at(OptionsRow, field.col);
    byte = static_cast<uint8_t>((byte & ~mask) | ((value << field.shift) & mask));
}

// Every setting but the squelch level, which is a whole byte.
constexpr std::array<Field, Count> kFields = {{
    {SquelchCol, 0, 8},
    {DisplayCol, 0, 1},
    {TimersCol, 4, 4},
    {ScanCol, 3, 1},
    {DisplayCol, 1, 1},
    {ScanCol, 2, 1},
    {TimersCol, 0, 4},
    {WorkModeCol, 0, 2},
    {VoxCol, 0, 4},
    {VoxCol, 4, 4},
    {DisplayCol, 6, 1},
    {ScanCol, 5, 1},
}};

// The index shown when the stored value has no entry.
constexpr std::array<int, Count> kFallbacks = {2, 0, 3, 0, 0, 0, 0, 0, 2, 1, 0, 0};
} // namespace

int OptionEntryCount(int setting)
{
    return setting >= 0 && setting < Count ? kEntryCounts[static_cast<size_t>(setting)] : 0;
}

OptionField OptionFieldOf(int setting)
{
    return setting >= 0 && setting < Count ? kFields[static_cast<size_t>(setting)] : OptionField{};
}

bool OptionValueHasEntry(const MemoryImage &image, int setting)
{
    if (setting < 0 || setting >= Count)
        return false;
    const auto s = static_cast<size_t>(setting);
    return Read(image, kFields[s]) < kEntryCounts[s];
}

OptionIndexes LoadOptionalFeatures(const MemoryImage &image)
{
    OptionIndexes indexes{};
    for (int setting = 0; setting < Count; ++setting) {
        const auto s = static_cast<size_t>(setting);
        const int value = Read(image, kFields[s]);
        // A stored time-out of 9 has no entry among the 8 and gives index 3. The image itself
        // keeps the 9 until a store.
        indexes[s] = value < kEntryCounts[s] ? value : kFallbacks[s];
    }
    // The check box is checked when its bit is clear.
    indexes[VoxInhibitOnReceive] = 1 - indexes[VoxInhibitOnReceive];
    return indexes;
}

void StoreOptionalFeatures(const OptionIndexes &indexes, MemoryImage &image)
{
    for (int setting = 0; setting < Count; ++setting) {
        const auto s = static_cast<size_t>(setting);
        // Clamping comes before the inversion below, which needs a 0 or a 1.
        int value = std::clamp(indexes[s], 0, kEntryCounts[s] - 1);
        if (setting == VoxInhibitOnReceive)
            value = 1 - value;
        Write(image, kFields[s], value);
    }
    // This has to follow the loop, which sets the squelch byte, and precede the copy, whose
    // columns 5 to 11 include this one.
    image.at(OptionsRow, OptionsSquelchCopyCol) = image.at(OptionsRow, SquelchCol);
    for (int col = OptionsCopyFirstCol; col <= OptionsCopyLastCol; ++col)
        image.at(OptionsCopyRow, col) = image.at(OptionsRow, col);
}
