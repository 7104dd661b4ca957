#pragma once

#include <QString>

class GridTexts;
class ProgramState;

// A frequency typed into grid cell (row, col), a receive or transmit field,
// made valid: above BandHigh it becomes BandHigh, below BandLow it becomes
// BandLow (both with the "Frequency is out of range." warning due), otherwise
// it is snapped onto the raster by NormalizeFreqText for that cell. A value
// equal to a limit is accepted; text that is not a number counts as 0.
struct FrequencyEntry {
    QString text;
    bool outOfRange = false;
};

FrequencyEntry CheckFrequencyEntry(const ProgramState &state, const GridTexts &grid, int row, int col,
                                   const QString &typed);
