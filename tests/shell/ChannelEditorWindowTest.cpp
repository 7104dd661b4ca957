#include "MainWindowFixture.h"

#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "support/ScrollInput.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

namespace {
// Whether all of `rect` (in `widget`'s coordinates) can be seen: cut off by
// none of the windows around it, up to the visible part of the workspace.
bool ShownInWorkspace(QMdiArea *area, QWidget *widget, QRect rect)
{
    for (QWidget *w = widget; w != area->viewport(); w = w->parentWidget()) {
        if (!w->isVisible() || !w->parentWidget())
            return false;
        rect.translate(w->pos());
        if (!w->parentWidget()->rect().contains(rect))
            return false;
    }
    return true;
}
} // namespace

// Closing the main window by its close box while a cell editor holds a value
// not committed: the channel editor unloads without storing, so the value is
// dropped, without the out-of-range warning its commit would give.
TEST_F(MainWindowFixture, ClosingTheMainWindowDropsAnOpenCellEditorSilently)
{
    MDIForm1 &window = Start();
    ChannelForm &form = *window.channelForm();
    form.grid()->setFocus();
    QTest::keyClick(form.grid(), '5'); // below the band: its commit would warn
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->text(), QStringLiteral("5"));
    const MemoryImage before = state_.RadioImage;

    QStringList shown;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->reject();
        }
    });
    boxes.start(5);
    window.windowHandle()->close(); // what the window manager's close box asks for
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    window_.reset();
    QApplication::processEvents();

    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(state_.RadioImage == before);
}

// On an 800 x 600 screen the channel editor is larger than the workspace:
// the workspace scrolls, so every column and the channel buttons can be
// reached.
TEST_F(MainWindowFixture, OnASmallScreenTheWorkspaceScrollsToAllOfTheChannelEditor)
{
    window_ = std::make_unique<MDIForm1>(state_);
    window_->resize(675, 450); // as an 800 x 600 screen sizes it
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    QApplication::processEvents();
    QMdiArea *area = window_->mdiArea();
    ChannelForm &form = *window_->channelForm();
    ChannelGrid *grid = form.grid();
    auto *del = form.findChild<QPushButton *>(QStringLiteral("CmdCHDel"));
    ASSERT_NE(del, nullptr);
    ASSERT_GT(window_->channelSubWindow()->width(), area->viewport()->width());

    QScrollBar *across = area->horizontalScrollBar();
    QScrollBar *down = area->verticalScrollBar();
    ASSERT_TRUE(across->isVisible());
    EXPECT_FALSE(ShownInWorkspace(area, grid, grid->CellRect(0, 12)));
    PageToTheEnd(across);
    EXPECT_TRUE(ShownInWorkspace(area, grid, grid->CellRect(0, 11))); // OPTION
    EXPECT_TRUE(ShownInWorkspace(area, grid, grid->CellRect(0, 12))); // Alias
    EXPECT_TRUE(ShownInWorkspace(area, grid, grid->CellRect(1, 12)));

    PageToTheStart(across);
    if (down->isVisible())
        PageToTheEnd(down);
    for (const char *name : {"CmdCHUp", "CmdCHDown", "CmdCHDel"}) {
        auto *button = form.findChild<QPushButton *>(QLatin1String(name));
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_TRUE(ShownInWorkspace(area, button, button->rect())) << name;
    }
}
