#include "shell/MainWindowFixture.h"
#include "support/EveryWindow.h"

#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "editors/frmMemoryMap.h"
#include "texts/StringTable.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Each window opens in either language and closes again, leaving the main
// window as it was: no modal window, no child window but the channel editor.
TEST_F(MainWindowFixture, EveryWindowOpensAndClosesInBothLanguages)
{
    MDIForm1 &window = Start();
    EveryWindow windows(window);
    ASSERT_EQ(EveryWindow::Names().size(), 18);
    for (int language : {1, 0}) {
        SCOPED_TRACE(language);
        windows.SetLanguage(language);
        EXPECT_EQ(state_.LanguageIndex, language);
        QStringList seen;
        windows.VisitEach([&](const QString &name, QWidget *top) {
            seen << name;
            EXPECT_TRUE(top->isVisible());
            EXPECT_EQ(EveryWindow::IsChildWindow(name),
                      qobject_cast<QMdiSubWindow *>(top->parentWidget()) != nullptr);
        });
        EXPECT_EQ(seen, EveryWindow::Names());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1);
    }
}

void SettleClosedWindows()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The command that checks while a child window is open, if any.
std::pair<const char *, const char *> CheckedTool(const QString &name)
{
    if (name == QLatin1String("ChannelForm"))
        return {"miProgram", "miCH-Information"};
    if (name == QLatin1String("frmSet"))
        return {"miProgram", "miFunctionSet"};
    if (name == QLatin1String("FrmBatch"))
        return {"miProgram", "miBatchEdit"};
    if (name == QLatin1String("frmCompare"))
        return {"miFile", "miCompare"};
    return {nullptr, nullptr};
}

// Escape and Ctrl+W, pressed on the control that has the focus as a window
// opens, close every child window; the channel editor, which shows the
// document itself, only on Ctrl+W (it hides, as by its close box).
TEST_F(MainWindowFixture, EscapeAndCtrlWCloseEveryChildWindowButTheChannelEditorOnEscape)
{
    MDIForm1 &window = Start();
    EveryWindow windows(window);
    int closedWindows = 0;
    for (const QString &name : EveryWindow::Names()) {
        if (!EveryWindow::IsChildWindow(name))
            continue;
        for (const QKeyCombination key :
             {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
            const bool escape = key.key() == Qt::Key_Escape;
            SCOPED_TRACE(name.toStdString() + (escape ? " Escape" : " Ctrl+W"));
            windows.Visit(name, [&](QWidget *top) {
                QPointer<QWidget> guard(top);
                // In Batch Edit the keys come from a field, whose key rules
                // pass them on.
                if (name == QLatin1String("FrmBatch"))
                    top->findChild<QLineEdit *>(QStringLiteral("TxtBatch1_1"))->setFocus();
                QWidget *focus = QApplication::focusWidget();
                ASSERT_TRUE(focus && top->isAncestorOf(focus)) << "the focus is not in the window";
                QTest::keyClick(focus, key.key(), key.keyboardModifiers());
                SettleClosedWindows();
                const auto [band, tool] = CheckedTool(name);
                if (name == QLatin1String("ChannelForm")) {
                    EXPECT_EQ(guard && guard->isVisible(), escape);
                    EXPECT_EQ(Checked(band, tool), escape);
                    return;
                }
                EXPECT_TRUE(guard.isNull());
                EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1);
                if (band) {
                    EXPECT_FALSE(Checked(band, tool));
                }
                ++closedWindows;
            });
        }
    }
    EXPECT_EQ(closedWindows, 10); // five windows, two keys each
}

// The two dialogs that stand for child windows, Write to Several Radios and
// the test mode, close on Ctrl+W as on Escape.
TEST_F(MainWindowFixture, CtrlWClosesTheFleetAndTestModeDialogs)
{
    MDIForm1 &window = Start();
    EveryWindow windows(window);
    for (const char *name : {"frmFleet", "frmTestMode"}) {
        SCOPED_TRACE(name);
        bool closed = false;
        EXPECT_TRUE(windows.Visit(QString::fromLatin1(name), [&](QWidget *top) {
            QTest::keyClick(top->focusWidget() ? top->focusWidget() : top, Qt::Key_W, Qt::ControlModifier);
            QApplication::processEvents();
            closed = !top->isVisible();
        }));
        EXPECT_TRUE(closed);
    }
}

// Escape in an open cell editor cancels the edit and nothing else; the next
// Escape closes the memory map, never the channel editor.
TEST_F(MainWindowFixture, EscapeInAnOpenCellEditorOnlyCancelsIt)
{
    MDIForm1 &window = Start();
    window.ShowMemoryMap();
    QPointer<frmMemoryMap> map = window.memoryMap();
    ASSERT_TRUE(map);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(map->EditedCell().has_value());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    SettleClosedWindows();
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->EditedCell().has_value());
    EXPECT_TRUE(map->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    SettleClosedWindows();
    EXPECT_TRUE(map.isNull());

    ChannelForm *channels = window.channelForm();
    window.mdiArea()->setActiveSubWindow(window.channelSubWindow());
    channels->grid()->setFocus();
    QTest::keyClick(channels->grid(), Qt::Key_1);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit *>(editor)) << "typing opens the cell editor";
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    SettleClosedWindows();
    EXPECT_TRUE(channels->isVisible());
    EXPECT_TRUE(Checked("miProgram", "miCH-Information"));
}

} // namespace
