#pragma once

#include <QString>
#include <QVariant>

class QSettings;
class ProgramState;

// The two values the program remembers between runs: "Model" and
// "Language", stored as text at the top level of the settings store. Names
// are matched without regard to case ("language" and "Language" are one
// value), as they always have been.

// The leading number of a stored text: leading blanks skipped, then digits
// with an optional "." and decimals; empty when the text has no number.
QString LeadingNumber(const QString &text);

// The numeric value of a stored text, rounded to a whole number, as the
// program has always read it: leading blanks are skipped, then the leading
// digits with an optional "." and decimals are taken; a text without leading
// digits counts as 0. Rounding goes to the nearest whole number, halves to
// the even one. Only the low four bits of the result are kept: both callers
// need no more, and this way a text of any length gives an exact answer.
int StoredNumberLow4Bits(const QString &text);

// The text of a top-level value whose name matches `name` in any case (a
// text with commas, which the store reads as a list, joined again); an empty
// text when there is none or it is not a text.
QString ReadSettingText(const QSettings &settings, const QString &name);

// Stores `text` under `name`, first removing any top-level value whose name
// differs from it only in case, so the store never holds two of them.
void WriteSettingText(QSettings &settings, const QString &name, const QString &text);

// "Model": the value AND 0x0F; 4 when missing or empty.
int ReadModelCode(const QSettings &settings);

// "Language": 1 (Chinese) when the text's value is 1; anything else,
// including a missing or empty value, is 0 (English).
int ReadLanguageIndex(const QSettings &settings);

// Start-up: ModelCode and LanguageIndex from the store.
void LoadPersistedSettings(ProgramState &state, const QSettings &settings);

// Exit: "Model" gets the decimal text of the image's model byte (radio
// address 0xA3D2), "language" the decimal text of LanguageIndex.
void StorePersistedSettings(const ProgramState &state, QSettings &settings);
