// Every window from the keyboard alone: Tab reaches each control in screen
// order, access keys are unique within a window in both languages, and the
// channel editor and the memory map work from opening without a mouse.

#include "AccessKeys.h"
#include "KeyboardWalk.h"
#include "MainWindowFixture.h"

#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "shell/CommandBarLayout.h"
#include "shell/frmGuide.h"
#include "support/EveryWindow.h"

#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

#include <QAction>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

class WindowKeysTest : public MainWindowFixture {
protected:
    // The menu bar's access keys: a child window lives in the main window,
    // where Alt with one of them opens a menu.
    QStringList MenuBarCaptions()
    {
        QStringList captions;
        for (QAction *entry : window_->menuBar()->actions())
            captions << entry->text();
        return captions;
    }
};

TEST_F(WindowKeysTest, TabReachesEveryControlInScreenOrder)
{
    Start();
    int walkedControls = 0;
    ExpectNoFaultsInAnyWindow(*window_, [&](const QString &name, QWidget *top) {
        // The find bar is part of the channel editor's round.
        QWidget *walked = name == QLatin1String("ChannelFindBar") ? window_->channelForm() : top;
        const QList<QWidget *> controls = TabControls(walked);
        QStringList faults;
        const QList<QWidget *> visited = TabWalk(walked, controls, faults);
        for (QWidget *control : controls) {
            if (!visited.contains(control))
                faults << QStringLiteral("Tab never reaches %1").arg(Describe(control));
        }
        walkedControls += int(visited.size());
        return faults + ScreenOrderFaults(walked, visited);
    });
    // Sixteen windows in two languages, most with several controls.
    EXPECT_GT(walkedControls, 160);
}

// What was reachable only by the mouse: the guide's buttons, the whole
// diagnosis of a port's device, the print preview's tools and Print.
TEST_F(WindowKeysTest, TabReachesTheGuidesButtonsThePortDiagnosisAndThePreviewsPrint)
{
    Start();
    EveryWindow windows(*window_);
    struct Reached {
        const char *window;
        QStringList controls; // object names, or "Print" for the preview's tool
    };
    const Reached cases[] = {
        {"frmGuide", {"CmdBack", "CmdForward", "CmdContents", "CmdClose"}},
        {"frmPorts", {"txtDiagnosis"}},
        {"frmPreview", {"Print"}},
    };
    for (const Reached &expected : cases) {
        SCOPED_TRACE(expected.window);
        windows.Visit(QString::fromLatin1(expected.window), [&](QWidget *top) {
            if (auto *guide = qobject_cast<frmGuide *>(top)) {
                // Back and Forward take the focus once there is somewhere to go.
                const QUrl start = guide->browser()->source();
                guide->browser()->setSource(start.resolved(QUrl(QStringLiteral("channels.html"))));
                guide->browser()->setSource(start.resolved(QUrl(QStringLiteral("files.html"))));
                guide->browser()->backward();
                guide->browser()->setFocus();
            }
            if (auto *toolbar = top->findChild<QToolBar *>()) {
                // Wide enough that no tool waits behind the toolbar's
                // extension button (a narrow preview still prints by Ctrl+P).
                top->resize(std::max(top->width(), toolbar->sizeHint().width() + 40), top->height());
                QApplication::processEvents();
            }
            QStringList faults;
            const QList<QWidget *> visited = TabWalk(top, TabControls(top), faults);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            QStringList names;
            for (QWidget *control : visited) {
                names << control->objectName();
                if (auto *toolbar = qobject_cast<QToolBar *>(control->parentWidget())) {
                    for (QAction *action : toolbar->actions()) {
                        if (toolbar->widgetForAction(action) == control
                            && action->objectName() == "actPrint") {
                            names << QStringLiteral("Print");
                            EXPECT_EQ(action->shortcut(), QKeySequence(QKeySequence::Print));
                        }
                    }
                }
            }
            QStringList actions;
            if (auto *toolbar = top->findChild<QToolBar *>()) {
                for (QAction *action : toolbar->actions())
                    actions << action->text() + QLatin1Char('=') + action->objectName();
            }
            for (const QString &control : expected.controls)
                EXPECT_TRUE(names.contains(control))
                    << control.toStdString() << " not in " << names.join(' ').toStdString() << " (tools "
                    << actions.join(' ').toStdString() << ")";
        });
    }
}

TEST_F(WindowKeysTest, AccessKeysAreUniqueWithinEveryWindowInBothLanguages)
{
    Start();
    ExpectNoFaultsInAnyWindow(*window_, [&](const QString &, QWidget *top) {
        return WindowAccessKeyFaults(top, top->window() == window_.get() ? MenuBarCaptions() : QStringList());
    });
}

// The channel editor from the keyboard alone: Alt+P, C hides it and shows
// it again with the grid in focus; the arrows move the current cell, typing
// and Enter edit it.
TEST_F(WindowKeysTest, TheChannelEditorWorksFromOpeningWithoutAMouse)
{
    Start();
    ChannelForm *form = window_->channelForm();
    ChannelGrid *grid = form->grid();
    auto keyOf = [&](const char *band, const char *tool) { return AccessKey(Bar().Caption(band, tool)); };
    EXPECT_EQ(QApplication::focusWidget(), grid) << Describe(QApplication::focusWidget()).toStdString();
    const QList<QChar> channelInformation = {keyOf(MenuBarBand, "miProgram"),
                                             keyOf("miProgram", "miCH-Information")};
    PressMenuPath(window_.get(), channelInformation);
    EXPECT_FALSE(form->isVisible());
    PressMenuPath(window_.get(), channelInformation);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid) << Describe(QApplication::focusWidget()).toStdString();

    auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
    for (const char ch : QByteArray("146.52"))
        QTest::keyClick(QApplication::focusWidget(), ch);
    press(Qt::Key_Return);
    EXPECT_EQ(form->TextMatrix(3, 1), "146.52000");
    // The new channel's next cell is current, and the keyboard is back on
    // the grid.
    EXPECT_EQ(QApplication::focusWidget(), grid);
    press(Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 2);
}

} // namespace
