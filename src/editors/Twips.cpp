/*
 * Scales twips by the widget's horizontal DPI, rounding to the nearest pixel: 120 twips at 96 DPI
 * give 8.
 */
#include "editors/Twips.h"

#include <QWidget>

#include <cmath>

int TwipsToPixels(const QWidget *widget, int twips)
{
    return static_cast<int>(std::lround(twips * widget->logicalDpiX() / 1440.0));
}
