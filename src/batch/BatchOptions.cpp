/*
 * Describes the batch edit's option lists in one table and answers questions about them by option
 * index. The rows of the table must stand in the order of the BatchOption values, since the index
 * is the only link between them. Entries are stored as string ids and become texts in the asked
 * language on each call.
 */
#include "batch/BatchOptions.h"

#include "model/ChannelCodec.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <array>

namespace {
using namespace TextId;

// The control numbers are stored because they skip 4 and 5 and so differ from the option index.
struct OptionList {
    int control;
    int column;
    int labelId;
    int defaultEntry;
    std::array<int, 3> entryIds; // 0 ends a list of two
};

// Beat shift 1 and 2 are the label's text followed by the digit.
constexpr std::array<OptionList, BatchOption::Count> kLists = {{
    {0, ChannelColumn::Bandwidth, HeaderBandwidth, 0, {Wide, Narrow, 0}},
    {1, ChannelColumn::ScanAdd, HeaderScanAdd, 0, {Yes, No, 0}},
    {2, ChannelColumn::Power, HeaderPower, 0, {High, Low, 0}},
    {3, ChannelColumn::BusyLockout, HeaderBusyLockout, 1, {On, Off, 0}},
    {6, ChannelColumn::BeatShift, HeaderBeatShift, 0, {Off, BeatShift, BeatShift}},
    {7, ChannelColumn::Vox, HeaderVox, 1, {On, Off, 0}},
    {8, ChannelColumn::OptionSignalling, HeaderOption, 0, {Off, Compand, Scramble}},
}};

// at() throws for an index outside the table, a negative one included.
const OptionList &listOf(int option) { return kLists.at(static_cast<size_t>(option)); }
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
        // Entry 0 is "Off", so the position itself is the digit to append.
        if (option == BatchOption::BeatShift && i > 0)
            text += QString::number(i);
        entries.append(text);
    }
    return entries;
}
