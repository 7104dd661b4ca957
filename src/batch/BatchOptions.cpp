#include "batch/BatchOptions.h"

#include "model/ChannelCodec.h"
#include "texts/StringTable.h"

#include <array>

namespace {
struct OptionList {
    int control;
    int column;
    int labelId;
    int defaultEntry;
    std::array<int, 3> entryIds; // 0 ends a list of two
};

constexpr int IdBeatShift = 1131;

// Beat shift 1 and 2 are the label's text followed by the digit.
constexpr std::array<OptionList, BatchOption::Count> kLists = {{
    {0, ChannelColumn::Bandwidth, 1128, 0, {1145, 1146, 0}},           // Wide, Narrow
    {1, ChannelColumn::ScanAdd, 1132, 0, {1151, 1152, 0}},             // Yes, No
    {2, ChannelColumn::Power, 1127, 0, {1147, 1148, 0}},               // High, Low
    {3, ChannelColumn::BusyLockout, 1129, 1, {1149, 1150, 0}},         // On, Off
    {6, ChannelColumn::BeatShift, IdBeatShift, 0, {1150, IdBeatShift, IdBeatShift}},
    {7, ChannelColumn::Vox, 1382, 1, {1149, 1150, 0}},                 // On, Off
    {8, ChannelColumn::OptionSignalling, 1383, 0, {1150, 1384, 1385}}, // Off, Compand, Scramble
}};

const OptionList &listOf(int option)
{
    return kLists.at(static_cast<size_t>(option));
}
} // namespace

int BatchOptionControl(int option) { return listOf(option).control; }
int BatchOptionColumn(int option) { return listOf(option).column; }
int BatchOptionLabelId(int option) { return listOf(option).labelId; }
int BatchOptionDefault(int option) { return listOf(option).defaultEntry; }

QStringList BatchOptionEntries(int option, int languageIndex)
{
    const OptionList &list = listOf(option);
    QStringList entries;
    for (size_t i = 0; i < list.entryIds.size() && list.entryIds[i] != 0; ++i) {
        QString text = LoadText(languageIndex, list.entryIds[i]);
        if (option == BatchOption::BeatShift && i > 0)
            text += QString::number(i);
        entries.append(text);
    }
    return entries;
}
