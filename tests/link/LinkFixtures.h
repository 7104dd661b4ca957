#pragma once

#include "model/MemoryImage.h"
#include "model/ProgramState.h"

#include <QByteArray>

// Images and expectations shared by the clone tests.
namespace linktest {

MemoryImage RandomImage(unsigned seed);
MemoryImage ImageFrom(const QByteArray &bytes);

// What a read leaves in an image that held `before` when the radio holds
// `radio`: the 128 channel records and rows 233, 235 and 236 from the radio,
// every other byte as it was.
MemoryImage ExpectedAfterRead(const MemoryImage &before, const MemoryImage &radio);

// The default image with random bytes everywhere outside the channel records
// and these channels programmed (receive / transmit MHz):
//   1: 470 / 470     2: 481 / 481     3: 470 / 490     18: 480.5 / 480.5
//   19: 136.9 / 136.9    127: 400 / 399    128: 440 / 445
void ProgramChannels(ProgramState &state);

// What a radio that held radioBefore holds after a write of `image` whose
// channels all lie in its band: the channel block rows and rows 224, 225 and
// 233 as the image has them, 0x09 0x0A 0x1B at 0xAED3, every other byte as
// the radio had it.
MemoryImage ExpectedAfterWrite(const MemoryImage &radioBefore, const MemoryImage &image);

// Fails with the first differing addresses unless the radio holds `expected`.
void ExpectRadioMemory(const MemoryImage &radioAfter, const MemoryImage &expected);

// Checks the radio's memory after a write of `image` (made by ProgramChannels)
// to a radio with band 4000-4800 that held radioBefore: the channel block rows
// and row 233 as the image has them, channels 2 and 19 empty, channels 3 and
// 127 on their receive frequency, 0x09 0x0A 0x1B at 0xAED3, every other byte
// (rows 235 and 236 among them) as the radio had it.
void ExpectWrittenRadio(const MemoryImage &radioAfter, const MemoryImage &radioBefore,
                        const MemoryImage &image);

// Bytes on the line in both directions for a whole session.
int LineBytes(int direction);

} // namespace linktest
