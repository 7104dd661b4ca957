// Tab-separated text as spreadsheets put it on the clipboard.
#include "channelblocks/TabText.h"

#include <gtest/gtest.h>

namespace {

TEST(TabText, RecordsAreReadWithTheirLinesAndQuotedFieldsBothWays)
{
    const QStringList awkward = {"a\tb", "say \"hi\"", "two\nlines", "", "plain"};
    const QString text =
        TabRecord({"1", "x"}) + "\r\n" + TabRecord(awkward) + "\n\n" + TabRecord({"3"}) + "\n";
    const QList<TabLine> lines = ReadTabText(text);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0).fields, (QStringList{"1", "x"}));
    EXPECT_EQ(lines.at(1).fields, awkward);
    EXPECT_EQ(lines.at(1).line, 2);
    EXPECT_TRUE(lines.at(2).isBlank());
    EXPECT_EQ(lines.at(2).line, 4);
    EXPECT_EQ(lines.at(3).fields, (QStringList{"3"}));
    EXPECT_EQ(lines.at(3).line, 5);
}

TEST(TabText, StrayAndUnclosedQuotesAreKept)
{
    // A quote inside a field is an ordinary character. One that opens a field and is not closed
    // takes the rest, including the tab.
    EXPECT_EQ(ReadTabText("5\"\t\"open\tstill").at(0).fields, (QStringList{"5\"", "open\tstill"}));
    EXPECT_EQ(ReadTabText("a\t").at(0).fields, (QStringList{"a", ""}));
    EXPECT_TRUE(ReadTabText("").isEmpty());
}

} // namespace
