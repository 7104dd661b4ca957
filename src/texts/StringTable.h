#pragma once

#include <QList>
#include <QString>

// The bilingual table of every text the user reads. Callers pass the English
// id (1001 ... 1514, 10000 ... 10008); the Chinese row is id + 1000.
//
// LoadText(languageIndex, id) returns the row id + 1000 * languageIndex:
// - languageIndex 0 is English, 1 is Chinese; any other value (only possible
//   through a hand-edited "Language" setting) falls back to English, so the
//   windows never come up with blank captions.
// - an id without a row gives an empty text; nothing throws or asserts.
// The lookup is made on every call, so texts fetched after a language change
// are in the new language.
QString LoadText(int languageIndex, int id);

// Every row id the table holds (English and Chinese), ascending.
QList<int> StringTableIds();

// A caption as a window title shows it, without its access key: "Save &As"
// gives "Save As", "另存为(&A)" gives "另存为".
QString CaptionWithoutAccessKey(QString caption);
