#pragma once

#include <QString>

// The bilingual table of every text the user reads. Callers pass the English
// id (1001 ... 1514, 10000 ... 10008); the Chinese row is id + 1000.
QString LoadText(int languageIndex, int id);
