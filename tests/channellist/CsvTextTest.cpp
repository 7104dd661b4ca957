/*
 * Checks CSV writing and reading, against fixed texts and against each other. CsvField quotes a
 * single text, CsvRecord joins fields without adding a line end, and CsvReader hands out one
 * record per next() until that returns false. A malformed record is returned like a good one with
 * its error set, which is how reading can go on behind it.
 */
#include "channellist/CsvText.h"

#include <gtest/gtest.h>

#include <QList>

namespace {
using Error = CsvReader::Error;

QList<CsvReader::Record> readAll(const QString &text)
{
    // The bytes stay in a named variable so that they outlive the reader working on them.
    const QByteArray utf8 = text.toUtf8();
    CsvReader reader(utf8);
    QList<CsvReader::Record> records;
    CsvReader::Record record;
    while (reader.next(record))
        records.append(record);
    return records;
}
} // namespace

TEST(CsvText, FieldsAreQuotedOnlyWhereCsvNeedsIt)
{
    struct Case {
        const char *text;
        const char *field;
    };
    // A quote inside a field is doubled and the whole field quoted: say "hi" becomes "say ""hi""".
    const Case cases[] = {
        {"", ""},
        {"CH 1", "CH 1"}, // spaces need no quotes
        {" A*+_", " A*+_"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CsvField(QString::fromUtf8(c.text)), QString::fromUtf8(c.field));
    }
    EXPECT_EQ(CsvRecord({"1", "a,b", "", "x"}), QStringLiteral("1,\"a,b\",,x"));
}

TEST(CsvText, QuotedFieldsRoundTripThroughTheReader)
{
    const QStringList fields = {"plain", "", "a,b", "\"", "two\nlines", "end\r\nline", "\"\"x\"\""};
    const QString text = CsvRecord(fields) + "\n" + CsvRecord({"next"}) + "\n";
    const QList<CsvReader::Record> records = readAll(text);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].fields, fields);
    EXPECT_EQ(records[0].fieldCount, fields.size());
    EXPECT_EQ(records[0].error, Error::None);
    EXPECT_EQ(records[0].line, 1);
    EXPECT_EQ(records[1].fields, QStringList{"next"});
    EXPECT_EQ(records[1].line, 4) << "the quoted line ends count as lines";
}

TEST(CsvText, LineEndsBlankLinesAndTrailingCommas)
{
    // The five lines are a,b then a blank one, then c with an empty second field, then a lone
    // comma, then last without a line end. The lone comma separates two empty fields, so that
    // record is not blank.
    const QList<CsvReader::Record> records = readAll("a,b\r\n\r\nc,\n,\nlast");
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records[0].fields, (QStringList{"a", "b"}));
    EXPECT_TRUE(records[1].isBlank());
    EXPECT_EQ(records[1].line, 2);
    EXPECT_EQ(records[2].fields, (QStringList{"c", ""}));
    EXPECT_EQ(records[3].fields, (QStringList{"", ""}));
    EXPECT_FALSE(records[3].isBlank());
    EXPECT_EQ(records[4].fields, QStringList{"last"});
    EXPECT_EQ(records[4].line, 5);
    EXPECT_TRUE(readAll("").isEmpty());
    EXPECT_EQ(readAll("x\r").constFirst().fields, QStringList{"x"});
}

TEST(CsvText, MalformedRecordsAreReportedAndReadingGoesOn)
{
    struct Case {
        const char *text;
        Error error;
        int recordsAfter; // records read after the bad one
    };
    const Case cases[] = {
        {"1,\"open\n2,3\n", Error::QuoteNotClosed, 0}, // takes the rest of the text
        {"1,\"closed\"x,2\n3,4\n", Error::QuoteMisplaced, 1},
        {"1,in\"side,2\n3,4\n", Error::QuoteMisplaced, 1},
        {"\"", Error::QuoteNotClosed, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QList<CsvReader::Record> records = readAll(QString::fromUtf8(c.text));
        ASSERT_EQ(records.size(), 1 + c.recordsAfter);
        EXPECT_EQ(records[0].error, c.error);
        EXPECT_EQ(records[0].line, 1);
        if (c.recordsAfter > 0) {
            EXPECT_EQ(records[1].error, Error::None);
            EXPECT_EQ(records[1].line, 2);
            EXPECT_EQ(records[1].fields, (QStringList{"3", "4"}));
        }
    }
}

TEST(CsvText, FieldsBeyondTheLimitAreCountedNotKept)
{
    // 1000 commas separate 1001 empty fields. fieldCount gives that true number while the list
    // stops at MaxFields.
    const QString commas(1000, QLatin1Char(','));
    const QList<CsvReader::Record> records = readAll(commas);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].fieldCount, 1001);
    EXPECT_EQ(records[0].fields.size(), CsvReader::MaxFields);
}

TEST(CsvText, DecimalNumbers)
{
    for (const char *yes : {"145.5", "145.500000", "7", ".5", "7."})
        EXPECT_TRUE(CsvIsDecimal(QString::fromLatin1(yes))) << yes;
    // The last text holds Arabic-Indic digits, which a Unicode digit test would accept. They are
    // outside Latin-1, hence fromUtf8 in this loop.
    for (const char *no : {"", ".", "-1", "+1", "1.2.3", " 1", "1e3", "0x10", "1,5", "١٢"})
        EXPECT_FALSE(CsvIsDecimal(QString::fromUtf8(no))) << no;
}
