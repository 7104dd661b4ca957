#pragma once

#include <QString>
#include <QStringList>
#include <QByteArrayView>
#include <QStringView>

// Comma-separated text as the common radio programmers write it: fields
// separated by commas, records ended by "\n" (a "\r\n" is read as well); a
// field holding a comma, a quote or a line end is enclosed in quotes, each
// quote inside it doubled. Spreadsheets set to some languages separate the
// fields by semicolons or tabs instead; the reader takes any one of them.

// The field as it goes into a record: quoted only when it must be.
QString CsvField(const QString &text);

// The fields joined into one record, without the line end.
QString CsvRecord(const QStringList &fields);

// A plain decimal number as channel lists write them: digits with at most
// one decimal point ("145.5", "145.500000", ".5", "7."), no sign, no spaces.
bool CsvIsDecimal(QStringView text);

// The separator of a list: whichever of ',', ';' and '\t' its first line
// that is not empty holds most of outside quotes; ',' when it holds none (or
// on a tie with it).
char CsvHeaderSeparator(QByteArrayView utf8);

// Reads records one by one from UTF-8 text, counting lines so that every
// record knows the line it starts on. Only the records asked for are read, so
// the work is bounded by them rather than by the size of the text. A malformed record is returned with its error and the
// reader carries on at the next line; a quote that is never closed takes the
// rest of the text.
class CsvReader {
public:
    enum class Error {
        None,
        QuoteNotClosed, // a quoted field runs to the end of the text
        QuoteMisplaced, // a quote inside an unquoted field, or text after a closing quote
    };

    struct Record {
        QStringList fields; // the first MaxFields fields
        int fieldCount = 0; // every field of the record, also those not kept
        int line = 0;       // the line the record starts on, 1 for the first
        Error error = Error::None;

        // An empty line.
        bool isBlank() const { return fieldCount == 1 && fields.constFirst().isEmpty(); }
        // No field holds anything but spaces (an empty line, or a line of
        // separators as a spreadsheet writes an empty row). A record with
        // more fields than were kept does not count.
        bool allFieldsEmpty() const;
    };

    // No channel list comes near this many columns; fields beyond it are
    // counted but not kept, so a line of commas costs no memory.
    static constexpr int MaxFields = 256;

    explicit CsvReader(QByteArrayView utf8, char separator = ',') : text_(utf8), separator_(separator) { }

    // The next record; false at the end of the text.
    bool next(Record &record);

private:
    void addField(Record &record, QByteArrayView utf8) const;
    bool atLineEnd(qsizetype pos) const;
    void skipLineEnd();
    void skipRestOfLine();

    QByteArrayView text_;
    char separator_ = ',';
    qsizetype pos_ = 0;
    int line_ = 1;
};
