/*
 * Searches the channel grid for a typed frequency or name, testing one row at a time in the chosen
 * direction until ChannelMatches accepts one or the steps run out.
 */
#include "channelblocks/ChannelFind.h"

#include "channellist/CsvText.h"
#include "channels/ChannelSheet.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"

#include <algorithm>

namespace {
constexpr int kLastSearchedRow = ProgramState::ChannelMax;

bool FrequencyMatches(const QString &cell, const QString &query)
{
    return !cell.isEmpty() && (cell.startsWith(query) || FreqUnitsOf(cell) == FreqUnitsOf(query));
}
} // namespace

bool ChannelMatches(const ChannelSheet &sheet, int row, const QString &rawQuery)
{
    const QString query = rawQuery.trimmed();
    if (query.isEmpty() || !sheet.IsProgrammed(row))
        return false;
    using namespace ChannelColumn;
    // A decimal query that fits neither frequency still goes on to the name test, so "446" can
    // also find a channel with those digits in its name.
    if (CsvIsDecimal(query)
        && (FrequencyMatches(sheet.TextMatrix(row, Receive), query)
            || FrequencyMatches(sheet.TextMatrix(row, Transmit), query)))
        return true;
    return sheet.TextMatrix(row, Alias).contains(query, Qt::CaseInsensitive);
}

FoundChannel FindChannel(const ChannelSheet &sheet, const QString &query, int from, FindDirection direction)
{
    const int step = direction == FindDirection::Next ? 1 : -1;
    from = std::clamp(from, 0, kLastSearchedRow + 1);
    for (int count = 1; count <= kLastSearchedRow; ++count) {
        int row = from + step * count;
        bool wrapped = false;
        if (row > kLastSearchedRow || row < 1) {
            // Moving by a whole list length keeps the order of the rows: with 128 channels and a
            // start at row 127, the second step forward gives 129, which becomes 1.
            row += row > kLastSearchedRow ? -kLastSearchedRow : kLastSearchedRow;
            wrapped = true;
        }
        if (ChannelMatches(sheet, row, query))
            return {row, wrapped};
    }
    return {};
}
