/*
 * Reads and writes the model code and the language index as text in a QSettings store, tolerating
 * values edited by hand. Loading passes each text through LeadingNumber, so anything after the
 * number is ignored, and puts a small integer into ProgramState. Storing goes through
 * WriteSettingText, which leaves an unchanged entry alone, and ends with a sync. Keys are looked
 * up in the group that is open on the QSettings object, so callers pass it with no group open.
 */
#include "settings/PersistedSettings.h"

#include "model/ModelCodes.h"
#include "model/ProgramState.h"

#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

// When several spellings of a name exist, the first one in childKeys() order wins. An empty result
// means no match.
QString findKey(const QSettings &settings, const QString &name)
{
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    }
    return {};
}
} // namespace

QString LeadingNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[ \\t]*([0-9]*(?:\\.[0-9]*)?)"));
    const QString number = pattern.match(text).captured(1);
    // A lone "." matches the pattern without a single digit, so it counts as no number; "5." and
    // ".5" are kept.
    return number == QLatin1String(".") ? QString() : number;
}

int StoredNumberLow4Bits(const QString &text)
{
    const QString number = LeadingNumber(text);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? number : number.left(point);
    const QString decimals = point < 0 ? QString() : number.mid(point + 1);
    int low = 0; // the whole part modulo 16, exact for any length
    // For "163" low runs 1, then 16 % 16 = 0, then 3, which is 163 % 16.
    for (QChar digit : whole)
        low = (low * 10 + (digit.unicode() - '0')) % 16;
    if (!decimals.isEmpty()) {
        const int firstDecimal = decimals.at(0).unicode() - '0';
        bool moreThanHalf = firstDecimal > 5;
        for (qsizetype k = 1; firstDecimal == 5 && k < decimals.size(); ++k)
            moreThanHalf = moreThanHalf || decimals.at(k) != QLatin1Char('0');
        const bool exactHalf = firstDecimal == 5 && !moreThanHalf;
        // Reduction modulo 16 keeps the parity, so low still tells whether the whole part is odd:
        // "2.5" stays 2, "3.5" gives 4 and "15.5" wraps to 0.
        if (moreThanHalf || (exactHalf && low % 2 == 1))
            low = (low + 1) % 16;
    }
    return low;
}

QString ReadSettingText(const QSettings &settings, const QString &name)
{
    const QString key = findKey(settings, name);
    if (key.isEmpty())
        return {};
    const QVariant value = settings.value(key);
    // A text with commas typed into the file by hand comes back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    if (value.typeId() != QMetaType::QString)
        return {};
    return value.toString();
}

void WriteSettingText(QSettings &settings, const QString &name, const QString &text)
{
    // Stored as it stands already: the file is not written again (each
    // write replaces it and waits for the disk).
    const QStringList keys = settings.childKeys();
    const auto spellings = std::count_if(keys.begin(), keys.end(), [&](const QString &key) {
        return key.compare(name, Qt::CaseInsensitive) == 0;
    });
    // The single match must also be spelled exactly as name; a lone "Language" is still replaced
    // when "language" is written.
    if (spellings == 1 && keys.contains(name) && settings.value(name) == QVariant(text))
        return;
    // Each pass removes one spelling, until findKey finds none.
    for (QString key = findKey(settings, name); !key.isEmpty(); key = findKey(settings, name))
        settings.remove(key);
    settings.setValue(name, text);
}

int ReadModelCode(const QSettings &settings)
{
    const QString text = ReadSettingText(settings, QStringLiteral("Model"));
    if (text.isEmpty())
        return 4;
    return StoredNumberLow4Bits(text);
}

int ReadLanguageIndex(const QSettings &settings)
{
    const QString number = LeadingNumber(ReadSettingText(settings, QStringLiteral("Language")));
    if (number.isEmpty())
        return 0;
    // The whole value must round to 1, so that "17" does not pass for 1.
    return std::nearbyint(number.toDouble()) == 1.0 ? 1 : 0;
}

void LoadPersistedSettings(ProgramState &state, const QSettings &settings)
{
    state.ModelCode = ReadModelCode(settings);
    state.LanguageIndex = ReadLanguageIndex(settings);
}

void StorePersistedSettings(const ProgramState &state, QSettings &settings)
{
    // The whole image byte is stored, not state.ModelCode: a byte of 20 is written as "20" and
    // read back as 4.
    WriteSettingText(settings, QStringLiteral("Model"), QString::number(state.RadioImage[ModelByteOffset]));
    WriteSettingText(settings, QStringLiteral("language"), QString::number(state.LanguageIndex));
    settings.sync();
}
