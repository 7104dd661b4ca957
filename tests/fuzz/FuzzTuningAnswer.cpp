// The test mode's read-item answer: any answer gives a value in its item's
// range; the value written back with the radio's own encoding (an adjust or
// save frame) reads as the same value; and an answer in the form the radio
// stores reads and writes back as the same bytes. Byte 0 is the item (0 and
// 7 are not items and count as item 1), byte 1 the test frequency (bit 0) and
// bandwidth (bit 1), the rest the answer.
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "testmode/TuningFrames.h"

using fuzzcheck::require;

namespace {
constexpr size_t kMaxAnswer = 16;
constexpr int kFirstSaveAddress = 0xE2;
constexpr int kLastSaveAddress = 0xF5;
} // namespace

void fuzzTuningAnswer(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 2 + kMaxAnswer)
        return;
    const int item = data[0] % 8;
    const bool high = data[1] & 1;
    const bool narrow = data[1] & 2;
    const QByteArray answer(reinterpret_cast<const char *>(data + 2), static_cast<qsizetype>(size - 2));

    const int value = DecodeTuningAnswer(item, answer);
    require(value >= 0 && value <= TuningMaximum(item), "a read value lies in its item's range");
    if (answer.size() < ReadItemAnswerLength) {
        require(value == 0, "a short answer reads as 0");
        return;
    }

    const int code = TuningCode(item, high, narrow);
    require(code >= 0 && code <= 14, "an item code is one of the fifteen");
    const QByteArray adjust = BuildAdjustFrame(item, code, value);
    const QByteArray save = BuildSaveFrame(item, code, value);
    require(adjust.size() == 4 && save.size() == 6, "adjust and save frames have their sizes");
    require(adjust.mid(2, 2) == save.mid(4, 2), "adjust and save carry the same value bytes");
    const int address = static_cast<uint8_t>(save[3]);
    require(address >= kFirstSaveAddress && address + TuningSaveLength(item) - 1 <= kLastSaveAddress,
            "a save stays inside the tuning values");

    // The radio answers a read with the bytes a save stored.
    QByteArray stored(1, '\0');
    stored += save.mid(4, 2);
    require(DecodeTuningAnswer(item, stored) == value, "a value saved reads back as the same value");

    const auto r1 = static_cast<uint8_t>(answer[1]);
    const auto r2 = static_cast<uint8_t>(answer[2]);
    if (ValidTuningItem(item) != MaxDeviationItem) {
        // One stored byte, sent as r1; r2 means nothing and d2 is always 0.
        require(static_cast<uint8_t>(save[4]) == r1 && save[5] == 0, "a one-byte value is saved as read");
    } else if (r1 <= 63 && (r2 & 0x1F) == 0) {
        // Max Deviation as the radio stores it: six bits in r1, three in r2's top.
        require(static_cast<uint8_t>(save[4]) == r1 && static_cast<uint8_t>(save[5]) == r2,
                "a stored Max Deviation is saved as the same bytes");
    }
}
