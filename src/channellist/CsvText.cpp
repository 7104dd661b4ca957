/*
 * Writes and reads delimited text. Writing quotes a field only where needed and joins with commas.
 * Reading works on raw UTF-8 bytes: separators, quotes and line ends are ASCII, which never occurs
 * inside a multi-byte character, so only finished fields are decoded. CsvReader keeps its position
 * and line number between calls of next(), which returns one record a call and carries on after a
 * misplaced quote at the following line.
 */
#include "channellist/CsvText.h"

#include <algorithm>

namespace {
constexpr QChar kComma = QLatin1Char(',');
constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kLineFeed = QLatin1Char('\n');
constexpr QChar kReturn = QLatin1Char('\r');

int countLineFeeds(QByteArrayView text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}
} // namespace

QString CsvField(const QString &text)
{
    const bool needsQuotes =
        text.contains(kComma) || text.contains(kQuote) || text.contains(kLineFeed) || text.contains(kReturn);
    if (!needsQuotes)
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer ones go on: 5" becomes "5""".
    quoted.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + quoted + kQuote;
}

QString CsvRecord(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(CsvField(field));
    return quoted.join(kComma);
}

// Takes "5", "5." and ".5"; refuses an empty text, a lone point, signs, blanks, exponents and a
// decimal comma.
bool CsvIsDecimal(QStringView text)
{
    int digits = 0;
    bool point = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

char CsvHeaderSeparator(QByteArrayView utf8)
{
    // Leading blank lines are passed over, so the count is made on the first line with content.
    qsizetype at = 0;
    while (at < utf8.size() && (utf8[at] == '\n' || utf8[at] == '\r'))
        ++at;
    int commas = 0;
    int semicolons = 0;
    int tabs = 0;
    bool quoted = false;
    for (; at < utf8.size(); ++at) {
        const char c = utf8[at];
        // Separators inside quotes do not count. A doubled quote flips the state twice and so
        // changes nothing.
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\n')
            break;
        else if (c == ',')
            ++commas;
        else if (c == ';')
            ++semicolons;
        else if (c == '\t')
            ++tabs;
    }
    // Commas win any tie, and semicolons win one against tabs: 3 semicolons and 3 tabs without
    // commas give a semicolon.
    if (semicolons > commas && semicolons >= tabs)
        return ';';
    if (tabs > commas && tabs > semicolons)
        return '\t';
    return ',';
}

bool CsvReader::Record::allFieldsEmpty() const
{
    // Some fields were counted but not stored, so their content is unknown and the record cannot
    // be called empty.
    if (fieldCount > fields.size())
        return false;
    return std::all_of(fields.begin(), fields.end(),
                       [](const QString &field) { return field.trimmed().isEmpty(); });
}

void CsvReader::addField(Record &record, QByteArrayView utf8) const
{
    // Fields past MaxFields are counted but not kept, which bounds the memory while fieldCount
    // still shows the true number.
    if (record.fieldCount < MaxFields)
        record.fields.append(QString::fromUtf8(utf8));
    ++record.fieldCount;
}

// "\n", "\r\n", or the end of the text (a last "\r" included).
bool CsvReader::atLineEnd(qsizetype pos) const
{
    if (pos >= text_.size() || text_[pos] == '\n')
        return true;
    // A "\r" in the middle of a line is ordinary field content.
    return text_[pos] == '\r' && (pos + 1 == text_.size() || text_[pos + 1] == '\n');
}

void CsvReader::skipLineEnd()
{
    if (pos_ < text_.size() && text_[pos_] == '\r')
        ++pos_;
    // Only "\n" advances the line number, the same rule countLineFeeds applies inside quoted
    // fields.
    if (pos_ < text_.size() && text_[pos_] == '\n') {
        ++pos_;
        ++line_;
    }
}

void CsvReader::skipRestOfLine()
{
    // Stops at the next "\n" whether or not it lies inside quotes.
    const qsizetype end = text_.indexOf('\n', pos_);
    pos_ = end < 0 ? text_.size() : end;
    skipLineEnd();
}

bool CsvReader::next(Record &record)
{
    record = Record{};
    if (pos_ >= text_.size())
        return false;
    // Taken before parsing, so a record with quoted line breaks is reported at its first line.
    record.line = line_;
    for (;;) {
        if (pos_ < text_.size() && text_[pos_] == '"') {
            QByteArray field;
            ++pos_;
            for (;;) {
                const qsizetype quote = text_.indexOf('"', pos_);
                if (quote < 0) {
                    // The open quote swallows the rest of the text, so the following call returns
                    // false.
                    line_ += countLineFeeds(text_.sliced(pos_));
                    pos_ = text_.size();
                    addField(record, field);
                    record.error = Error::QuoteNotClosed;
                    return true;
                }
                const QByteArrayView chunk = text_.sliced(pos_, quote - pos_);
                line_ += countLineFeeds(chunk);
                field.append(chunk);
                pos_ = quote + 1;
                if (pos_ < text_.size() && text_[pos_] == '"') { // a doubled quote
                    field.append('"');
                    ++pos_;
                    continue;
                }
                break;
            }
            addField(record, field);
            // After a closing quote only a separator or a line end may follow; "a"x keeps the
            // field a and flags the record.
            if (pos_ < text_.size() && text_[pos_] != separator_ && !atLineEnd(pos_)) {
                record.error = Error::QuoteMisplaced;
                skipRestOfLine();
                return true;
            }
        } else {
            const qsizetype start = pos_;
            while (pos_ < text_.size() && text_[pos_] != separator_ && !atLineEnd(pos_)) {
                // A quote counts as opening only as a field's first character, so a blank before
                // it is already an error.
                if (text_[pos_] == '"') {
                    addField(record, text_.sliced(start, pos_ - start));
                    record.error = Error::QuoteMisplaced;
                    skipRestOfLine();
                    return true;
                }
                ++pos_;
            }
            addField(record, text_.sliced(start, pos_ - start));
        }
        if (pos_ < text_.size() && text_[pos_] == separator_) {
            ++pos_;
            // Going round again adds a field even at the line's end, so "a," gives two fields, the
            // second empty.
            continue;
        }
        skipLineEnd();
        return true;
    }
}
