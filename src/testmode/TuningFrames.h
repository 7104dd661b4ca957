#pragma once

#include <QByteArray>

#include <cstdint>

// The frames of the test mode and the values they carry. The radio keeps six
// tuning items; items 4 to 6 have one value per test frequency (Low, High) and
// bandwidth (25 kHz, 12.5 kHz), so fifteen values in all, each with an item
// code and a place in the radio's memory (0xAEE2 to 0xAEF5):
//
//   item                code (Low 25K, High 25K, Low 12.5K, High 12.5K)  saved at         bytes
//   1 RF High Power     0                                                0xAEE2           1
//   2 RF Mid Power      1                                                0xAEE3           1
//   3 RF Low Power      2                                                0xAEE4           1
//   4 Max Deviation     3, 4, 5, 6                                       0xAEE6 ... 0xAEEC  2
//   5 QT Deviation      7, 8, 9, 10                                      0xAEEE ... 0xAEF1  1
//   6 DQT Deviation     11, 12, 13, 14                                   0xAEF2 ... 0xAEF5  1
//
// Values run from 0 to 255, Max Deviation from 0 to 511. A value outside its
// item's range is clamped into it wherever it is encoded or decoded.
inline constexpr int TuningItemCount = 6;
inline constexpr int MaxDeviationItem = 4;

// 1 ... 6; anything else counts as 1.
int ValidTuningItem(int item);
// 511 for Max Deviation, 255 for the others.
int TuningMaximum(int item);
int ClampTuningValue(int item, int value);

// The item code of read-item and adjust frames; the power items ignore both
// choices.
int TuningCode(int item, bool highFrequency, bool narrow);
// The low byte of the save address (the high byte is 0xAE), from the code.
int TuningAddress(int code);
// Bytes the radio stores: 2 for Max Deviation, 1 for the others.
int TuningSaveLength(int item);

// d1, d2 of adjust and save frames. Max Deviation is stored inverted as the
// 9-bit x = 511 - value: its top six bits in d1, its low three bits in bits
// 7-5 of d2. The other items send the value in d1 and 0x00 in d2.
struct TuningBytes {
    std::uint8_t d1 = 0;
    std::uint8_t d2 = 0;
};
TuningBytes EncodeTuningValue(int item, int value);
// The value of a read-item answer r0, r1, r2 (r0 is not used); clamped to the
// item's range (Max Deviation with r1 above 63 would be negative). An answer
// shorter than three bytes reads as 0.
int DecodeTuningAnswer(int item, const QByteArray &answer);

// Answer lengths the radio gives.
inline constexpr int HandshakeAnswerLength = 18;
inline constexpr int ReadItemAnswerLength = 3;
inline constexpr int AcknowledgeLength = 1;

// "T", code, 0x02, 0x00.
QByteArray BuildReadItemFrame(int code);
// "A", code, d1, d2.
QByteArray BuildAdjustFrame(int item, int code, int value);
// "done": the radio leaves its test state.
QByteArray BuildLeaveFrame();
// "W", length, 0xAE, TuningAddress, d1, d2: always six bytes, d2 = 0x00 sent
// even where only one byte is stored.
QByteArray BuildSaveFrame(int item, int code, int value);
// "DONE": no answer follows.
QByteArray BuildEndFrame();
