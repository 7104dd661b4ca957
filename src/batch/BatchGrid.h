#pragma once

#include "model/GridTexts.h"

#include <QString>

// What the batch fill needs from the channel grid: it reads the receive cell
// of a row (for the raster NormalizeFreqText takes), writes cells by row and
// column, and follows the grid's current cell and language. The channel
// editor implements it over its grid; a test over a plain sheet.
class BatchGrid : public GridTexts {
public:
    // Rows 1 ... 128, columns 1 ... 12.
    virtual void SetTextMatrix(int row, int col, const QString &text) = 0;
    // The cell being edited (CurrentRow, CurrentCol): it chooses the rounding
    // rule of NormalizeFreqText.
    virtual int CurrentRow() const = 0;
    virtual int CurrentCol() const = 0;
    // The language the grid's texts are in.
    virtual int LanguageIndex() const = 0;
};
