#pragma once

#include "model/MemoryImage.h"

#include <array>

// The radio-wide optional features kept in settings row 233 (addresses 0xAE90
// to 0xAE9B), as the twelve choices of the optional features window. A choice
// is the index of the chosen entry in its list, 0 for the first; for the VOX
// inhibit check box it is 1 when the box is checked.
namespace OptionSetting {
enum : int {
    SquelchLevel = 0,   // 0xAE95, whole byte (also written to 0xAE96): "0" ... "9"
    BatterySave,        // 0xAE9B bit 0: Off, On
    TimeOutTimer,       // 0xAE98 bits 7-4: Off, 1 ... 7 minutes
    ScanMode,           // 0xAE9A bit 3: carrier, time operated
    KeyBeep,            // 0xAE9B bit 1: Off, On
    RogerTone,          // 0xAE9A bit 2: On, Off (a clear bit is On)
    AutoPowerOff,       // 0xAE98 bits 3-0: Off, 1 ... 15 hours
    WorkMode,           // 0xAE91 bits 1-0: VFO, frequency, channel
    VoxGain,            // 0xAE99 bits 3-0: level 1 ... 8
    VoxDelay,           // 0xAE99 bits 7-4: 1 ... 4 seconds
    ChannelDisplay,     // 0xAE9B bit 6: alias, frequency
    VoxInhibitOnReceive // 0xAE9A bit 5: unchecked, checked (a clear bit is checked)
};
constexpr int Count = 12;
} // namespace OptionSetting

using OptionIndexes = std::array<int, OptionSetting::Count>;

// Columns 5 ... 11 of the settings row are copied into the second settings
// row on every store (column 1, the work mode, is not).
constexpr int OptionsCopyFirstCol = 5;
constexpr int OptionsCopyLastCol = 11;
// The squelch level is also written to this column (0xAE96), which is never
// read back.
constexpr int OptionsSquelchCopyCol = 6;

// Where a setting is kept: the column of its byte in the settings row and its
// field, `width` bits from bit `shift` (the squelch level is the whole byte).
struct OptionField {
    int col = 0;
    int shift = 0;
    int width = 0;
};
OptionField OptionFieldOf(int setting);

// True when the value stored in the setting's field has an entry of its own,
// so the choice LoadOptionalFeatures gives for it is that value and not a
// fallback.
bool OptionValueHasEntry(const MemoryImage &image, int setting);

// How many entries the setting's list has (2 for the check box).
int OptionEntryCount(int setting);

// The choices the window shows for the image. A field whose stored value has
// no entry shows a fallback: squelch level 10 or more shows 2, time-out timer
// 8 or more shows 3, work mode 3 shows 0, VOX gain 8 or more shows 2, VOX
// delay 4 or more shows 1.
OptionIndexes LoadOptionalFeatures(const MemoryImage &image);

// Writes the choices into the image as OK in the window does: every field is
// a read-modify-write of its own bits, except the squelch level, whose index
// is written as the whole byte at 0xAE95 and at 0xAE96; then columns 5 ... 11
// of row 233 are copied into row 235. Every other bit is kept. A choice
// outside its list (which the window and the command line never give) is
// clamped to the list.
void StoreOptionalFeatures(const OptionIndexes &indexes, MemoryImage &image);
