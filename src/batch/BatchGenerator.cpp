/*
 * Fills a range of channel rows from the batch dialog's values, one row at a time. ApplyBatch
 * carries four running values from row to row: the receive and transmit frequencies and the decode
 * and encode tone positions. The first row takes the start values as given, and later rows step
 * from what the row before ended with. Within a row the receive cell comes first, because the
 * transmit frequency may be derived from it and the raster may be read from it.
 */
#include "batch/BatchGenerator.h"

#include "batch/BatchGrid.h"
#include "batch/BatchOptions.h"
#include "batch/BatchValues.h"
#include "batch/SingleText.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "model/ToneList.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {
// Steps a frequency by one channel; leaving the band restarts at the other
// edge, without carrying the excess over.
float StepInBand(float value, float signedStep, int bandLow, int bandHigh)
{
    const float next = signedStep + value;
    // An edge still belongs to the band: with 136 to 174 MHz, 174 is kept, while 174.0125 becomes
    // 136.
    if (next > static_cast<float>(bandHigh))
        return static_cast<float>(bandLow);
    if (next < static_cast<float>(bandLow))
        return static_cast<float>(bandHigh);
    return next;
}

// Steps a tone position; leaving the list restarts at its other end.
int StepInToneList(int position, int signedInterval)
{
    const int next = position + signedInterval;
    // The overshoot is dropped here too: from 262 an interval of 5 leads to 0, not to 2.
    if (next > ToneDcsLast)
        return ToneNone;
    if (next < ToneNone)
        return ToneDcsLast;
    return next;
}

int DrawTonePosition(const UniformDraw &draw)
{
    // Truncation spreads [0, 1) evenly over the positions 0 to ToneCount - 1. The clamp matters
    // for a draw passed in by a caller that returns 1.0 or more, or less than 0.
    return std::clamp(static_cast<int>(draw() * ToneCount), 0, ToneCount - 1);
}

float SingleOf(const QString &text) { return static_cast<float>(Val(text)); }
float Direction(bool ascending) { return ascending ? 1.0f : -1.0f; }
} // namespace

double DrawToneFraction() { return QRandomGenerator::global()->generateDouble(); }

void ApplyBatch(const BatchValues &values, int bandLow, int bandHigh, BatchGrid &grid,
                const UniformDraw &draw)
{
    const int first = values.firstChannel;
    const int last = values.lastChannel;
    // Every row written below lies in first to last, so this check is what keeps the fill inside
    // the grid.
    if (first < 1 || first > last || last > ProgramState::ChannelMax)
        return;

    // The fill does not move the current cell, so one rule serves the whole
    // Apply; the receive cell it reads is read afresh at every call.
    const int currentRow = grid.CurrentRow();
    const int currentCol = grid.CurrentCol();
    // The result is a text; the loop reads it back into its running value, so the rounding carries
    // over to the next row.
    auto snapped = [&](float value) {
        return NormalizeFreqText(grid, currentRow, currentCol, SingleText(value));
    };
    const int language = grid.LanguageIndex();

    float r = SingleOf(values.receiveStart);
    // Steps are given in kHz and divided down to MHz, a 12.5 step descending becoming -0.0125. The
    // offset below is in MHz already and takes just its sign.
    const float receiveStep = Direction(values.receiveAscending) * (SingleOf(values.receiveStep) / 1000.0f);
    const float offset = Direction(values.offsetPlus) * SingleOf(values.offset);
    float t = SingleOf(values.transmitStart);
    const float transmitStep =
        Direction(values.transmitAscending) * (SingleOf(values.transmitStep) / 1000.0f);
    int d = values.decodePosition;
    const int decodeStep = (values.decodeAscending ? 1 : -1) * static_cast<int>(Val(values.decodeInterval));
    int e = values.encodePosition;
    const int encodeStep = (values.encodeAscending ? 1 : -1) * static_cast<int>(Val(values.encodeInterval));

    for (int o = 0; o <= last - first; ++o) {
        const int row = first + o;

        QString receive = values.receiveStart;
        // The first row keeps the start text as typed, without a band check or snapping.
        if (o > 0) {
            r = StepInBand(r, receiveStep, bandLow, bandHigh);
            receive = snapped(r);
            // The next row steps from the frequency written here, not from the unrounded sum.
            r = SingleOf(receive);
        }
        // This has to precede the transmit part: if this is the grid's current row, snapping a
        // transmit frequency may read this very cell.
        grid.SetTextMatrix(row, ChannelColumn::Receive, FormatFreq(Val(receive)));

        QString transmit;
        switch (values.transmit) {
        case BatchTransmit::SameAsReceive: transmit = receive; break;
        // The offset is applied to this row's receive value and is not accumulated: 145 with minus
        // 0.6 gives 144.4. A result outside the band lands on the opposite edge.
        case BatchTransmit::Offset: transmit = snapped(StepInBand(r, offset, bandLow, bandHigh)); break;
        case BatchTransmit::OwnStart:
            transmit = values.transmitStart;
            if (o > 0) {
                t = StepInBand(t, transmitStep, bandLow, bandHigh);
                transmit = snapped(t);
                t = SingleOf(transmit);
            }
            break;
        }
        grid.SetTextMatrix(row, ChannelColumn::Transmit, FormatFreq(Val(transmit)));

        // A random tone is drawn for the first row as well, so the start position then has no
        // effect. Decode draws before encode, an order that a test with a fixed sequence of draws
        // depends on.
        if (values.decodeRandom)
            d = DrawTonePosition(draw);
        else if (o > 0)
            d = StepInToneList(d, decodeStep);
        grid.SetTextMatrix(row, ChannelColumn::Decode, ToneText(language, d));

        // Copying the decode tone takes precedence over the random choice and uses no draw.
        if (values.encodeSameAsDecode)
            e = d;
        else if (values.encodeRandom)
            e = DrawTonePosition(draw);
        else if (o > 0)
            e = StepInToneList(e, encodeStep);
        grid.SetTextMatrix(row, ChannelColumn::Encode, ToneText(language, e));

        for (int option = 0; option < BatchOption::Count; ++option) {
            const QStringList entries = BatchOptionEntries(option, language);
            const int at = values.options[static_cast<size_t>(option)];
            // value() gives an empty text for a position outside the list instead of failing.
            grid.SetTextMatrix(row, BatchOptionColumn(option), entries.value(at));
        }
        grid.SetTextMatrix(row, ChannelColumn::Alias, values.name);
    }
}
