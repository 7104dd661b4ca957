/*
 * Hosts a window in the MDI workspace from opening to closing. ShowIn names the controls, wraps
 * the window in a QMdiSubWindow, sizes it, shows it, focuses a control and last fits it to the
 * viewport. Afterwards the outer window is found again through parentWidget(), so the same methods
 * also work on a window that stands alone. Escape, Ctrl+W and Unload end in closeEvent, where
 * unloaded_ keeps the signal to a single emission.
 */
#include "childwindow/ChildWindow.h"

#include "childwindow/AccessibleNames.h"
#include "placement/WorkspacePlacement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

ChildWindow::ChildWindow(Frame frame, EscapeKey escape, QWidget *parent)
    : QWidget(parent), frame_(frame), escape_(escape)
{
}

QMdiSubWindow *ChildWindow::ShowIn(QMdiArea &area)
{
    Qt::WindowFlags flags;
    if (frame_ != Frame::Document) {
        flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint;
        if (frame_ == Frame::Sizable)
            flags |= Qt::WindowMinMaxButtonsHint;
    }
    NameControlsForScreenReaders();
    QMdiSubWindow *sub = area.addSubWindow(this, flags);
    const QSize designed = DesignedSize();
    if (designed.isValid()) {
        // The designed size gives way to the frame's minimum: 300x200 against a hint of 320x180
        // becomes 320x200.
        const QSize size = designed.expandedTo(sub->minimumSizeHint());
        if (frame_ == Frame::Fixed)
            sub->setFixedSize(size);
        else
            sub->resize(size);
    }
    BringToFront();
    if (QWidget *first = FirstFocus())
        first->setFocus(Qt::OtherFocusReason);
    FitInsideWorkspace();
    return sub;
}

QMdiSubWindow *ChildWindow::subWindow() const { return qobject_cast<QMdiSubWindow *>(parentWidget()); }

QWidget *ChildWindow::OuterWindow()
{
    if (QMdiSubWindow *sub = subWindow())
        return sub;
    return this;
}

void ChildWindow::BringToFront()
{
    QMdiSubWindow *sub = subWindow();
    if (!sub) {
        show();
        raise();
        return;
    }
    // show() alone would leave a minimised window minimised, hence showNormal().
    if (sub->isMinimized())
        sub->showNormal();
    else
        sub->show();
    show();
    if (QMdiArea *area = sub->mdiArea())
        area->setActiveSubWindow(sub);
    sub->raise();
}

void ChildWindow::FitInsideWorkspace()
{
    QMdiSubWindow *window = subWindow();
    if (!window || !window->mdiArea())
        return;
    // A window larger than the workspace (a large scale factor, a small
    // screen) gives up what its controls do not need, then moves inside.
    auto fit = [](QMdiSubWindow *sub) {
        if (!sub->mdiArea())
            return;
        const QSize workspace = sub->mdiArea()->viewport()->size();
        // The widget's minimum is raised by the frame around it: a 420x330 window holding a
        // 400x300 widget adds 20x30, so a widget minimum of 200x100 asks for 220x130. Without a
        // widget the invalid QSize() leaves the hint as it is.
        const QSize minimum = sub->minimumSizeHint().expandedTo(
            sub->widget() ? sub->widget()->minimumSize() + (sub->size() - sub->widget()->size()) : QSize());
        const QSize size = SizeInsideWorkspace(sub->size(), minimum, workspace);
        if (size != sub->size()) {
            // Equal minimum and maximum mark a window given a fixed size; resize() could not leave
            // those limits, so the limits themselves are changed.
            if (sub->minimumSize() == sub->maximumSize())
                sub->setFixedSize(size);
            else
                sub->resize(size);
        }
        sub->move(PlaceInsideWorkspace(sub->geometry(), workspace));
    };
    fit(window);
    // Once the window is polished its controls may take a little more room,
    // and the workspace may show scroll bars for it: it is fitted again then.
    QTimer::singleShot(0, window, [window, fit] { fit(window); });
}

void ChildWindow::Unload() { OuterWindow()->close(); }

void ChildWindow::Retranslate(int languageIndex)
{
    RefreshLanguage(languageIndex);
    NameControlsForScreenReaders();
}

void ChildWindow::NameControlsForScreenReaders() { ::NameControlsForScreenReaders(this, groupCaptions_); }

void ChildWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // An ignored close leaves unloaded_ false, so a later accepted one still emits.
    if (event->isAccepted() && !unloaded_) {
        unloaded_ = true;
        emit Unloaded();
    }
}

void ChildWindow::keyPressEvent(QKeyEvent *event)
{
    // Only what no control inside took arrives here: an open editor has
    // cancelled itself on Escape already.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    const bool escape = event->key() == Qt::Key_Escape && held == Qt::NoModifier;
    const bool ctrlW = event->key() == Qt::Key_W && held == Qt::ControlModifier;
    if ((escape && escape_ == EscapeKey::Closes) || ctrlW) {
        event->accept();
        Unload();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ClaimCloseKey(QEvent *event)
{
    // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead of
    // firing the shortcut.
    if (event->type() != QEvent::ShortcutOverride
        || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Close))
        return false;
    event->accept();
    return true;
}
