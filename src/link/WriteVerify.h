#pragma once

#include "model/MemoryImage.h"

#include <QList>
#include <QString>

#include <cstdint>

// The check after a write: the radio is read back with the ordinary read
// frames, and every byte that the write sent and the read brings back must be
// the byte that was sent (the radio acknowledges a write frame without
// checking it).
struct VerifyDifference {
    int address = 0; // radio address, 0xA000 ... 0xAFFF
    std::uint8_t written = 0;
    std::uint8_t readBack = 0;
    int channel = 0; // the channel whose record holds the byte, 0 for none
    bool operator==(const VerifyDifference &) const = default;
};

// The image offsets, ascending, that a write sends and a read brings back.
QList<int> VerifiedOffsets();

// The channel (1 ... 128) whose record holds the image offset, 0 for none.
int ChannelAtOffset(int offset);

QList<VerifyDifference> CompareReadBack(const MemoryImage &written, const MemoryImage &readBack);

// "0xA03A (channel 5)", "0xAE95 (squelch)" or "0xAE9C", as the command line and
// the window name a byte.
QString VerifyByteName(const VerifyDifference &difference, int languageIndex);
// One line: the byte's name, what was written and what came back.
QString VerifyDifferenceText(const VerifyDifference &difference, int languageIndex);
