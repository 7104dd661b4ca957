#include "editors/frmMemoryMap.h"
#include "memorymap/MemoryMapCells.h"
#include "model/ProgramState.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The memory map in an MDI area, shown and active, on an image whose bytes
// all differ from their neighbours.
class MemoryMapWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = std::make_unique<ProgramState>();
        for (int offset = 0; offset < MemoryImage::Size; ++offset)
            state->RadioImage[offset] = static_cast<uint8_t>(offset * 7 + offset / 256);
        state->RadioImage.at(0, 10) = 0x0A;
        before = state->RadioImage;

        area = std::make_unique<QMdiArea>();
        area->resize(900, 600);
        area->show();
        QApplication::setActiveWindow(area.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        Open();
    }

    void TearDown() override
    {
        if (map)
            sub->close();
        area.reset();
        QApplication::processEvents();
    }

    void Open()
    {
        map = new frmMemoryMap(*state);
        sub = map->ShowIn(*area);
        grid = map->findChild<QTableView *>(QStringLiteral("msgMemory"));
        txt = map->findChild<QLineEdit *>(QStringLiteral("txtMemory"));
        lblAddr = map->findChild<QLabel *>(QStringLiteral("lblAddr"));
        LblValue = map->findChild<QLabel *>(QStringLiteral("LblValue"));
        cmdOK = map->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        cmdCancel = map->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        ASSERT_TRUE(grid && txt && lblAddr && LblValue && cmdOK && cmdCancel);
    }

    QModelIndex index(MemoryMapCell cell) const { return grid->model()->index(cell.row - 1, cell.col - 1); }
    QString cell(MemoryMapCell at) const { return index(at).data().toString(); }
    MemoryMapCell current() const
    {
        return {grid->currentIndex().row() + 1, grid->currentIndex().column() + 1};
    }

    void clickCell(MemoryMapCell at, Qt::MouseButton button = Qt::LeftButton)
    {
        grid->scrollTo(index(at));
        QTest::mouseClick(grid->viewport(), button, {}, grid->visualRect(index(at)).center());
    }

    QWidget *focused()
    {
        QWidget *widget = QApplication::focusWidget();
        EXPECT_NE(widget, nullptr);
        return widget;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(focused(), k, modifiers); }
    void type(const QString &text)
    {
        for (QChar ch : text)
            QTest::keyClick(focused(), ch.toLatin1());
    }

    // The window has gone once its deferred deletion has run.
    bool closed()
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return map.isNull();
    }

    std::unique_ptr<ProgramState> state;
    MemoryImage before;
    std::unique_ptr<QMdiArea> area;
    QPointer<frmMemoryMap> map;
    QMdiSubWindow *sub = nullptr;
    QTableView *grid = nullptr;
    QLineEdit *txt = nullptr;
    QLabel *lblAddr = nullptr;
    QLabel *LblValue = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

TEST_F(MemoryMapWindowTest, OpensOnTheImageWithTheFirstCellCurrent)
{
    EXPECT_EQ(map->windowTitle(), "Memory Map");
    EXPECT_EQ(cmdOK->text(), "&OK");
    EXPECT_EQ(cmdCancel->text(), "&Cancel");
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);

    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "0");
    EXPECT_EQ(grid->model()->headerData(15, Qt::Horizontal).toString(), "F");
    EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical).toString(), "0");
    EXPECT_EQ(grid->model()->headerData(255, Qt::Vertical).toString(), "FF");
    for (int offset = 0; offset < 32; ++offset) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(cell(CellOfOffset(offset)), CellText(state->RadioImage[offset]));
    }
    EXPECT_EQ(cell({1, 11}), "0A");
    EXPECT_EQ(current(), (MemoryMapCell{1, 1}));
    EXPECT_EQ(lblAddr->text(), "00");
    EXPECT_EQ(LblValue->text(), QString::number(state->RadioImage[0]));

    // The header row and 16 data rows are in view, and no more.
    EXPECT_EQ(grid->rowAt(0), 0);
    EXPECT_EQ(grid->rowAt(grid->viewport()->height() - 1), 15);
    EXPECT_LE(grid->columnViewportPosition(15) + grid->columnWidth(15), grid->viewport()->width());
    // What lies below the grid is not covered by it.
    EXPECT_GT(lblAddr->y(), grid->geometry().bottom());
    EXPECT_GT(cmdOK->y(), grid->geometry().bottom());
    EXPECT_LE(cmdCancel->geometry().right(), map->width());
    EXPECT_LE(cmdCancel->geometry().bottom(), map->height());

    // Selecting byte (0, 10) with the mouse shows its address and value and
    // opens the editor over it.
    clickCell({1, 11});
    EXPECT_EQ(lblAddr->text(), "0A");
    EXPECT_EQ(LblValue->text(), "10");
    ASSERT_TRUE(txt->isVisible());
    EXPECT_EQ(txt->text(), "0A");
    EXPECT_EQ(txt->selectedText(), "0A");
    EXPECT_EQ(QApplication::focusWidget(), txt);
    QRect rect = grid->visualRect(index({1, 11}));
    rect.moveTopLeft(grid->viewport()->mapTo(map, rect.topLeft()));
    EXPECT_EQ(txt->geometry(), rect);
}

TEST_F(MemoryMapWindowTest, TextsAreTheSameInChinese)
{
    sub->close();
    state->LanguageIndex = 1;
    Open();
    EXPECT_EQ(map->windowTitle(), "Memory Map");
    EXPECT_EQ(cmdOK->text(), "&OK");
    EXPECT_EQ(cmdCancel->text(), "&Cancel");
}

TEST_F(MemoryMapWindowTest, TheCellOfAddressAE95)
{
    const MemoryMapCell at = *CellOfAddress(0xAE95);
    EXPECT_EQ(at, (MemoryMapCell{234, 6}));
    clickCell(at);
    EXPECT_EQ(grid->currentIndex().row(), 233);
    EXPECT_EQ(grid->currentIndex().column(), 5);
    EXPECT_EQ(grid->model()->headerData(233, Qt::Vertical).toString(), "E9");
    EXPECT_EQ(grid->model()->headerData(5, Qt::Horizontal).toString(), "5");
    EXPECT_EQ(lblAddr->text(), "E95");
    EXPECT_EQ(LblValue->text(), QString::number(state->RadioImage[0xE95]));
    EXPECT_EQ(txt->text(), CellText(state->RadioImage[0xE95]));
}

TEST_F(MemoryMapWindowTest, OneDigitAndEnterStoresALeadingZeroAndMovesOn)
{
    type("7");
    ASSERT_TRUE(txt->isVisible());
    EXPECT_EQ(txt->text(), "7");
    EXPECT_EQ(txt->cursorPosition(), 1);
    key(Qt::Key_Return);
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(cell({1, 1}), "07");
    EXPECT_EQ(current(), (MemoryMapCell{1, 2}));
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(lblAddr->text(), "01");

    // A keypad digit opens the editor too; a lower-case letter goes in as
    // upper case, a third digit and other characters are refused.
    key(Qt::Key_4, Qt::KeypadModifier);
    type("bcg-");
    EXPECT_EQ(txt->text(), "4B");
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(cell({1, 2}), "4B");
    EXPECT_EQ(current(), (MemoryMapCell{1, 3}));

    // Keys that are no digit leave the grid as it is.
    type("g ");
    EXPECT_FALSE(txt->isVisible());
    // The keypad's separator edits the cell as it stands, all of it selected.
    key(Qt::Key_Comma, Qt::KeypadModifier);
    ASSERT_TRUE(txt->isVisible());
    EXPECT_EQ(txt->selectedText(), cell({1, 3}));
    type("e");
    key(Qt::Key_Return);
    EXPECT_EQ(cell({1, 3}), "0E");
    EXPECT_EQ(state->RadioImage, before); // nothing reaches the image before OK
}

TEST_F(MemoryMapWindowTest, AnEmptiedCellStoresFF)
{
    // Emptied, then left for another cell.
    clickCell({3, 3});
    ASSERT_TRUE(txt->isVisible());
    key(Qt::Key_Backspace);
    EXPECT_EQ(txt->text(), "");
    clickCell({3, 5});
    EXPECT_EQ(cell({3, 3}), "FF");
    ASSERT_TRUE(txt->isVisible()); // the click opened the editor on the new cell
    EXPECT_EQ(current(), (MemoryMapCell{3, 5}));
    key(Qt::Key_Escape);

    // Emptied, then Enter.
    key(Qt::Key_Down);
    EXPECT_EQ(current(), (MemoryMapCell{4, 5}));
    key(Qt::Key_Return);
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    EXPECT_EQ(cell({4, 5}), "FF");
    EXPECT_EQ(current(), (MemoryMapCell{4, 6}));
}

TEST_F(MemoryMapWindowTest, EnterCrossesRowsAndStaysOnTheLastByte)
{
    clickCell({1, 16});
    type("12");
    key(Qt::Key_Return);
    EXPECT_EQ(cell({1, 16}), "12");
    EXPECT_EQ(current(), (MemoryMapCell{2, 1}));

    clickCell({256, 15});
    type("3");
    key(Qt::Key_Return);
    EXPECT_EQ(current(), (MemoryMapCell{256, 16}));
    type("C");
    key(Qt::Key_Return);
    EXPECT_EQ(cell({256, 15}), "03");
    EXPECT_EQ(cell({256, 16}), "0C");
    EXPECT_EQ(current(), (MemoryMapCell{256, 16}));
    EXPECT_EQ(lblAddr->text(), "FFF");
    EXPECT_EQ(LblValue->text(), "12"); // follows the new value of the cell it stays on
    EXPECT_FALSE(txt->isVisible());
}

TEST_F(MemoryMapWindowTest, EscapeRestoresWhileEditingAndClosesWhileBrowsing)
{
    const QString old = cell({5, 5});
    clickCell({5, 5});
    type("AB");
    EXPECT_EQ(txt->text(), "AB");
    key(Qt::Key_Escape);
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(cell({5, 5}), old);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_FALSE(closed());
    EXPECT_TRUE(sub->isVisible());

    clickCell({6, 6});
    type("1");
    key(Qt::Key_Return); // an edit that Escape now throws away with the window
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), cmdOK); // Escape is Cancel wherever the focus is
    key(Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_EQ(state->RadioImage, before);
}

TEST_F(MemoryMapWindowTest, ScrollingCancelsTheEdit)
{
    const QString old = cell({2, 2});
    clickCell({2, 2});
    type("9");
    ASSERT_TRUE(txt->isVisible());
    QScrollBar *bar = grid->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    // The wheel over the grid scrolls it while the editor keeps the focus.
    const QPointF at = grid->visualRect(index({8, 8})).center();
    QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0);
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(cell({2, 2}), old);
    EXPECT_EQ(QApplication::focusWidget(), grid);

    // A click on the scroll bar gives the grid the focus first, which leaves
    // the editor and so commits it, like a click anywhere else.
    clickCell({2, 3});
    type("9");
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 4));
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(cell({2, 3}), "09");
}

TEST_F(MemoryMapWindowTest, OtherMouseButtonsNeitherMoveNorEdit)
{
    clickCell({7, 7}, Qt::RightButton);
    clickCell({7, 7}, Qt::MiddleButton);
    EXPECT_EQ(current(), (MemoryMapCell{1, 1}));
    EXPECT_FALSE(txt->isVisible());
}

TEST_F(MemoryMapWindowTest, OkWithoutEditsLeavesTheImage)
{
    QSignalSpy written(map.data(), &frmMemoryMap::ImageWritten);
    QTest::mouseClick(cmdOK, Qt::LeftButton);
    EXPECT_EQ(written.count(), 1);
    EXPECT_TRUE(closed());
    EXPECT_EQ(state->RadioImage, before);
}

TEST_F(MemoryMapWindowTest, CancelAndTheCloseBoxThrowEditsAway)
{
    type("5");
    key(Qt::Key_Return);
    clickCell({9, 9});
    type("AA");
    key(Qt::Key_Return);
    QTest::mouseClick(cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(closed());
    EXPECT_EQ(state->RadioImage, before);

    Open();
    type("6");
    key(Qt::Key_Return);
    sub->close(); // the close box
    EXPECT_TRUE(closed());
    EXPECT_EQ(state->RadioImage, before);
}

TEST_F(MemoryMapWindowTest, OkWritesExactlyTheEditedBytes)
{
    type("7");
    key(Qt::Key_Return); // offset 0x000
    clickCell(*CellOfAddress(0xAE95));
    key(Qt::Key_Backspace);
    key(Qt::Key_Return); // 0xE95 emptied
    clickCell({256, 16});
    type("5"); // 0xFFF, committed by the click on OK
    QSignalSpy written(map.data(), &frmMemoryMap::ImageWritten);
    QTest::mouseClick(cmdOK, Qt::LeftButton);
    EXPECT_EQ(written.count(), 1);
    EXPECT_TRUE(closed());

    MemoryImage expected = before;
    expected[0x000] = 0x07;
    expected[0xE95] = 0xFF;
    expected[0xFFF] = 0x05;
    for (int offset = 0; offset < MemoryImage::Size; ++offset)
        ASSERT_EQ(state->RadioImage[offset], expected[offset]) << offset;

    // The next opening starts from the image again.
    Open();
    EXPECT_EQ(cell({1, 1}), "07");
    EXPECT_EQ(cell({256, 16}), "05");
}

} // namespace
