/*
 * Corrects the texts of the batch edit fields without touching a widget. Each function takes the
 * field's text or value and returns the text or value to show instead, and nothing is kept between
 * calls. Key checks look at the text before the new key, so a value can pass its limit by one
 * digit; the matching "after change" function then cuts it back. Steps and offsets also depend on
 * the current grid cell, through NormalizeFreqText.
 */
#include "batch/BatchFields.h"

#include "batch/SingleText.h"
#include "model/ChannelCodec.h"
#include "model/NameAlphabet.h"

#include <algorithm>
#include <cmath>

namespace BatchFields {

int WholeValue(const QString &text)
{
    // The fields hold a few digits at most; the clamp keeps hand-made texts
    // from overflowing.
    return static_cast<int>(std::min(Val(text), 1e9));
}

// With 128 channels, "12" still takes a 9; RangeAfterChange then turns "129" into "128".
bool RangeTakesDigit(const QString &text, int channelCount) { return WholeValue(text) <= channelCount; }

QString RangeAfterChange(const QString &text, int channelCount)
{
    if (text.isEmpty())
        return text;
    // Going through the number also drops leading zeros: "007" becomes "7".
    return QString::number(std::min(WholeValue(text), channelCount));
}

int RangeAfterArrow(int value, bool up, int channelCount)
{
    if (up)
        return value - 1 < 1 ? channelCount : value - 1;
    return value + 1 > channelCount ? 1 : value + 1;
}

RangePair ValidateRange(const QString &firstText, const QString &lastText, bool validatingFirst,
                        int channelCount)
{
    auto valid = [channelCount](int value) { return std::clamp(value, 1, channelCount); };
    RangePair pair{WholeValue(firstText), WholeValue(lastText)};
    // With "50" and "20", validating the first field gives 50 and 50, validating the last gives 20
    // and 20. The field not being validated is just moved along, not held to the channel count
    // itself.
    if (validatingFirst) {
        pair.first = valid(pair.first);
        if (pair.last < pair.first)
            pair.last = pair.first;
    } else {
        pair.last = valid(pair.last);
        if (pair.first > pair.last)
            pair.first = pair.last;
    }
    return pair;
}

bool StepTakesKey(const QString &text) { return Val(text) <= StepMaxKHz; }

QString StepAfterChange(const QString &text)
{
    return Val(text) > StepMaxKHz ? QString::number(StepMaxKHz) : text;
}

QString ValidateStep(const QString &text, const GridTexts &grid, int currentRow, int currentCol)
{
    const float kHz = static_cast<float>(std::min(Val(text), double(StepMaxKHz)));
    // The grid's rule works in MHz: "12.5" goes in as "0.0125" and, if the rule leaves it alone,
    // comes back as "12.5".
    const QString mhz = NormalizeFreqText(grid, currentRow, currentCol, SingleText(kHz / 1000.0f));
    return SingleText(static_cast<float>(Val(mhz)) * 1000.0f);
}

bool StepMoved(const QString &typed, const QString &validated)
{
    constexpr double kSameKHz = 1e-4; // beyond the seven digits a step is shown with
    // The typed value is capped here as in ValidateStep, so "2000" validated to "1000" does not
    // count as moved.
    return std::abs(std::min(Val(typed), double(StepMaxKHz)) - Val(validated)) > kSameKHz;
}

bool IntervalTakesDigit(const QString &text) { return WholeValue(text) <= IntervalMax; }

QString IntervalAfterChange(const QString &text)
{
    return WholeValue(text) > IntervalMax ? QString::number(IntervalMax) : text;
}

int IntervalAfterArrow(int value, bool up)
{
    if (up)
        return value - 1 < 0 ? IntervalMax : value - 1;
    return value + 1 > IntervalMax ? 0 : value + 1;
}

QString ValidateInterval(const QString &text)
{
    return QString::number(std::min(WholeValue(text), IntervalMax));
}

FrequencyEntry ValidateOffset(const QString &text, const GridTexts &grid, int currentRow, int currentCol)
{
    // The limit itself is already too high: "100" gives 99.995 and the warning flag, while lower
    // values go to the grid's rule.
    if (Val(text) >= OffsetLimitMHz)
        return {FormatFreq(OffsetLimitMHz - 0.005), true};
    return {NormalizeFreqText(grid, currentRow, currentCol, text), false};
}

std::optional<QChar> NameCharacter(QChar typed)
{
    // Only the 26 Latin letters change case: toUpper() would also turn a
    // dotless i into "I".
    const QChar upper =
        typed >= QLatin1Char('a') && typed <= QLatin1Char('z') ? QChar(typed.unicode() - 'a' + 'A') : typed;
    if (NameCodeOf(upper) == NameCodeEmpty)
        return std::nullopt;
    return upper;
}

} // namespace BatchFields
