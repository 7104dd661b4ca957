#include "ChannelEditorFixture.h"

#include "texts/StringIds.h"

#include <QSignalSpy>

namespace {

const QStringList kNewChannel = {"446.00000", "446.00000", "None", "None", "High", "Wide",
                                 "Yes",       "Off",       "Off",  "Off",  "Off",  ""};

struct Edit {
    int textId;
    int channel;
    QList<int> rows;
    bool operator==(const Edit &) const = default;
};

QList<Edit> Edits(const QSignalSpy &spy)
{
    QList<Edit> edits;
    for (const QList<QVariant> &signal : spy)
        edits.append({signal.at(0).toInt(), signal.at(1).toInt(), signal.at(2).value<QList<int>>()});
    return edits;
}

// The main window turns each of these into an undoable step, so each change
// of a row is reported once, and nothing that leaves the rows as they were.
TEST_F(ChannelEditorTest, EveryCommitMoveOrDeleteThatChangesRowsIsReported)
{
    MessageBoxAnswerer boxes;
    QSignalSpy spy(form, &ChannelForm::RowsEdited);
    clickCell(3, 1);
    type("446");
    key(Qt::Key_Enter);
    ASSERT_EQ(gridRow(3), texts(kNewChannel));

    clickCell(3, 1); // committed unchanged
    key(Qt::Key_Enter);
    clickCell(3, 12);
    type("AB");
    key(Qt::Key_Escape); // cancelled
    clickCell(3, 6);     // a list committed unchanged
    key(Qt::Key_Enter);
    EXPECT_EQ(Edits(spy), (QList<Edit>{{TextId::HistoryEditChannel, 3, {3}}}));

    clickCell(3, 5);
    key(Qt::Key_Down); // "Mid"
    key(Qt::Key_Enter);
    EXPECT_EQ(form->TextMatrix(3, 5), "Mid");

    selectCell(3, 1);
    clickButton("CmdCHDown");
    selectCell(20, 1);
    clickButton("CmdCHUp"); // two empty channels: nothing moves
    clickButton("CmdCHDel");
    selectCell(4, 1);
    clickButton("CmdCHDel");

    EXPECT_EQ(Edits(spy),
              (QList<Edit>{{TextId::HistoryEditChannel, 3, {3}},
                           {TextId::HistoryEditChannel, 3, {3}},
                           {TextId::HistoryMoveChannelDown, 3, {3, 4}},
                           {TextId::HistoryDeleteChannel, 4, {4}}}));
    EXPECT_EQ(boxes.count, 0);
    EXPECT_FALSE(state->IsModified()); // the grid alone has changed
}

// Storing the edited rows writes them exactly as the store of the whole grid
// would, and leaves every other record as it is. A row edited back to the
// texts it was loaded with gets its record back byte for byte, even one in
// a radio's own form.
TEST_F(ChannelEditorTest, StoringTheEditedRowsTouchesThoseRecordsOnly)
{
    QStringList simplex = kNewChannel;
    simplex[0] = simplex[1] = QStringLiteral("146.00000");
    program(9, texts(simplex));
    const int offset9 = ProgramState::ChannelRecordOffset(9);
    state->RadioImage[offset9 + 3] = 0x00; // as some radios keep a simplex channel
    state->RadioImage[offset9 + 4] = 0x00;
    form->RefreshChannel();
    const RecordBytes radioForm = recordOf(*state, 9);

    clickCell(2, 1);
    type("145.5");
    key(Qt::Key_Enter);
    form->StoreRows({2});
    const RecordBytes two = recordOf(*state, 2);
    EXPECT_NE(two, emptyRecord());
    EXPECT_EQ(recordOf(*state, 9), radioForm);

    clickCell(9, 12);
    type("X");
    key(Qt::Key_Enter);
    form->StoreRows({9});
    EXPECT_NE(recordOf(*state, 9), radioForm);
    clickCell(9, 12);
    key(Qt::Key_Backspace);
    key(Qt::Key_Enter);
    form->StoreRows({9});
    EXPECT_EQ(recordOf(*state, 9), radioForm);

    form->SaveCHData();
    EXPECT_EQ(recordOf(*state, 2), two);
    EXPECT_EQ(recordOf(*state, 9), radioForm);
}

} // namespace
