#pragma once

#include <QString>

// A single-precision number as the batch fill writes it before snapping it
// to the raster: rounded to 7 significant digits, never with an exponent,
// without trailing zeros (145.0125 gives "145.0125", 145.00625 gives
// "145.0063", 0.000001 gives "0.000001").
QString SingleText(float value);
