/*
 * Writes a float as a plain decimal text, falling back to fixed notation where the seven-digit
 * form has an exponent.
 */
#include "batch/SingleText.h"

#include <cmath>

QString SingleText(float value)
{
    if (!std::isfinite(value) || value == 0.0f)
        return QStringLiteral("0");
    const QString general = QString::number(static_cast<double>(value), 'g', 7);
    if (!general.contains(QLatin1Char('e')))
        return general;
    // Very small or very large: write every digit out.
    const double rounded = general.toDouble();
    // 0.000025 has exponent -5 and gets 11 decimals, enough for seven significant digits; the loop
    // below cuts the zeros.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    QString fixed = QString::number(rounded, 'f', exponent < 6 ? 6 - exponent : 0);
    if (fixed.contains(QLatin1Char('.'))) {
        while (fixed.endsWith(QLatin1Char('0')))
            fixed.chop(1);
        if (fixed.endsWith(QLatin1Char('.')))
            fixed.chop(1);
    }
    return fixed;
}
