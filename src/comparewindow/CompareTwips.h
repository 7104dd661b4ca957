#pragma once

#include <QWidget>

#include <cmath>

// The compare windows' sizes are given in twips (1440 to the inch), taken at
// the widget's logical DPI.
inline int CompareTwips(const QWidget *widget, int twips)
{
    return static_cast<int>(std::lround(twips * widget->logicalDpiX() / 1440.0));
}
