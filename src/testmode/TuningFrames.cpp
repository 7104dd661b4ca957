/*
 * Translates tuning items and values into the bytes of the test-mode frames and back. An item and
 * its two choices give a code, the code gives a save address, and the value is clamped before it
 * is encoded, so the frame builders accept out-of-range values. The functions keep no state.
 */
#include "testmode/TuningFrames.h"

#include <algorithm>

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(static_cast<char>(v & 0xFF));
    return out;
}

} // namespace

int ValidTuningItem(int item) { return item >= 1 && item <= TuningItemCount ? item : 1; }

int TuningMaximum(int item) { return ValidTuningItem(item) == MaxDeviationItem ? 511 : 255; }

int ClampTuningValue(int item, int value) { return std::clamp(value, 0, TuningMaximum(item)); }

int TuningCode(int item, bool highFrequency, bool narrow)
{
    item = ValidTuningItem(item);
    if (item < MaxDeviationItem)
        return item - 1;
    // Each of items 4 to 6 takes four codes in a row: item 5 at high frequency and narrow gives 3
    // + 4 + 1 + 2 = 10.
    return 3 + 4 * (item - MaxDeviationItem) + (highFrequency ? 1 : 0) + (narrow ? 2 : 0);
}

int TuningAddress(int code)
{
    code = std::clamp(code, 0, 14);
    if (code <= 2)
        return 0xE2 + code;
    // These values take two bytes each, so the addresses go up in twos: code 5 is saved at 0xEA.
    if (code <= 6)
        return 0xE6 + 2 * (code - 3);
    return 0xEE + (code - 7);
}

int TuningSaveLength(int item) { return ValidTuningItem(item) == MaxDeviationItem ? 2 : 1; }

TuningBytes EncodeTuningValue(int item, int value)
{
    const int w = ClampTuningValue(item, value);
    if (ValidTuningItem(item) != MaxDeviationItem)
        return {static_cast<std::uint8_t>(w), 0x00};
    // A value of 300 gives x = 211, sent as 26 and 3 * 32 = 96.
    const int x = 511 - w;
    return {static_cast<std::uint8_t>(x / 8), static_cast<std::uint8_t>((x % 8) * 32)};
}

int DecodeTuningAnswer(int item, const QByteArray &answer)
{
    if (answer.size() < ReadItemAnswerLength)
        return 0;
    const int r1 = static_cast<std::uint8_t>(answer.at(1));
    const int r2 = static_cast<std::uint8_t>(answer.at(2));
    if (ValidTuningItem(item) != MaxDeviationItem)
        return ClampTuningValue(item, r1);
    // Reverses the encoding: 26 and 96 give 511 - (208 + 3) = 300.
    return ClampTuningValue(item, 511 - (8 * r1 + r2 / 32));
}

QByteArray BuildReadItemFrame(int code) { return Bytes({'T', code, 0x02, 0x00}); }

QByteArray BuildAdjustFrame(int item, int code, int value)
{
    const TuningBytes d = EncodeTuningValue(item, value);
    return Bytes({'A', code, d.d1, d.d2});
}

QByteArray BuildLeaveFrame() { return QByteArrayLiteral("done"); }

QByteArray BuildSaveFrame(int item, int code, int value)
{
    const TuningBytes d = EncodeTuningValue(item, value);
    return Bytes({'W', TuningSaveLength(item), 0xAE, TuningAddress(code), d.d1, d.d2});
}

QByteArray BuildEndFrame() { return QByteArrayLiteral("DONE"); }
