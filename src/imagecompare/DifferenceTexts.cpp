/*
 * Turns a finished ImageDifferences into text along two paths: DifferenceLines builds the fixed
 * lines of the command line, and DifferenceRows builds translated rows, which DifferenceReport
 * then sorts under group captions. Both paths give one entry for each difference that
 * ImageDifferences::count counts, so the summary agrees with the list. Channel texts are used as
 * the comparison decoded them; a languageIndex passed here translates only the words around them,
 * so it should be the one given to CompareImages.
 */
#include "imagecompare/DifferenceTexts.h"

#include "model/ChannelCodec.h"
#include "options/OptionKeys.h"
#include "options/OptionTexts.h"
#include "options/OptionalFeatures.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

namespace {

// Pads with zeros to the given digits: Hex(0xAE97, 4) is "AE97" and Hex(5, 2) is "05". Callers add
// "0x" themselves, as toUpper would turn it into "0X".
QString Hex(int value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// The column indexes the header table unchecked, so it must be one of the grid's columns.
QString ColumnHeader(int column, int languageIndex)
{
    return LoadText(languageIndex, TextId::ChannelGridHeaders[static_cast<size_t>(column)]);
}

// The value the optional features window shows for a choice: the list's
// entry, or for the check box "On" when checked.
QString OptionValueText(int setting, int choice, int languageIndex)
{
    if (setting == OptionSetting::VoxInhibitOnReceive)
        return LoadText(languageIndex, choice == 1 ? TextId::On : TextId::Off);
    // value() gives an empty text for a choice outside the list, where at() would fail.
    return OptionEntries(setting, languageIndex).value(choice);
}

// Marks an empty text so that neither side of an arrow is blank. It also keeps a changed column
// apart from a row whose two values are both empty, which means that it has no values to show.
QString ShownText(const QString &text, int languageIndex)
{
    return text.isEmpty() ? LoadText(languageIndex, TextId::CompareEmptyText) : text;
}

} // namespace

QStringList DifferenceLines(const ImageDifferences &differences)
{
    const QString arrow = QStringLiteral(" -> ");
    QStringList lines;
    for (const ChannelDifference &channel : differences.channels) {
        const QString head = QStringLiteral("channel %1: ").arg(channel.channel);
        // The records differ but decode to the same texts, so the loop below adds nothing and this
        // line alone reports the channel.
        if (channel.columns.isEmpty())
            lines << head + QStringLiteral("stored bytes differ, the texts are the same");
        for (const ChannelTextChange &change : channel.columns)
            lines << head + ColumnHeader(change.column, 0) + QStringLiteral(": ") + ShownText(change.first, 0)
                    + arrow + ShownText(change.second, 0);
    }
    for (const OptionDifference &option : differences.options) {
        // These names take no language, which keeps the lines the same whatever language the
        // windows use.
        const QStringList names = OptionValueNames(option.setting);
        lines << QStringLiteral("option ") + OptionKey(option.setting) + QStringLiteral(": ")
                + names.value(option.first) + arrow + names.value(option.second);
    }
    for (const ByteDifference &byte : differences.bytes)
        lines << QStringLiteral("byte 0x") + Hex(byte.address, 4) + QStringLiteral(": ") + Hex(byte.first, 2)
                + arrow + Hex(byte.second, 2);
    return lines;
}

QList<DifferenceRow> DifferenceRows(const ImageDifferences &differences, int languageIndex)
{
    QList<DifferenceRow> rows;
    for (const ChannelDifference &channel : differences.channels) {
        if (channel.columns.isEmpty()) {
            // Both values stay empty, which tells DifferenceReport to print the label without an
            // arrow.
            rows.append({DifferenceGroup::Channels,
                         LoadText(languageIndex, TextId::CompareChannelBytesOnly).arg(channel.channel),
                         {},
                         {},
                         channel.channel,
                         ChannelColumn::Receive});
        }
        for (const ChannelTextChange &change : channel.columns) {
            rows.append({DifferenceGroup::Channels,
                         LoadText(languageIndex, TextId::CompareChannelColumn)
                             .arg(channel.channel)
                             .arg(ColumnHeader(change.column, languageIndex)),
                         ShownText(change.first, languageIndex), ShownText(change.second, languageIndex),
                         channel.channel, change.column});
        }
    }
    for (const OptionDifference &option : differences.options) {
        // Channel and column keep their default 0, as an option belongs to no grid cell.
        rows.append({DifferenceGroup::Options, OptionLabel(option.setting, languageIndex),
                     OptionValueText(option.setting, option.first, languageIndex),
                     OptionValueText(option.setting, option.second, languageIndex)});
    }
    for (const ByteDifference &byte : differences.bytes) {
        rows.append({DifferenceGroup::Bytes,
                     LoadText(languageIndex, TextId::CompareByte).arg(Hex(byte.address, 4)),
                     Hex(byte.first, 2), Hex(byte.second, 2)});
    }
    return rows;
}

QString DifferenceGroupCaption(DifferenceGroup group, int count, int languageIndex)
{
    // Channels is the starting choice; the tests below replace it for the other two groups.
    int id = TextId::CompareChannelsGroup;
    if (group == DifferenceGroup::Options)
        id = TextId::CompareOptionsGroup;
    else if (group == DifferenceGroup::Bytes)
        id = TextId::CompareBytesGroup;
    return LoadText(languageIndex, id).arg(count);
}

QString DifferenceSummary(const ImageDifferences &differences, int languageIndex)
{
    const int count = differences.count();
    if (count == 0)
        return LoadText(languageIndex, TextId::CompareSame);
    // One difference has a text of its own without a number to fill in; 0 has been handled above,
    // so the last text gets 2 or more.
    if (count == 1)
        return LoadText(languageIndex, TextId::CompareOneDifference);
    return LoadText(languageIndex, TextId::CompareDifferences).arg(count);
}

QString CompareSideLine(int captionId, const QString &name, int languageIndex)
{
    if (name.isEmpty())
        return LoadText(languageIndex, captionId);
    // The two-argument arg fills both markers in a single pass, so a name such as "a%2.dat" comes
    // out unchanged. Two chained calls could take its %2 for a marker.
    return LoadText(languageIndex, TextId::CompareSideLine).arg(LoadText(languageIndex, captionId), name);
}

QStringList ComparisonHeadLines(const Comparison &comparison, int languageIndex)
{
    return {CompareSideLine(comparison.first.captionId, comparison.first.name, languageIndex),
            CompareSideLine(comparison.second.captionId, comparison.second.name, languageIndex)};
}

// Builds the rows once and goes through them once per group. A group without rows still gets its
// caption, with the count 0.
QString DifferenceReport(const QStringList &headLines, const ImageDifferences &differences, int languageIndex)
{
    QString text;
    for (const QString &line : headLines)
        text += line + QLatin1Char('\n');
    text += DifferenceSummary(differences, languageIndex) + QLatin1Char('\n');
    const QList<DifferenceRow> rows = DifferenceRows(differences, languageIndex);
    for (int g = 0; g < DifferenceGroupCount; ++g) {
        // The cast needs the enum values to run from 0 to DifferenceGroupCount - 1, and their
        // order is the order of the groups in the report.
        const auto group = static_cast<DifferenceGroup>(g);
        QString lines;
        int count = 0;
        for (const DifferenceRow &row : rows) {
            if (row.group != group)
                continue;
            ++count;
            // One filled side is enough to print the arrow, so an option whose other choice has no
            // entry still shows the value it has.
            const bool values = !row.first.isEmpty() || !row.second.isEmpty();
            lines += QStringLiteral("  ")
                + (values ? LoadText(languageIndex, TextId::CompareSideLine)
                                .arg(row.what, row.first + QStringLiteral(" -> ") + row.second)
                          : row.what)
                + QLatin1Char('\n');
        }
        // The caption stands above its rows but holds their count, so the rows are collected first
        // and added after it.
        text += QLatin1Char('\n') + DifferenceGroupCaption(group, count, languageIndex) + QLatin1Char('\n')
            + lines;
    }
    return text;
}
