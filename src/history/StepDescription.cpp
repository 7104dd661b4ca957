/*
 * Loads a step's text when it is shown and fills %1 only where present, since QString::arg warns
 * without a marker.
 */
#include "history/StepDescription.h"

#include "texts/StringTable.h"

QString StepDescription::Text(int languageIndex) const
{
    const QString text = LoadText(languageIndex, textId);
    return text.contains(QLatin1String("%1")) ? text.arg(argument) : text;
}
