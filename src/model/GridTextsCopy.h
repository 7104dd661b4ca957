#pragma once

#include "model/GridTexts.h"

#include <array>

// The receive and transmit texts of a grid as they were when copied: later
// edits of the grid do not reach the copy (a write filters the grid as the
// session opened).
class GridTextsCopy : public GridTexts {
public:
    GridTextsCopy() = default;
    explicit GridTextsCopy(const GridTexts &grid);

    QString ReceiveText(int row) const override;
    QString TransmitText(int row) const override;

private:
    std::array<QString, 129> receive_;  // row 0 unused
    std::array<QString, 129> transmit_; // row 0 unused
};
