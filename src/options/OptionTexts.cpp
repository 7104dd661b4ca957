#include "options/OptionTexts.h"

#include "options/OptionalFeatures.h"
#include "shell/StringTable.h"

namespace {
using namespace OptionSetting;

constexpr int kOn = 1149;
constexpr int kOff = 1150;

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
    case SquelchLevel: return text(1161);
    case BatterySave: return text(1164);
    case TimeOutTimer: return text(1386);
    case ScanMode: return text(1195) + text(1178);
    case KeyBeep: return text(1165);
    case RogerTone: return text(1389);
    case AutoPowerOff: return text(1390);
    case WorkMode: return text(1178);
    case VoxGain: return text(1173);
    case VoxDelay: return text(1174);
    case ChannelDisplay: return text(1391);
    case VoxInhibitOnReceive: return text(1177);
    default: return {};
    }
}

QStringList OptionEntries(int setting, int languageIndex)
{
    auto text = [languageIndex](int id) { return LoadText(languageIndex, id); };
    switch (setting) {
    case SquelchLevel: return Numbers(0, 9);
    case BatterySave:
    case KeyBeep: return {text(kOff), text(kOn)};
    case TimeOutTimer: return QStringList{text(kOff)} + Numbers(1, 7, text(1388));
    case ScanMode: return {text(1393), text(1392)};
    case RogerTone: return {text(kOn), text(kOff)};
    case AutoPowerOff: return QStringList{text(kOff)} + Numbers(1, 15, text(1394));
    case WorkMode: return {text(1395), text(1396), text(1397)};
    case VoxGain: return Numbers(1, 8);
    case VoxDelay: return Numbers(1, 4, text(1387));
    case ChannelDisplay: return {text(1398), text(1370)};
    default: return {};
    }
}

bool OptionEntriesFollowLanguage(int setting)
{
    return setting != SquelchLevel && setting != VoxGain && setting != VoxInhibitOnReceive
        && setting >= 0 && setting < Count;
}

QString OptionsWindowCaption(int languageIndex) { return LoadText(languageIndex, 1371); }
QString OptionsVoxFrameCaption(int languageIndex) { return LoadText(languageIndex, 1171); }
QString OptionsOkCaption(int languageIndex) { return LoadText(languageIndex, 1156); }
QString OptionsCancelCaption(int languageIndex) { return LoadText(languageIndex, 1157); }
