/*
 * Rearranges whole channels by working on copies of their texts. Inserting, deleting with move-up,
 * moving and sorting first read the affected rows into vectors, change the order there, and hand
 * the result to WriteRows. Because the reading is finished before the first write, no row is
 * overwritten while its old texts are still needed. WriteRows is the single place that touches the
 * sheet, and it builds the list of changed rows that each operation returns.
 */
#include "channelblocks/ChannelBlocks.h"

#include "channels/ChannelSheet.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "model/ToneList.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kLastChannel = ProgramState::ChannelMax;

std::vector<ChannelTexts> AllRows(const ChannelSheet &sheet)
{
    std::vector<ChannelTexts> rows;
    rows.reserve(kLastChannel);
    for (int row = 1; row <= kLastChannel; ++row)
        rows.push_back(sheet.RowTexts(row));
    return rows;
}

// Writes texts[i] into row rows[i]; returns the rows that changed.
QList<int> WriteRows(ChannelSheet &sheet, const QList<int> &rows, const std::vector<ChannelTexts> &texts)
{
    // The rows must be ascending for the returned list to be ascending, and texts must hold at
    // least one entry per row. A row that already has the wanted texts is neither written nor
    // reported, so an operation without effect returns an empty list.
    QList<int> changed;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int row = rows.at(i);
        const ChannelTexts &wanted = texts[static_cast<size_t>(i)];
        if (sheet.RowTexts(row) == wanted)
            continue;
        sheet.SetRowTexts(row, wanted);
        changed.append(row);
    }
    return changed;
}

QList<int> EveryRow()
{
    QList<int> rows;
    for (int row = 1; row <= kLastChannel; ++row)
        rows.append(row);
    return rows;
}

// A channel counts as programmed by its receive frequency alone; texts in its other columns make
// no difference.
bool IsProgrammed(const ChannelTexts &texts) { return !texts[ChannelColumn::Receive].isEmpty(); }
} // namespace

QList<int> ChannelRows(QList<int> rows)
{
    rows.removeIf([](int row) { return row < 1 || row > kLastChannel; });
    // std::unique drops only neighbouring duplicates, so the sort has to come first: 7, 3, 7
    // becomes 3, 7, 7 and then 3, 7.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QString ChannelRangeText(const QList<int> &rows)
{
    const QList<int> sorted = ChannelRows(rows);
    QStringList parts;
    for (qsizetype i = 0; i < sorted.size();) {
        // Extends the run while the next row follows directly. For 1, 2, 3, 4, 9 the first run
        // ends at index 3 and gives "1–4", then i becomes 4 and the single row gives "9".
        qsizetype end = i;
        while (end + 1 < sorted.size() && sorted.at(end + 1) == sorted.at(end) + 1)
            ++end;
        parts.append(end == i ? QString::number(sorted.at(i))
                              : QStringLiteral("%1–%2").arg(sorted.at(i)).arg(sorted.at(end)));
        i = end + 1;
    }
    return parts.join(QStringLiteral(", "));
}

QList<int> InsertEmptyChannel(ChannelSheet &sheet, int at)
{
    if (at < 1 || at > kLastChannel)
        return {};
    std::vector<ChannelTexts> rows = AllRows(sheet);
    rows.insert(rows.begin() + (at - 1), ChannelTexts{});
    // Brings the vector back to one entry per channel; the entry dropped is the former last
    // channel, even when at is that channel itself.
    rows.pop_back();
    return WriteRows(sheet, EveryRow(), rows);
}

QList<int> DeleteChannels(ChannelSheet &sheet, const QList<int> &rows, DeleteMode mode)
{
    const QList<int> deleted = ChannelRows(rows);
    if (mode == DeleteMode::LeaveEmpty)
        return WriteRows(sheet, deleted, std::vector<ChannelTexts>(static_cast<size_t>(deleted.size())));
    std::vector<ChannelTexts> kept;
    for (int row = 1; row <= kLastChannel; ++row) {
        if (!deleted.contains(row))
            kept.push_back(sheet.RowTexts(row));
    }
    // Refills the end with empty channels: deleting rows 2 and 3 keeps 126 entries, and the resize
    // adds two empty ones.
    kept.resize(kLastChannel);
    return WriteRows(sheet, EveryRow(), kept);
}

QList<int> MoveChannels(ChannelSheet &sheet, const QList<int> &rows, int before, QList<int> *moved)
{
    const QList<int> moving = ChannelRows(rows);
    before = std::clamp(before, 1, kLastChannel + 1);
    std::vector<ChannelTexts> staying;
    std::vector<ChannelTexts> travelling;
    // Counts the staying channels above the target, which is the index in staying where the block
    // goes. Moving rows 3 and 4 before row 7 counts rows 1, 2, 5 and 6, so insertAt is 4 and the
    // channels land in rows 5 and 6.
    size_t insertAt = 0;
    for (int row = 1; row <= kLastChannel; ++row) {
        if (moving.contains(row)) {
            travelling.push_back(sheet.RowTexts(row));
        } else {
            staying.push_back(sheet.RowTexts(row));
            if (row < before)
                ++insertAt;
        }
    }
    if (moved) {
        moved->clear();
        for (size_t i = 0; i < travelling.size(); ++i)
            moved->append(static_cast<int>(insertAt + i) + 1);
    }
    staying.insert(staying.begin() + static_cast<std::ptrdiff_t>(insertAt), travelling.begin(),
                   travelling.end());
    return WriteRows(sheet, EveryRow(), staying);
}

QList<int> SortChannels(ChannelSheet &sheet, QList<int> rows, SortKey key, int languageIndex)
{
    // Emptiness is tested before the filtering, so a list holding only rows out of range sorts
    // nothing instead of everything.
    rows = rows.isEmpty() ? EveryRow() : ChannelRows(rows);
    std::vector<ChannelTexts> texts;
    for (int row : std::as_const(rows))
        texts.push_back(sheet.RowTexts(row));

    using namespace ChannelColumn;
    auto tone = [languageIndex](const QString &text) { return ToneIndexOfText(languageIndex, text); };
    auto less = [&](const ChannelTexts &a, const ChannelTexts &b) {
        if (IsProgrammed(a) != IsProgrammed(b))
            return IsProgrammed(a);
        // Two empty channels compare as equal, which keeps the ordering consistent and spares the
        // key comparisons from empty frequencies.
        if (!IsProgrammed(a))
            return false;
        switch (key) {
        case SortKey::ReceiveFrequency:
            return std::pair(FreqUnitsOf(a[Receive]), FreqUnitsOf(a[Transmit]))
                < std::pair(FreqUnitsOf(b[Receive]), FreqUnitsOf(b[Transmit]));
        case SortKey::Name:
            if (a[Alias].isEmpty() != b[Alias].isEmpty())
                return !a[Alias].isEmpty();
            return a[Alias] < b[Alias];
        case SortKey::Tone:
            return std::pair(tone(a[Decode]), tone(a[Encode])) < std::pair(tone(b[Decode]), tone(b[Encode]));
        }
        return false;
    };
    // Stability keeps ties, empty channels included, in their present order. The sorted texts go
    // back into the same rows in ascending order.
    std::stable_sort(texts.begin(), texts.end(), less);
    return WriteRows(sheet, rows, texts);
}
