/*
 * Gives each radio option a key and a list of value words, and converts between KEY=VALUE text and
 * option indexes. A word's position in its list is the index stored for the setting, so the order
 * of words matters as much as their spelling. Formatting, parsing and the help text all draw on
 * the same keys and lists, so a change to either reaches all three.
 */
#include "options/OptionKeys.h"

#include <array>

namespace {
using namespace OptionSetting;

// Indexed by setting number, so the order here must match the OptionSetting constants.
constexpr std::array<const char *, Count> kKeys = {
    "squelch",   "battery-save", "tot",       "scan-mode",       "beep",           "roger", "apo",
    "work-mode", "vox-gain",     "vox-delay", "channel-display", "vox-inhibit-rx",
};

QStringList NumberKeys(int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << QString::number(n);
    return names;
}

// Puts "off" at index 0, so each number n sits at index n.
QStringList OffThenNumbers(int last) { return QStringList{QStringLiteral("off")} + NumberKeys(1, last); }
} // namespace

QString OptionKey(int setting)
{
    return setting >= 0 && setting < Count ? QString::fromLatin1(kKeys[static_cast<size_t>(setting)])
                                           : QString();
}

QStringList OptionKeysAtOffset(int offset)
{
    const int settingsRow = MemoryImage::SettingsRow * MemoryImage::Cols;
    if (offset < settingsRow || offset >= settingsRow + MemoryImage::Cols)
        return {};
    // The column of the squelch copy is mapped to the squelch field's own column, so both bytes
    // report the same key.
    const int col = offset - settingsRow == OptionsSquelchCopyCol ? OptionFieldOf(SquelchLevel).col
                                                                  : offset - settingsRow;
    QStringList keys;
    // Goes through all settings without stopping at a match, because several may share one byte; a
    // column without a setting gives an empty list.
    for (int setting = 0; setting < Count; ++setting)
        if (OptionFieldOf(setting).col == col)
            keys << OptionKey(setting);
    return keys;
}

QStringList OptionValueNames(int setting)
{
    const QString on = QStringLiteral("on");
    const QString off = QStringLiteral("off");
    switch (setting) {
    case SquelchLevel: return NumberKeys(0, 9);
    case BatterySave:
    case KeyBeep:
    case VoxInhibitOnReceive: return {off, on};
    case TimeOutTimer: return OffThenNumbers(7);
    case ScanMode: return {QStringLiteral("carrier"), QStringLiteral("time")};
    // Reversed against the other switches: index 0 means on here.
    case RogerTone: return {on, off};
    case AutoPowerOff: return OffThenNumbers(15);
    case WorkMode: return {QStringLiteral("vfo"), QStringLiteral("frequency"), QStringLiteral("channel")};
    // Lists starting at 1 are shifted by one against their index: "vox-gain=3" stores 2.
    case VoxGain: return NumberKeys(1, 8);
    case VoxDelay: return NumberKeys(1, 4);
    case ChannelDisplay: return {QStringLiteral("alias"), QStringLiteral("frequency")};
    default: return {};
    }
}

QStringList FormatOptionAssignments(const OptionIndexes &indexes)
{
    QStringList lines;
    // An index outside a setting's list gives an empty value, as in "tot=", because value()
    // returns a default string.
    for (int setting = 0; setting < Count; ++setting)
        lines << OptionKey(setting) + QLatin1Char('=')
                + OptionValueNames(setting).value(indexes[static_cast<size_t>(setting)]);
    return lines;
}

bool ApplyOptionAssignment(const QString &word, OptionIndexes &indexes, int *setting, QString *error)
{
    const qsizetype equals = word.indexOf(QLatin1Char('='));
    if (equals < 0) {
        *error = QStringLiteral("\"%1\" is not KEY=VALUE").arg(word);
        return false;
    }
    const QString key = word.left(equals);
    // Splits at the first equals sign, and spaces are not trimmed, so "tot = 3" fails as an
    // unknown key.
    const QString value = word.mid(equals + 1);
    QStringList keys;
    for (int s = 0; s < Count; ++s) {
        keys << OptionKey(s);
        if (key.compare(OptionKey(s), Qt::CaseInsensitive) != 0)
            continue;
        const QStringList names = OptionValueNames(s);
        for (int index = 0; index < names.size(); ++index) {
            if (value.compare(names[index], Qt::CaseInsensitive) == 0) {
                // The only place where indexes and *setting are written; a rejected word leaves
                // both as they were.
                indexes[static_cast<size_t>(s)] = index;
                *setting = s;
                return true;
            }
        }
        *error = QStringLiteral("unknown value \"%1\" for %2; accepted: %3")
                     .arg(value, OptionKey(s), names.join(QLatin1Char('|')));
        return false;
    }
    *error = QStringLiteral("unknown key \"%1\"; accepted: %2").arg(key, keys.join(QStringLiteral(", ")));
    return false;
}

QString OptionAssignmentsHelp()
{
    QString text;
    for (int setting = 0; setting < Count; ++setting)
        text += QStringLiteral("  %1=%2\n")
                    .arg(OptionKey(setting), OptionValueNames(setting).join(QLatin1Char('|')));
    return text;
}
