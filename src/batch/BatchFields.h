#pragma once

#include "channels/FrequencyEntry.h"

#include <QChar>
#include <QString>

#include <optional>

class GridTexts;

// The rules of the batch edit dialog's fields that need no widget. Fields
// correct rather than refuse: the "after change" rules run on every change of
// a field's text, the "validate" rules when the user leaves it or presses
// Enter in it.
namespace BatchFields {

// The transmit offset field's limit: an offset at or above it becomes the
// limit minus 0.005 MHz. Below 100 MHz fit the repeater splits in use on VHF
// and UHF (600 kHz to 10 MHz) and the distance between the ends of every band
// of the model list but the 180 MHz wide 470 - 650 MHz one.
constexpr int OffsetLimitMHz = 100;

// The step fields' (kHz) and interval fields' (tone positions) upper ends.
constexpr int StepMaxKHz = 1000;
constexpr int IntervalMax = 20;

// A field's text as a whole number; "" counts as 0.
int WholeValue(const QString &text);

// --- channel range: TxtBatch0(0) first, TxtBatch0(1) last -----------------
// A digit is refused only when the field's value already exceeds the count.
bool RangeTakesDigit(const QString &text, int channelCount);
// "" stays ""; any other text becomes its numeric value, at most the count.
QString RangeAfterChange(const QString &text, int channelCount);
// Up is the value minus 1 (below 1 it wraps to the count), Down the value
// plus 1 (above the count it wraps to 1).
int RangeAfterArrow(int value, bool up, int channelCount);
// Both fields after one of them is validated: "" or 0 becomes 1, above the
// count becomes the count; then the other field follows so that
// first <= last.
struct RangePair {
    int first;
    int last;
};
RangePair ValidateRange(const QString &firstText, const QString &lastText, bool validatingFirst,
                        int channelCount);

// --- receive and transmit steps (kHz) --------------------------------------
// Digits and "." are taken while the value is at most 1000.
bool StepTakesKey(const QString &text);
// A value above 1000 becomes "1000".
QString StepAfterChange(const QString &text);
// The step snapped as a frequency: value / 1000 MHz through
// NormalizeFreqText for the grid cell (currentRow, currentCol), shown in kHz
// without trailing zeros ("5", "12.5", "6.25"). No lower limit.
QString ValidateStep(const QString &text, const GridTexts &grid, int currentRow, int currentCol);
// Whether validating the step put it on another value than the one typed
// (rather than writing the same value otherwise): the dialog says so, since
// the rule of the current cell is not in view (a 6.25 kHz step typed with a
// 5 kHz transmit cell current becomes 5).
bool StepMoved(const QString &typed, const QString &validated);

// --- decode and encode intervals (tone positions) --------------------------
// Digits are taken while the value is at most 20.
bool IntervalTakesDigit(const QString &text);
// A value above 20 becomes "20".
QString IntervalAfterChange(const QString &text);
// Up is the value minus 1 (below 0 it wraps to 20), Down plus 1 (above 20 it
// wraps to 0).
int IntervalAfterArrow(int value, bool up);
// Above 20 becomes 20, "" becomes 0, shown as a whole number.
QString ValidateInterval(const QString &text);

// --- transmit offset (MHz) --------------------------------------------------
// At or above the limit: the limit minus 0.005 MHz and a warning due;
// otherwise snapped by NormalizeFreqText for the grid cell.
FrequencyEntry ValidateOffset(const QString &text, const GridTexts &grid, int currentRow, int currentCol);

// --- channel name -----------------------------------------------------------
// The character a typed key puts into the name: a NameAlphabet symbol, lower
// case letters as upper case; nothing for any other character.
std::optional<QChar> NameCharacter(QChar typed);

} // namespace BatchFields
