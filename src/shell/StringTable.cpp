#include "shell/StringTable.h"

// Placeholder until the table is filled in: shows the id so gaps are visible.
QString LoadText(int languageIndex, int id)
{
    return QStringLiteral("#%1").arg(id + 1000 * languageIndex);
}
