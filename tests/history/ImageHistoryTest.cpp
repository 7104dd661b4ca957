/*
 * Checks the undo and redo history of the radio image. Reset sets the starting document and Record
 * compares each later one with it, making a step only when the image changed. Undo and Redo take
 * the document as it is now and return the one to show next, so the tests feed each result into
 * the following call. An empty optional means there was no step to walk.
 */
#include "history/ImageHistory.h"
#include "texts/StringIds.h"

#include <gtest/gtest.h>

namespace {

// The baseline is all 0xFF, so Document(0xFF) has an image equal to its baseline and any other
// first byte makes an edited document.
ImageDocument Document(uint8_t firstByte, const QString &fileName = QStringLiteral("Untitled.dat"))
{
    ImageDocument document;
    document.image.fill(0xFF);
    document.image[0] = firstByte;
    document.baseline.fill(0xFF);
    document.fileName = fileName;
    return document;
}

StepDescription Edit(int channel) { return {TextId::HistoryEditChannel, QString::number(channel)}; }

TEST(ImageHistory, UndoAndRedoWalkTheStepsBothWays)
{
    ImageHistory history;
    history.Reset(Document(0xFF));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());

    ASSERT_TRUE(history.Record(Document(1), Edit(1)));
    ASSERT_TRUE(history.Record(Document(2), Edit(2)));
    // The step offered for undo is the latest one, and nothing can be redone until something was
    // undone.
    EXPECT_EQ(history.UndoStep(), Edit(2));
    EXPECT_EQ(history.RedoStep(), std::nullopt);

    std::optional<ImageDocument> now = history.Undo(Document(2));
    ASSERT_TRUE(now);
    EXPECT_EQ(now->image, Document(1).image);
    EXPECT_EQ(history.UndoStep(), Edit(1));
    EXPECT_EQ(history.RedoStep(), Edit(2));

    now = history.Undo(*now);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->image, Document(0xFF).image);
    // Both steps are undone, so a further Undo returns nothing instead of the starting document
    // again.
    EXPECT_FALSE(history.Undo(*now));

    now = history.Redo(*now);
    now = history.Redo(*now);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->image, Document(2).image);
    EXPECT_FALSE(history.Redo(*now));
}

TEST(ImageHistory, OnlyAChangedImageMakesAStep)
{
    ImageHistory history;
    history.Reset(Document(0xFF));
    // A Save As: same image, new name. Noted, not a step.
    EXPECT_FALSE(history.Record(Document(0xFF, QStringLiteral("/d/a.dat")), Edit(1)));
    EXPECT_FALSE(history.CanUndo());
    // Although no step was made, the history took over the new name.
    EXPECT_EQ(history.Current().fileName, QStringLiteral("/d/a.dat"));
}

TEST(ImageHistory, ANewStepDropsWhatCouldBeRedone)
{
    ImageHistory history;
    history.Reset(Document(0xFF));
    history.Record(Document(1), Edit(1));
    history.Record(Document(2), Edit(2));
    const std::optional<ImageDocument> now = history.Undo(Document(2));
    // The undo went back to image 1, so this step starts there and takes the place of step 2.
    // Steps 1 and 3 remain, which is the count of 2 below.
    ASSERT_TRUE(history.Record(Document(3), Edit(3)));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoCount(), 2);
    EXPECT_EQ(history.Undo(Document(3))->image, now->image);
}

// An Open brings a new image, baseline and name; undoing it gives all three
// back. A later edit's undo leaves the name alone, even after a Save As
// renamed the file between the steps.
TEST(ImageHistory, BaselineAndNameComeBackOnlyWithTheStepThatChangedThem)
{
    ImageHistory history;
    const ImageDocument start = Document(0xFF);
    history.Reset(start);

    ImageDocument opened = Document(7, QStringLiteral("/d/f.dat"));
    opened.baseline = opened.image;
    history.Record(opened, {TextId::HistoryOpenFile, QStringLiteral("f.dat")});

    ImageDocument savedAs = opened;
    savedAs.fileName = QStringLiteral("/d/g.dat");
    history.Record(savedAs, Edit(1)); // no step: the Save As is noted

    ImageDocument edited = savedAs;
    // Changes the image but neither baseline nor name, so this step carries only an image change.
    edited.image[1] = 0x42;
    history.Record(edited, Edit(1));

    std::optional<ImageDocument> now = history.Undo(edited);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->image, opened.image);
    EXPECT_EQ(now->baseline, opened.baseline);
    // The name stays the one of the Save As, since the undone edit had not changed it.
    EXPECT_EQ(now->fileName, QStringLiteral("/d/g.dat"));

    now = history.Undo(*now);
    ASSERT_TRUE(now);
    EXPECT_EQ(*now, start);

    now = history.Redo(*now);
    // Redoing the Open brings its own name back as well, /d/f.dat and not the later /d/g.dat.
    EXPECT_EQ(*now, opened);
}

TEST(ImageHistory, KeepsTheNewestMaxStepsAndAtLeastTwoHundred)
{
    static_assert(ImageHistory::MaxSteps >= 200);
    ImageHistory history;
    ImageDocument document = Document(0xFF);
    history.Reset(document);
    // 25 more than fit, so steps 1 to 25 must have been dropped by the end.
    const int recorded = ImageHistory::MaxSteps + 25;
    for (int i = 1; i <= recorded; ++i) {
        // One byte would repeat after 256 steps. With the high byte beside it every image differs
        // from the one before, as Record requires for a step.
        document.image[1] = static_cast<uint8_t>(i);
        document.image[2] = static_cast<uint8_t>(i >> 8);
        ASSERT_TRUE(history.Record(document, Edit(i)));
    }
    EXPECT_EQ(history.UndoCount(), ImageHistory::MaxSteps);
    std::optional<ImageDocument> now = document;
    for (int i = 0; i < ImageHistory::MaxSteps; ++i)
        now = history.Undo(*now);
    ASSERT_TRUE(now);
    // The loop undid exactly MaxSteps steps, and that used up the history.
    EXPECT_FALSE(history.CanUndo());
    // The oldest step left is the 26th: undoing it gives the image after the 25th.
    EXPECT_EQ(now->image[1], 25);
    EXPECT_EQ(history.RedoStep(), Edit(26));
}

// Text takes the language's index, 0 for English and 1 for Chinese. A step without a detail, such
// as a read, uses its text alone.
TEST(StepDescription, NamesTheStepInTheCurrentLanguage)
{
    const StepDescription edit{TextId::HistoryEditChannel, QStringLiteral("5")};
    EXPECT_EQ(edit.Text(0), QStringLiteral("Edit channel 5"));
    EXPECT_EQ(edit.Text(1), QStringLiteral(u"编辑信道 5"));
    const StepDescription read{TextId::HistoryRead, {}};
    EXPECT_EQ(read.Text(0), QStringLiteral("Read data from radio"));
    EXPECT_EQ(read.Text(1), QStringLiteral(u"从对讲机读取数据"));
}

} // namespace
