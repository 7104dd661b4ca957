#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The 265 tone choices shared by the channel grid, the batch edit and the
// channel record: index 0 is "no tone" (string 1137, the only entry that
// follows the language), 1 ... 50 CTCSS tones, 51 ... 157 DCS codes of normal
// polarity, 158 ... 264 the same codes inverted.
constexpr int ToneCount = 265;
constexpr int ToneNone = 0;
constexpr int ToneCtcssFirst = 1;
constexpr int ToneCtcssLast = 50;
constexpr int ToneDcsFirst = 51;
constexpr int ToneDcsNormalLast = 157;
constexpr int ToneDcsLast = 264;

// Highest record byte of each kind this system writes.
constexpr int ToneCtcssByteMax = 49;
constexpr int ToneDcsByteMax = 213;

QStringList ToneList(int languageIndex);

// First entry, searched from index 0, equal to text (case-sensitive, whole
// text); 0 when no entry matches.
int ToneIndexOf(const QStringList &list, const QString &text);

// The same two look-ups without building a list: ToneList(languageIndex)[index]
// (an index outside the list gives entry 0) and
// ToneIndexOf(ToneList(languageIndex), text).
QString ToneText(int languageIndex, int index);
int ToneIndexOfText(int languageIndex, const QString &text);

bool IsCtcssToneIndex(int index);
bool IsDcsToneIndex(int index);

// Record byte of a list index: 0 for index 0 (and for anything outside the
// list), index - 1 for CTCSS, index - 51 for DCS.
uint8_t ToneByteOfIndex(int index);

// List index of a record byte of the given kind. A byte above the stored range
// of its kind gives 0, so it shows as no tone.
int ToneIndexOfCtcssByte(int byte);
int ToneIndexOfDcsByte(int byte);
