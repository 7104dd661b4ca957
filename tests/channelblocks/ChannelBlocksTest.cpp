// Insert, delete, move and sort whole channels of the grid, and find one.
#include "SheetLayout.h"

#include "channelblocks/ChannelBlocks.h"
#include "channelblocks/ChannelFind.h"

#include <QList>

namespace {

// Layouts list the rows from row 1 on: a number is a channel as Load placed it, a dot an empty
// row. In "1 3 . 2" channel 3 stands in row 2.
struct BlockCase {
    const char *name;
    const char *before;
    std::function<QList<int>(ChannelSheet &)> run;
    const char *after;
    // Rows counted from 1, ascending, without those whose contents stay the same: inserting at row
    // 2 of "1 . 2 ." leaves row 2 empty as before, so 3 and 4 are reported.
    QList<int> changed;
};

class ChannelBlocks : public SheetLayout { };

TEST_F(ChannelBlocks, InsertDeleteAndMoveRearrangeTheRowsAndReportTheChangedOnes)
{
    const QList<BlockCase> cases = {
        {"insert at the top",
         "1 2 3 . .",
         [](ChannelSheet &s) { return InsertEmptyChannel(s, 1); },
         ". 1 2 3 .",
         {1, 2, 3, 4}},
        {"insert before an empty row",
         "1 . 2 .",
         [](ChannelSheet &s) { return InsertEmptyChannel(s, 2); },
         "1 . . 2",
         {3, 4}},
        {"insert at an empty row with empties below",
         "1 2 . . .",
         [](ChannelSheet &s) { return InsertEmptyChannel(s, 4); },
         "1 2 . . .",
         {}},
        {"delete, the following move up",
         "1 2 3 4 5 6",
         [](ChannelSheet &s) {
             return DeleteChannels(s, {2, 4}, DeleteMode::MoveUp);
         },
         "1 3 5 6 . .",
         {2, 3, 4, 5, 6}},
        {"delete, leaving empties",
         "1 2 3 4 5 6",
         [](ChannelSheet &s) {
             // The rows may come unsorted and repeated; row 4 is given twice and reported once.
             return DeleteChannels(s, {4, 2, 4}, DeleteMode::LeaveEmpty);
         },
         "1 . 3 . 5 6",
         {2, 4}},
        {"delete an empty channel, leaving it empty",
         "1 . 3",
         [](ChannelSheet &s) { return DeleteChannels(s, {2}, DeleteMode::LeaveEmpty); },
         "1 . 3",
         {}},
        {"move two apart down, together",
         "1 2 3 4 5 6 7",
         [](ChannelSheet &s) {
             // The target is a row number from before the move, and the channels go in front of
             // the one standing there. Rows 2 and 4 both lie above 7, so the block starts at 7 - 2
             // = 5.
             return MoveChannels(s, {2, 4}, 7);
         },
         "1 3 5 6 2 4 7",
         {2, 3, 4, 5, 6}},
        {"move up to the top",
         "1 2 3 4 5",
         [](ChannelSheet &s) {
             return MoveChannels(s, {4, 5}, 1);
         },
         "4 5 1 2 3",
         {1, 2, 3, 4, 5}},
        {"move to the end of the list",
         "1 2 3",
         [](ChannelSheet &s) { return MoveChannels(s, {1}, 129); },
         "2 3 .",
         {1, 2, 3, 128}},
        {"move before itself",
         "1 2 3 4",
         [](ChannelSheet &s) {
             // A target inside the moved block changes nothing, so no row is reported.
             return MoveChannels(s, {2, 3}, 3);
         },
         "1 2 3 4",
         {}},
    };
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(c.name);
        Load(QString::fromLatin1(c.before));
        const QList<int> changed = c.run(sheet_);
        // Reads back as many rows as the expected text names. Row 128, where the move to 129 puts
        // channel 1, lies beyond them and shows in the reported rows alone.
        const int rows = static_cast<int>(QString::fromLatin1(c.after).split(' ').size());
        EXPECT_EQ(Layout(rows), QString::fromLatin1(c.after));
        EXPECT_EQ(changed, c.changed);
    }
}

TEST_F(ChannelBlocks, InsertAtTheTopPushesChannel128OffAndMoveTellsWhereTheChannelsWent)
{
    Load(QStringLiteral("1"));
    EncodeChannel(state_, 127, Texts(Frequency(7)));
    EncodeChannel(state_, 128, Texts(Frequency(8)));
    sheet_.Load(state_);
    // With row 128 in use there is no room below: the channel from 127 takes its place and the old
    // 128 is lost.
    InsertEmptyChannel(sheet_, 1);
    EXPECT_EQ(sheet_.TextMatrix(128, ChannelColumn::Receive), Frequency(7));
    EXPECT_EQ(Layout(2), ". 1");

    Load(QStringLiteral("1 2 3 4 5 6"));
    QList<int> moved;
    // The order in which the rows are given does not count: 1 stays ahead of 5. Row 1 lies above
    // the target, so the block starts at 3 - 1 = 2, and moved receives the new rows 2 and 3.
    MoveChannels(sheet_, {5, 1}, 3, &moved);
    EXPECT_EQ(Layout(6), "2 1 5 3 4 6");
    EXPECT_EQ(moved, (QList<int>{2, 3}));
}

TEST_F(ChannelBlocks, SortOrdersProgrammedChannelsByTheKeyWithEmptiesLastAndTiesInPlace)
{
    struct SortCase {
        const char *name;
        SortKey key;
        // Empty means every row. Otherwise the sorted channels share out just these rows: with 2,
        // 3 and 5 the aliases D, C, A become A, C, D there, while E and B stay in rows 1 and 4.
        QList<int> rows;
        QList<QStringList> channels; // rx, alias, dec, enc per row; {} empty
        // An empty text is a programmed channel without a name, so it must not be confused with
        // the dot.
        QStringList expected;        // the aliases afterwards, "." empty
    };
    const QList<SortCase> cases = {
        {"by frequency, all",
         SortKey::ReceiveFrequency,
         {},
         {{"446.1", "C"}, {}, {"145.5", "A"}, {"446.1", "D"}, {"145.6", "B"}},
         {"A", "B", "C", "D", "."}},
        {"by name, unnamed last",
         SortKey::Name,
         {},
         {{"400", ""}, {"401", "ZED"}, {"402", "ABC"}, {}, {"403", "ABD"}},
         {"ABC", "ABD", "ZED", "", "."}},
        {"by tone, in tone list order",
         SortKey::Tone,
         {},
         {{"400", "E", "D023N", "D023N"},
          {"401", "A"},
          {"402", "C", "67.0", "67.0"},
          {"403", "B", "None", "88.5"},
          {"404", "D", "67.0", "71.9"}},
         {"A", "B", "C", "D", "E"}},
        {"only the rows given",
         SortKey::ReceiveFrequency,
         {2, 3, 5},
         {{"450", "E"}, {"440", "D"}, {"430", "C"}, {"420", "B"}, {"410", "A"}},
         {"E", "A", "C", "B", "D"}},
    };
    for (const SortCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A row with an empty list is not written below, so without a new image row 4 of the
        // second case would still hold channel D of the first.
        state_.BuildDefaultImage();
        for (qsizetype i = 0; i < c.channels.size(); ++i) {
            const QStringList &ch = c.channels.at(i);
            // Lists may stop after the alias: value() then supplies "None" for the missing tones,
            // where at() must not be called past the end.
            if (!ch.isEmpty())
                EncodeChannel(state_, static_cast<int>(i) + 1,
                              Texts(ch.at(0), ch.at(1), ch.value(2, "None"), ch.value(3, "None")));
        }
        sheet_.Load(state_);
        SortChannels(sheet_, c.rows, c.key, 0);
        QStringList aliases;
        for (int row = 1; row <= c.expected.size(); ++row)
            aliases.append(sheet_.IsProgrammed(row) ? sheet_.TextMatrix(row, ChannelColumn::Alias) : ".");
        EXPECT_EQ(aliases, c.expected);
    }
}

TEST(ChannelRangeTextTest, RunsOfRowsAreJoined)
{
    EXPECT_EQ(ChannelRangeText({5}), "5");
    EXPECT_EQ(ChannelRangeText({7, 3, 4, 5, 6}), "3–7");
    // The rows are sorted, the second 12 is dropped, and so are 0 and 129, which lie outside 1 to
    // 128. Two neighbours already make a run: 12–13.
    EXPECT_EQ(ChannelRangeText({13, 1, 2, 3, 4, 9, 12, 12, 0, 129}), "1–4, 9, 12–13");
    EXPECT_EQ(ChannelRangeText({}), "");
}

class ChannelFindTest : public SheetLayout { };

TEST_F(ChannelFindTest, FrequenciesAndNamesAreFoundBothWaysWrappingAtTheEnds)
{
    state_.BuildDefaultImage();
    EncodeChannel(state_, 3, Texts("446.10000", "PMR1"));
    EncodeChannel(state_, 10, Texts("446.12500", "HOME"));
    ChannelTexts split = Texts("145.50000", "RPT");
    // Makes transmit differ from receive, so that 144.9 can be found through the transmit column
    // alone.
    split[ChannelColumn::Transmit] = "144.90000";
    EncodeChannel(state_, 60, split);
    EncodeChannel(state_, 128, Texts("145.60000", "PMR2"));
    sheet_.Load(state_);

    struct FindCase {
        const char *query;
        // The search begins beside this row and reaches the row itself last, as HOME from 10
        // shows. 0 and 129 stand before the first and after the last channel, so a search from
        // there covers the list without wrapping.
        int from;
        FindDirection direction;
        // 0 when nothing matches, and wrapped is then false; a query of blanks finds nothing
        // either. A frequency matches by its beginning, so 446.1 finds 446.12500 in row 10 too.
        int row;
        bool wrapped;
    };
    const QList<FindCase> cases = {
        {"446.1", 0, FindDirection::Next, 3, false},
        {"446.1", 3, FindDirection::Next, 10, false},
        {"446.1", 10, FindDirection::Next, 3, true},
        {"446.1000000", 1, FindDirection::Next, 3, false}, // the same value, more decimals
        {"446.125", 3, FindDirection::Previous, 10, true},
        {"144.9", 1, FindDirection::Next, 60, false}, // a transmit frequency
        {"pmr", 3, FindDirection::Next, 128, false},  // a name, any case
        {"PMR", 128, FindDirection::Next, 3, true},
        {"pmr", 3, FindDirection::Previous, 128, true},
        {"HOME", 10, FindDirection::Next, 10, true}, // the only match is the channel itself
        {"147", 1, FindDirection::Next, 0, false},
        {"  ", 1, FindDirection::Next, 0, false},
        {"446.1", 129, FindDirection::Previous, 10, false},
    };
    for (const FindCase &c : cases) {
        SCOPED_TRACE(std::string(c.query) + " from " + std::to_string(c.from));
        const FoundChannel found = FindChannel(sheet_, QString::fromLatin1(c.query), c.from, c.direction);
        EXPECT_EQ(found.row, c.row);
        EXPECT_EQ(found.wrapped, c.wrapped);
    }
}

} // namespace
