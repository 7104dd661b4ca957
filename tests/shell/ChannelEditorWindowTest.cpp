#include "MainWindowFixture.h"

#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "support/ScrollInput.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QWindow>

namespace {
// A button of a child window's title bar, in the child window's coordinates.
QPoint TitleBarButton(QMdiSubWindow *sub, QStyle::SubControl button)
{
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.subControls = button;
    option.titleBarFlags = sub->windowFlags();
    option.titleBarState = sub->windowState();
    option.rect =
        QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &option, button, sub).center();
}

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

// On an 800 x 600 screen the channel editor is wider than the workspace
// would hold at its natural size: it opens inside the workspace, close box
// and buttons in view, and its grid scrolls to every column.
TEST_F(MainWindowFixture, OnASmallScreenTheChannelEditorFitsAndItsGridScrollsToEveryColumn)
{
    window_ = std::make_unique<MDIForm1>(state_);
    window_->resize(675, 450); // as an 800 x 600 screen sizes it
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    QApplication::processEvents();
    QMdiArea *area = window_->mdiArea();
    ChannelForm &form = *window_->channelForm();
    ChannelGrid *grid = form.grid();
    QMdiSubWindow *sub = window_->channelSubWindow();
    // The editor fits itself to the workspace's width once the window is
    // laid out; its buttons need a little more than the workspace's height,
    // so the workspace scrolls down to them.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return sub->x() == 0 && sub->width() <= area->viewport()->width(); }, 2000))
        << sub->x() << " " << sub->width() << " in " << area->viewport()->width();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());

    QScrollBar *across = grid->horizontalScrollBar();
    ASSERT_TRUE(across->isVisible());
    EXPECT_FALSE(ShownInWorkspace(area, grid, grid->CellRect(0, 12)));
    PageToTheEnd(across);
    EXPECT_TRUE(ShownInWorkspace(area, grid, grid->CellRect(0, 11))); // OPTION
    EXPECT_TRUE(ShownInWorkspace(area, grid, grid->CellRect(0, 12))); // Alias
    EXPECT_TRUE(ShownInWorkspace(area, grid, grid->CellRect(1, 12)));

    if (area->verticalScrollBar()->isVisible())
        PageToTheEnd(area->verticalScrollBar());
    for (const char *name : {"CmdCHUp", "CmdCHDown", "CmdCHDel"}) {
        auto *button = form.findChild<QPushButton *>(QLatin1String(name));
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_TRUE(ShownInWorkspace(area, button, button->rect())) << name;
    }
}

// A channel editor minimised by its title bar and shown again by its tool
// comes back normal, not as a title bar.
TEST_F(MainWindowFixture, AMinimisedChannelEditorComesBackNormalThroughItsTool)
{
    MDIForm1 &window = Start();
    QMdiSubWindow *sub = window.channelSubWindow();
    const QPoint minimise = TitleBarButton(sub, QStyle::SC_TitleBarMinButton);
    QTest::mouseMove(sub, minimise); // the title bar acts on the control under the mouse
    QTest::mouseClick(sub, Qt::LeftButton, {}, minimise);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sub->isMinimized(); }, 2000));

    Click("miProgram", "miCH-Information"); // still marked: hides it
    EXPECT_FALSE(sub->isVisible());
    Click("miProgram", "miCH-Information");
    EXPECT_TRUE(sub->isVisible());
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_TRUE(window.channelForm()->grid()->isVisible());
    EXPECT_TRUE(Checked("miProgram", "miCH-Information"));
}

// The child windows show the program's icon, not the toolkit's logo.
TEST_F(MainWindowFixture, ChildWindowsShowTheProgramsIcon)
{
    MDIForm1 &window = Start();
    QMdiSubWindow *sub = window.channelSubWindow();
    const QIcon program = window.windowIcon();
    ASSERT_FALSE(program.isNull());
    const QImage expected = program.pixmap(16, 16).toImage();
    EXPECT_EQ(sub->windowIcon().pixmap(16, 16).toImage(), expected);
    EXPECT_NE(sub->style()->standardIcon(QStyle::SP_TitleBarMenuButton).pixmap(16, 16).toImage(), expected);

    // The title bar paints it: painting the program's icon over its icon
    // place changes (almost) nothing, painting the logo changes much.
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.titleBarFlags = sub->windowFlags();
    option.rect =
        QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
    const QRect place =
        sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarSysMenu, sub);
    ASSERT_TRUE(place.isValid());
    const QImage painted = sub->grab(place).toImage().convertToFormat(QImage::Format_ARGB32);
    auto changeByPainting = [&](const QIcon &icon) {
        QImage image = painted;
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
        painter.end();
        qint64 change = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb a = image.pixel(x, y), b = painted.pixel(x, y);
                change += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                    + std::abs(qBlue(a) - qBlue(b));
            }
        }
        return change;
    };
    const qint64 byProgram = changeByPainting(program);
    const qint64 byLogo = changeByPainting(sub->style()->standardIcon(QStyle::SP_TitleBarMenuButton));
    EXPECT_LT(byProgram * 4, byLogo);
}
