#include "ChannelEditorFixture.h"

#include "support/ScrollInput.h"

#include <QScrollBar>

#include <functional>

namespace {
const QStringList kProgrammed{"145.55000", "145.55000", "None", "None", "High", "Wide",
                              "Yes",       "Off",       "Off",  "Off",  "Off",  "CH2"};
} // namespace

// Whatever scrolls the grid, an open editor never stays behind over another
// channel: it is committed into its own cell and hidden.
TEST_F(ChannelEditorTest, ScrollingTheGridCommitsTheOpenEditor)
{
    QScrollBar *bar = grid->verticalScrollBar();
    const struct {
        const char *how;
        std::function<void()> scroll;
    } ways[] = {
        {"wheel", [&] { TurnWheel(grid->viewport(), grid->viewport()->rect().center(), 3); }},
        {"slider drag", [&] { DragSlider(bar, 60); }},
        {"page click", [&] { ClickPageOn(bar); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        program(2, texts(kProgrammed));
        bar->setValue(0);

        // The text editor.
        clickCell(2, 1);
        ASSERT_TRUE(txt->isVisible());
        type("147.5");
        way.scroll();
        ASSERT_GT(bar->value(), 0) << "the grid did not scroll";
        EXPECT_FALSE(txt->isVisible());
        EXPECT_EQ(form->TextMatrix(2, 1), "147.50000");
        EXPECT_EQ(form->TextMatrix(2, 2), "145.55000");

        // A list.
        bar->setValue(0);
        clickCell(2, 5);
        ASSERT_TRUE(cbo[2]->isVisible());
        key(Qt::Key_Down);
        way.scroll();
        ASSERT_GT(bar->value(), 0) << "the grid did not scroll";
        EXPECT_FALSE(anyEditorVisible());
        EXPECT_EQ(form->TextMatrix(2, 5), "Mid");
    }

    // Out of range, the commit warns once and corrects the value as always.
    MessageBoxAnswerer boxes;
    bar->setValue(0);
    clickCell(3, 1);
    type("600");
    TurnWheel(grid->viewport(), grid->viewport()->rect().center(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.count == 1; }, 2000));
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(form->TextMatrix(3, 1), "550.00000");
    form->TransferFocus(); // nothing left open to warn after the answerer is gone
}

// The window can lose the activation with an editor open (a message box on a
// desktop without a window manager leaves no window active); a click on the
// grid then takes no focus from that editor. Opening the next one commits it.
TEST_F(ChannelEditorTest, OpeningAnEditorCommitsAndHidesTheOneStillOpen)
{
    MessageBoxAnswerer boxes;
    program(2, texts(kProgrammed));
    program(3, texts(kProgrammed));
    clickCell(1, 1);
    type("5");
    key(Qt::Key_Enter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.count == 1; }, 2000));
    if (QApplication::activeWindow())
        QApplication::setActiveWindow(nullptr); // as the offscreen platform leaves it

    // Text editor, then a list in another cell.
    clickCell(2, 1);
    ASSERT_TRUE(txt->isVisible());
    QTest::keyClicks(txt, "147");
    clickCell(2, 6);
    EXPECT_TRUE(cbo[1]->isVisible());
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(form->TextMatrix(2, 1), "147.00000");

    // That list, then the text editor of another row.
    QTest::keyClick(cbo[1], Qt::Key_Down);
    clickCell(3, 12);
    EXPECT_FALSE(cbo[1]->isVisible());
    EXPECT_EQ(form->TextMatrix(2, 6), "Narrow");
    ASSERT_TRUE(txt->isVisible());

    // The text editor, opened again on another cell.
    QTest::keyClicks(txt, "ab");
    clickCell(3, 1);
    EXPECT_EQ(form->TextMatrix(3, 12), "AB");
    ASSERT_TRUE(txt->isVisible());
    EXPECT_EQ(txt->text(), "145.55000");
    const QRect cell = grid->CellRect(3, 1).translated(grid->pos());
    EXPECT_LE(std::abs(txt->geometry().left() - cell.left()), 1);
    EXPECT_EQ(boxes.count, 1);
}
