/*
 * Plays a user at the keyboard and mouse of the channel grid and reads back what the grid, the
 * undo menu and the radio image then hold. StartOnSample() comes first: it opens the window that
 * the other helpers reach through window_ and keeps the opened image in opened_. Rows and columns
 * count from 1 in the helpers and are turned into the model's count from 0 where a point is
 * computed. Key presses and clicks are followed by a round of event processing, so a test can
 * check the result at once.
 */
#pragma once

// The main window on the sample data file with its channel editor in use,
// and the real key and mouse events the channel grid's tests give it.
#include "MainWindowFixture.h"

#include "channels/ChannelSheet.h"
#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "editors/ChannelGridCommands.h"
#include "model/ChannelCodec.h"

#include <QClipboard>
#include <QHeaderView>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>

namespace channelgridtest {

using namespace ChannelColumn;
inline const QString kEdit = QStringLiteral("miEdit");
inline const QString kSample = QStringLiteral(ZQP3_SAMPLE_DATA);

// The receive frequencies of the sample's channels 1 ... 10.
inline const QStringList kSampleRx = {"145.50000", "145.65000", "145.72500", "146.52000", "162.55000",
                                      "433.50000", "438.65000", "446.00625", "446.01875", "462.56250"};

class ChannelGridFixture : public MainWindowFixture {
protected:
    // The main window on the sample data file, its channel editor active.
    MDIForm1 &StartOnSample()
    {
        MDIForm1 &window = Start();
        window.OpenDataFile(kSample);
        // Taken after loading and before any edit, so a test can show that undoing its steps leads
        // back to an equal image.
        opened_ = state_.RadioImage;
        window.mdiArea()->setActiveSubWindow(window.channelSubWindow());
        Grid().setFocus();
        QApplication::processEvents();
        return window;
    }

    ChannelForm &Form() { return *window_->channelForm(); }
    ChannelGrid &Grid() { return *Form().grid(); }

    QWidget *Focused()
    {
        // Without a focus widget the window is activated first, and the window itself is the last
        // resort, so the key event has a receiver either way.
        if (!QApplication::focusWidget())
            QApplication::setActiveWindow(window_.get());
        return QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
    }
    void Keys(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Focused(), static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }
    void Undo() { Keys(Qt::Key_Z, Qt::ControlModifier); }
    QString UndoCaption() { return Bar().Caption(kEdit, QStringLiteral("miUndo")); }

    QPoint HeaderPoint(int row, bool lowerHalf = false)
    {
        // Scrolling comes before the position is read, since it changes the row's place in the
        // viewport.
        Grid().scrollTo(Grid().model()->index(row - 1, 0));
        const QHeaderView *header = Grid().verticalHeader();
        const int top = header->sectionViewportPosition(row - 1);
        const int size = header->sectionSize(row - 1);
        // A quarter or three quarters down the row: at a height of 24 pixels that is 6 or 18,
        // clear of the borders and of the middle.
        return {header->width() / 2, top + (lowerHalf ? size * 3 / 4 : size / 4)};
    }
    void ClickHeader(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(Grid().verticalHeader()->viewport(), Qt::LeftButton, modifiers, HeaderPoint(row));
        QApplication::processEvents();
    }
    QPoint CellPoint(int row, int col)
    {
        const QModelIndex cell = Grid().model()->index(row - 1, col - 1);
        Grid().scrollTo(cell);
        return Grid().visualRect(cell).center();
    }
    void ClickCell(int row, int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                   Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Grid().viewport(), button, modifiers, CellPoint(row, col));
        QApplication::processEvents();
    }
    // Makes a cell current with the arrow keys, from the top left cell.
    void GoToCell(int row, int col)
    {
        Grid().setFocus();
        // Ctrl+Home gives a known start, from which row - 1 steps down and col - 1 steps right
        // lead to the cell.
        Keys(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 1; i < row; ++i)
            Keys(Qt::Key_Down);
        for (int i = 1; i < col; ++i)
            Keys(Qt::Key_Right);
        ASSERT_EQ(Grid().Row(), row);
        ASSERT_EQ(Grid().Col(), col);
    }
    // Clicks an action of the grid's context menu, which must be open.
    void ClickMenuAction(const char *tool)
    {
        QMenu *menu = window_->gridCommands()->ContextMenu();
        // The menu may take a moment to show, and an action's place in it is of use only once it
        // is visible.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
        QAction *action = Bar().Tool(kEdit, QString::fromLatin1(tool));
        ASSERT_TRUE(menu->actions().contains(action)) << tool;
        const QRect where = menu->actionGeometry(action);
        QTest::mouseMove(menu, where.center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, where.center());
        QApplication::processEvents();
    }

    QString Rx(int row) { return Form().TextMatrix(row, Receive); }
    QStringList RxOf(int first, int last)
    {
        QStringList texts;
        for (int row = first; row <= last; ++row)
            texts.append(Rx(row));
        return texts;
    }
    ChannelTexts RowTexts(int row) { return Grid().sheet()->RowTexts(row); }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }

    // Answers the next message box with the button showing `caption` (its
    // access key removed), noting its text.
    void AnswerWith(const QString &caption, QString *text = nullptr)
    {
        // The answer runs when the box is open and this method has returned, so the caption is
        // captured by value; what `text` points to must live that long.
        WhenModal([caption, text](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            if (text)
                *text = box->text();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text().remove('&') == caption) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
            ADD_FAILURE() << "no button " << caption.toStdString();
            // The box is closed even without a match, as the command that opened it would
            // otherwise wait on.
            box->reject();
        });
    }

    MemoryImage opened_;
};
} // namespace channelgridtest
