/*
 * Writes and reads tab-separated records, with quoting for fields that hold a separator, a quote
 * or a line end. TabRecord makes one line, and ReadTabText walks a whole text once, character by
 * character, undoing that quoting.
 */
#include "channelblocks/TabText.h"

namespace {
constexpr QChar kTab = QLatin1Char('\t');
constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kLineFeed = QLatin1Char('\n');
constexpr QChar kReturn = QLatin1Char('\r');
} // namespace

QString TabRecord(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields) {
        // A field a"b becomes "a""b". A lone carriage return is quoted as well, though ReadTabText
        // would not end a line at it.
        if (field.contains(kTab) || field.contains(kQuote) || field.contains(kLineFeed)
            || field.contains(kReturn))
            quoted.append(kQuote + QString(field).replace(kQuote, QStringLiteral("\"\"")) + kQuote);
        else
            quoted.append(field);
    }
    return quoted.join(kTab);
}

QList<TabLine> ReadTabText(const QString &text)
{
    QList<TabLine> records;
    const qsizetype size = text.size();
    qsizetype pos = 0;
    int line = 1;
    while (pos < size) {
        TabLine record;
        // Taken before the fields are read, because line ends inside quoted fields move the
        // counter on.
        record.line = line;
        QString field;
        bool atFieldStart = true;
        for (;;) {
            // The end of the text closes the last field even when it is empty, so "a" followed by
            // a tab gives two fields.
            if (pos >= size) {
                record.fields.append(field);
                break;
            }
            const QChar c = text.at(pos);
            if (atFieldStart && c == kQuote) {
                // A quoted field: up to the quote that is not doubled.
                ++pos;
                for (; pos < size; ++pos) {
                    const QChar q = text.at(pos);
                    if (q == kQuote) {
                        if (pos + 1 < size && text.at(pos + 1) == kQuote) {
                            field.append(kQuote);
                            ++pos;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    if (q == kLineFeed)
                        ++line;
                    field.append(q);
                }
                // With the flag cleared, characters between the closing quote and the next tab are
                // added to the same field: "ab"cd reads as abcd.
                atFieldStart = false;
                continue;
            }
            atFieldStart = false;
            if (c == kTab) {
                record.fields.append(field);
                field.clear();
                atFieldStart = true;
                ++pos;
                continue;
            }
            // A carriage return without a line feed after it is ordinary text and stays in the
            // field.
            if (c == kLineFeed || (c == kReturn && pos + 1 < size && text.at(pos + 1) == kLineFeed)) {
                pos += c == kReturn ? 2 : 1;
                ++line;
                record.fields.append(field);
                break;
            }
            field.append(c);
            ++pos;
        }
        records.append(record);
    }
    return records;
}
