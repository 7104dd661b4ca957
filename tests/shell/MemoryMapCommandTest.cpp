#include "MainWindowFixture.h"

#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "editors/frmMemoryMap.h"
#include "memorymap/MemoryMapCells.h"
#include "support/ChannelRecords.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace {

// The memory map reached from the running main window through the channel
// editor's maintenance gesture.
class MemoryMapCommandTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        window = &Start();
        form = window->channelForm();
        ASSERT_NE(form, nullptr);
    }

    QWidget *focused()
    {
        if (!QApplication::focusWidget())
            QApplication::setActiveWindow(window);
        return QApplication::focusWidget();
    }
    void type(const QString &text)
    {
        for (QChar ch : text)
            QTest::keyClick(focused(), ch.toLatin1());
    }
    void enter() { QTest::keyClick(focused(), Qt::Key_Return); }

    void clickChannelCell(int row, int col)
    {
        ChannelGrid *grid = form->grid();
        const QModelIndex at = grid->model()->index(row - 1, col - 1);
        grid->scrollTo(at);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    }

    // Right button with Shift, Ctrl and Alt on the hidden Command1. The button
    // is never shown, so the event is delivered to it directly.
    frmMemoryMap *gesture()
    {
        auto *hidden = form->findChild<QPushButton *>(QStringLiteral("Command1"));
        EXPECT_NE(hidden, nullptr);
        const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), hidden->mapToGlobal(QPointF(5, 5)),
                          Qt::RightButton, Qt::RightButton, all);
        QApplication::sendEvent(hidden, &press);
        QApplication::processEvents();
        return window->memoryMap();
    }

    QTableView *mapGrid(frmMemoryMap *map)
    {
        return map->findChild<QTableView *>(QStringLiteral("msgMemory"));
    }

    void clickMapCell(frmMemoryMap *map, MemoryMapCell cell)
    {
        QTableView *grid = mapGrid(map);
        const QModelIndex at = grid->model()->index(cell.row - 1, cell.col - 1);
        grid->scrollTo(at);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    }

    void clickMapButton(frmMemoryMap *map, const char *name)
    {
        auto *button = map->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    int mapsOpen() const
    {
        int count = 0;
        for (QMdiSubWindow *sub : window->mdiArea()->subWindowList())
            count += qobject_cast<frmMemoryMap *>(sub->widget()) ? 1 : 0;
        return count;
    }

    MDIForm1 *window = nullptr;
    ChannelForm *form = nullptr;
};

TEST_F(MemoryMapCommandTest, TheGestureStoresTheGridAndOpensOneMap)
{
    clickChannelCell(1, 1);
    type("146.52"); // still in the cell editor
    frmMemoryMap *map = gesture();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(DecodeChannel(state_, 1)[1], "146.52000");

    // A child window of the main window, in front, showing the stored bytes.
    auto *sub = qobject_cast<QMdiSubWindow *>(map->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), sub);
    EXPECT_TRUE(sub->isVisible());
    QAbstractItemModel *cells = mapGrid(map)->model();
    for (int offset = 0; offset < 2 * ChannelRecordSize; ++offset) {
        SCOPED_TRACE(offset);
        const MemoryMapCell at = CellOfOffset(offset);
        EXPECT_EQ(cells->index(at.row - 1, at.col - 1).data().toString(),
                  CellText(state_.RadioImage[offset]));
    }

    EXPECT_EQ(gesture(), map);
    EXPECT_EQ(mapsOpen(), 1);
    clickMapButton(map, "cmdCancel");
    EXPECT_EQ(window->memoryMap(), nullptr);
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1); // the channel editor's alone
}

TEST_F(MemoryMapCommandTest, OkShowsTheChangedChannelAtOnceAndTheNextStoreKeepsIt)
{
    clickChannelCell(1, 1);
    type("146.52");
    enter();
    frmMemoryMap *map = gesture();
    ASSERT_NE(map, nullptr);
    const RecordBytes first = recordOf(state_, 1);
    const RecordBytes second = recordOf(state_, 2);
    ASSERT_NE(first, second);

    // Channel 1's record typed into channel 2's, byte by byte.
    clickMapCell(map, CellOfOffset(ProgramState::ChannelRecordOffset(2)));
    for (uint8_t byte : first) {
        type(CellText(byte));
        enter();
    }
    EXPECT_EQ(recordOf(state_, 2), second); // not before OK
    clickMapButton(map, "cmdOK");
    EXPECT_EQ(recordOf(state_, 2), first);

    // The channel editor shows channel 2 at once ...
    for (int col = 1; col <= 12; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(form->TextMatrix(2, col), form->TextMatrix(1, col));
    }
    EXPECT_EQ(form->TextMatrix(2, 1), "146.52000");
    // ... so a command that stores the grid keeps the bytes just written.
    Click("miLanguage", "miChinese");
    EXPECT_EQ(recordOf(state_, 2), first);
    EXPECT_EQ(recordOf(state_, 1), first);
}

TEST_F(MemoryMapCommandTest, CancelLeavesTheImageAndTheChannelEditor)
{
    clickChannelCell(1, 1);
    type("146.52");
    enter();
    frmMemoryMap *map = gesture();
    ASSERT_NE(map, nullptr);
    const MemoryImage stored = state_.RadioImage;

    clickMapCell(map, {1, 1});
    type("FF");
    enter();
    type("0");
    enter();
    clickMapButton(map, "cmdCancel");
    EXPECT_EQ(state_.RadioImage, stored);
    EXPECT_EQ(form->TextMatrix(1, 1), "146.52000");
}

TEST_F(MemoryMapCommandTest, ChannelEditsMadeWhileTheMapIsOpenAreKeptByOk)
{
    frmMemoryMap *map = gesture();
    ASSERT_NE(map, nullptr);

    // Back in the channel editor a channel is typed; going back to the map
    // stores the grid, as leaving the channel editor always does.
    window->mdiArea()->setActiveSubWindow(window->channelSubWindow());
    clickChannelCell(3, 1);
    type("150");
    enter();
    window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(map->parentWidget()));
    ASSERT_EQ(DecodeChannel(state_, 3)[1], "150.00000");

    clickMapCell(map, CellOfOffset(0x800));
    type("AB");
    enter();
    clickMapButton(map, "cmdOK");
    EXPECT_EQ(state_.RadioImage[0x800], 0xAB);
    EXPECT_EQ(DecodeChannel(state_, 3)[1], "150.00000");
    EXPECT_EQ(form->TextMatrix(3, 1), "150.00000");
}

} // namespace

// Opened as --memory-map opens it, without a click. Until the window
// manager makes the window active (without one, never), the keyboard reaches
// the focus widget of the window the keys are typed into: the map must hold
// that focus from opening and take it back after every commit.
TEST_F(MainWindowFixture, TheMemoryMapTakesTheKeyboardFromOpeningAndAfterEveryCommit)
{
    window_ = std::make_unique<MDIForm1>(state_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->ShowMemoryMap();
    QApplication::processEvents();
    frmMemoryMap *map = window_->memoryMap();
    ASSERT_NE(map, nullptr);
    QApplication::setActiveWindow(nullptr);
    auto press = [this](Qt::Key key, char text = 0) {
        QWidget *focus = window_->focusWidget();
        ASSERT_NE(focus, nullptr);
        if (text)
            QTest::keyClick(focus, text);
        else
            QTest::keyClick(focus, key);
    };
    QAbstractItemModel *cells = map->findChild<QTableView *>(QStringLiteral("msgMemory"))->model();
    auto cell = [&](int offset) {
        const MemoryMapCell at = CellOfOffset(offset);
        return cells->index(at.row - 1, at.col - 1).data().toString();
    };
    auto address = [&] { return map->findChild<QLabel *>(QStringLiteral("lblAddr"))->text(); };

    press(Qt::Key_0, '0');
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0), "00");
    EXPECT_EQ(address(), "01");
    press(Qt::Key_1, '1');
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1), "01");
    press(Qt::Key_Right);
    EXPECT_EQ(address(), "03");
    press(Qt::Key_A, 'a');
    press(Qt::Key_Escape); // drops the edit, the map stays
    EXPECT_EQ(window_->memoryMap(), map);
    EXPECT_EQ(cell(3), CellText(state_.RadioImage[3]));
    press(Qt::Key_Escape); // closes the map
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_->memoryMap(), nullptr);
}
