/*
 * Builds the window's labels and list entries from a setting number and a language index, taking
 * words from LoadText and counted entries from Numbers. No text is kept here between calls, so
 * after a change of language the window has to ask again. The position of an entry in its list is
 * the choice index that OptionIndexes holds, so the order and length of the lists have to agree
 * with the entry counts and bit fields in OptionalFeatures.cpp.
 */
#include "options/OptionTexts.h"

#include "options/OptionalFeatures.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

namespace {
using namespace OptionSetting;

// Both ends are included: Numbers(1, 4, "s") gives "1s" to "4s". A last below first gives an empty
// list.
QStringList Numbers(int first, int last, const QString &unit = {})
{
    QStringList entries;
    for (int n = first; n <= last; ++n)
        entries << QString::number(n) + unit;
    return entries;
}
} // namespace

QString OptionLabel(int setting, int languageIndex)
{
    auto text = [languageIndex](int id) { return LoadText(languageIndex, id); };
    switch (setting) {
    case SquelchLevel: return text(TextId::SquelchLevel);
    case BatterySave: return text(TextId::BatterySave);
    case TimeOutTimer: return text(TextId::TimeOutTimer);
    case ScanMode: return text(TextId::Scan) + text(TextId::Mode);
    case KeyBeep: return text(TextId::KeyBeep);
    case RogerTone: return text(TextId::RogerTone);
    case AutoPowerOff: return text(TextId::AutoPowerOff);
    case WorkMode: return text(TextId::Mode);
    case VoxGain: return text(TextId::VoxGainLevel);
    case VoxDelay: return text(TextId::VoxDelayTime);
    case ChannelDisplay: return text(TextId::ChannelDisplay);
    case VoxInhibitOnReceive: return text(TextId::VoxInhibitOnReceive);
    default: return {};
    }
}

QStringList OptionEntries(int setting, int languageIndex)
{
    auto text = [languageIndex](int id) { return LoadText(languageIndex, id); };
    const QString on = text(TextId::On);
    const QString off = text(TextId::Off);
    switch (setting) {
    case SquelchLevel: return Numbers(0, 9);
    case BatterySave:
    case KeyBeep: return {off, on};
    // Off takes index 0, so index n stands for n minutes and the list has 8 entries.
    case TimeOutTimer: return QStringList{off} + Numbers(1, 7, text(TextId::MinutesUnit));
    case ScanMode: return {text(TextId::CarrierOperation), text(TextId::TimeOperation)};
    // On comes first, unlike in the battery and beep lists, because a clear bit means the tone is
    // on.
    case RogerTone: return {on, off};
    case AutoPowerOff: return QStringList{off} + Numbers(1, 15, text(TextId::HoursUnit));
    case WorkMode: return {text(TextId::VfoMode), text(TextId::FrequencyMode), text(TextId::ChannelMode)};
    case VoxGain: return Numbers(1, 8);
    case VoxDelay: return Numbers(1, 4, text(TextId::SecondsUnit));
    case ChannelDisplay: return {text(TextId::ShowAlias), text(TextId::ShowFrequency)};
    // VoxInhibitOnReceive ends up here too, as a check box has no list.
    default: return {};
    }
}

bool OptionEntriesFollowLanguage(int setting)
{
    return setting != SquelchLevel && setting != VoxGain && setting != VoxInhibitOnReceive && setting >= 0
        && setting < Count;
}

QString OptionsWindowCaption(int languageIndex)
{
    return LoadText(languageIndex, TextId::OptionalFeaturesName);
}
QString OptionsVoxFrameCaption(int languageIndex) { return LoadText(languageIndex, TextId::VoxFrame); }
QString OptionsOkCaption(int languageIndex) { return LoadText(languageIndex, TextId::Ok); }
QString OptionsCancelCaption(int languageIndex) { return LoadText(languageIndex, TextId::Cancel); }
