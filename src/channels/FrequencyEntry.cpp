/*
 * Checks a typed frequency against the band limits first and the raster second.
 */
#include "channels/FrequencyEntry.h"

#include "model/ChannelCodec.h"
#include "model/ProgramState.h"

FrequencyEntry CheckFrequencyEntry(const ProgramState &state, const GridTexts &grid, int row, int col,
                                   const QString &typed)
{
    const double mhz = Val(typed);
    // A text at a limit skips NormalizeFreqText, so it is the limit itself.
    if (mhz > state.BandHigh)
        return {FormatFreq(state.BandHigh), true};
    if (mhz < state.BandLow)
        return {FormatFreq(state.BandLow), true};
    return {NormalizeFreqText(grid, row, col, typed), false};
}
