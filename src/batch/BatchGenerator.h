#pragma once

#include <functional>

class BatchGrid;
struct BatchValues;

// A uniformly distributed number in [0, 1).
using UniformDraw = std::function<double()>;

// The program's source for random tones: one generator for the whole run,
// seeded by the system once and never again.
double DrawToneFraction();

// Fills grid rows values.firstChannel ... values.lastChannel, in that order:
// receive and transmit frequencies that start at the given texts and step
// channel by channel in single precision (a value beyond bandHigh restarts at
// exactly bandLow and one below bandLow at exactly bandHigh), each computed
// frequency put through NormalizeFreqText for the grid's current cell as it
// stands at that moment (with the transmit column current, the raster comes
// from the receive cell of the current row, which the fill may just have
// rewritten); decode and encode tones that start at their positions and step
// through the tone list wrapping at 0 and 264, or are drawn with one draw per
// random tone; the options and the name copied into every row. Texts are
// written in the grid's language. An empty or inverted range (first 0, first
// above last, last beyond the grid) writes nothing.
void ApplyBatch(const BatchValues &values, int bandLow, int bandHigh, BatchGrid &grid,
                const UniformDraw &draw = DrawToneFraction);
