/*
 * Finds the controls of a window that Tab can reach, walks them with real key presses, and
 * compares the order reached with the layout on screen. TabControls supplies the list that TabWalk
 * uses to map the focus widget back to a control, and the walk's result is what ScreenOrderFaults
 * takes. Faults are collected as text and not asserted on the spot, so one run can report several.
 * Further helpers check access keys, find the label of a control, open menus by key, and run a
 * given check over the windows in both languages.
 */
#include "KeyboardWalk.h"

#include "AccessKeys.h"
#include "support/EveryWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The outermost control inside `top` whose focus goes to `widget` (a spin
// box for its line edit; not a window that hands its focus on).
QWidget *StandsFor(QWidget *top, QWidget *widget)
{
    // Climbs to `top` without stopping at the first match, so the outermost ancestor that hands
    // its focus to `widget` wins.
    QWidget *control = widget;
    for (QWidget *up = widget->parentWidget(); up && up != top; up = up->parentWidget()) {
        if (!(up->focusPolicy() & Qt::TabFocus))
            continue;
        QWidget *proxy = up->focusProxy();
        // A proxy can have a proxy of its own: if A hands on to B and B to C, the focus lands on
        // C, so A stands for C.
        while (proxy && proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (proxy == widget)
            control = up;
    }
    return control;
}

// Position and size in the coordinates of `top`, so that widgets with different parents can be
// compared.
QRect RectIn(QWidget *top, QWidget *widget)
{
    return QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
}

// The group boxes around a control, outermost first.
QList<QWidget *> BoxesAround(QWidget *top, QWidget *control)
{
    QList<QWidget *> boxes;
    for (QWidget *up = control->parentWidget(); up && up != top; up = up->parentWidget()) {
        // Climbing meets the innermost box first; prepending puts the outermost at index 0, so
        // equal indexes in two lists mean equal depth.
        if (qobject_cast<QGroupBox *>(up))
            boxes.prepend(up);
    }
    return boxes;
}

bool SameRow(const QRect &a, const QRect &b)
{
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. Heights 20 and 30 at
    // tops 0 and 8 overlap by 12, and 24 > 20 makes one row; at tops 0 and 10 the overlap is 10,
    // and 20 > 20 fails. Rectangles apart give zero or less.
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    return overlap * 2 > std::min(a.height(), b.height());
}

// Both edges count as inside, so one shared pixel column is enough: with left 0 and width 10, a
// neighbour at left 9 shares the column and one at left 10 does not.
bool SameColumn(const QRect &a, const QRect &b) { return a.left() <= b.right() && b.left() <= a.right(); }

// An option button Tab passes by: one of an exclusive group that is not the
// group's checked one (Tab stops once on a group; the arrow keys move in it).
bool PassedByTab(QWidget *widget)
{
    auto *option = qobject_cast<QRadioButton *>(widget);
    if (!option || option->isChecked())
        return false;
    QList<QAbstractButton *> group;
    // An exclusive button group decides first, since its members may have different parents.
    // Otherwise auto-exclusive buttons are grouped by their direct parent. If neither applies the
    // list stays empty and the button counts as a stop.
    if (option->group() && option->group()->exclusive())
        group = option->group()->buttons();
    else if (option->autoExclusive() && option->parentWidget())
        group = option->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
    // The button is passed by only if Tab has a checked, shown and enabled one to stop at instead.
    // In a group with nothing checked the buttons remain stops.
    return std::any_of(group.begin(), group.end(), [option](QAbstractButton *other) {
        return other != option && other->isChecked() && other->isVisible() && other->isEnabled();
    });
}

// Returns the raw text, which the access key check needs with its key marker; other kinds of
// widget give an empty string.
QString CaptionOf(QWidget *widget)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *box = qobject_cast<QGroupBox *>(widget))
        return box->title();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return {};
}

} // namespace

QList<QWidget *> TabControls(QWidget *top, bool disabledToo)
{
    QList<QWidget *> controls;
    // findChildren follows the object tree and not the Tab order, so the result serves for looking
    // controls up, not as an expected order.
    for (QWidget *widget : top->findChildren<QWidget *>()) {
        // A widget with a focus proxy is skipped because the focus goes to the proxy's target;
        // StandsFor leads from that target back to the control.
        if (widget->isWindow() || !widget->isVisibleTo(top) || (!widget->isEnabled() && !disabledToo)
            || !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() || PassedByTab(widget))
            continue;
        QWidget *control = StandsFor(top, widget);
        if (!controls.contains(control))
            controls.append(control);
    }
    return controls;
}

QWidget *ControlOf(QWidget *focus, const QList<QWidget *> &controls)
{
    // Starts at the focus widget itself and takes the nearest listed ancestor. The climb ends at a
    // window, so focus in a dialog or popup is not credited to a control of the window behind it.
    // A null `focus` gives nullptr.
    for (QWidget *widget = focus; widget; widget = widget->parentWidget()) {
        if (controls.contains(widget))
            return widget;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

QString Describe(QWidget *control)
{
    // Null is allowed because the fault texts pass in the focus widget, and there may be none.
    if (!control)
        return QStringLiteral("nothing");
    QString text = QStringLiteral("%1 %2").arg(QString::fromLatin1(control->metaObject()->className()),
                                               control->objectName());
    const QString caption = CaptionOf(control);
    if (!caption.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(caption);
    return text;
}

QList<QWidget *> TabWalk(QWidget *top, const QList<QWidget *> &controls, QStringList &faults)
{
    QList<QWidget *> visited;
    // Without a window manager nothing activates a window that opens; a
    // desktop does.
    if (QApplication::activeWindow() != top->window()) {
        top->window()->activateWindow();
        // A timeout is noted as a fault but does not end the walk; the focus check below decides
        // whether it can start.
        if (!QTest::qWaitFor([top] { return QApplication::activeWindow() == top->window(); }))
            faults << QStringLiteral("the window does not become active");
    }
    QWidget *first = ControlOf(QApplication::focusWidget(), controls);
    if (!first || !top->isAncestorOf(first)) {
        faults << QStringLiteral(
                      "when the window opens, the focus is on %1 in %2, not on one of its controls")
                      .arg(Describe(QApplication::focusWidget()), Describe(QApplication::activeWindow()));
        return visited;
    }
    visited << first;
    // A control may keep Tab for stops of its own (the links of a text
    // browser) before it lets the focus go on; it may not keep it for good.
    constexpr int kStopsInsideAControl = 100;
    int stopsInside = 0;
    for (;;) {
        // The focus widget is not null here: the loop goes on only after the last focus was
        // matched to a control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QWidget *control = ControlOf(focus, controls);
        // Must come before the test for staying in one control, which would otherwise report a
        // lone control as one that Tab cannot leave.
        if (control == first && controls.size() == 1)
            return visited; // the only control: Tab stays
        // Must come before the test for being back at `first`: when the first control has inner
        // stops, Tab stays in it at the start, and the walk would end there as if complete.
        if (control && control == visited.constLast()) {
            // A hundred Tabs in a row may stay in the control; the next one that still does is the
            // fault.
            if (++stopsInside > kStopsInsideAControl) {
                faults << QStringLiteral("Tab never leaves %1").arg(Describe(control));
                return visited;
            }
            continue;
        }
        stopsInside = 0;
        if (control == first)
            return visited;
        if (!control) {
            faults << QStringLiteral("Tab after %1 leaves the window for %2")
                          .arg(Describe(visited.constLast()), Describe(focus));
            return visited;
        }
        // Catches a loop that leaves out the start, such as A, B, C, B. Without this test the walk
        // would go round B and C for good.
        if (visited.contains(control)) {
            faults << QStringLiteral("Tab after %1 comes back to %2 before reaching %3 again")
                          .arg(Describe(visited.constLast()), Describe(control), Describe(first));
            return visited;
        }
        visited << control;
    }
}

bool BeforeOnScreen(QWidget *top, QWidget *a, QWidget *b)
{
    // Compare the units the two belong to at the level where they part: the
    // outermost group box around one that is not around the other.
    const QList<QWidget *> boxesA = BoxesAround(top, a);
    const QList<QWidget *> boxesB = BoxesAround(top, b);
    qsizetype shared = 0;
    // Counts the boxes both controls are in. With a in G1 and G2 and b in G1 only, `shared` is 1,
    // so G2 as a whole is compared with b itself.
    while (shared < boxesA.size() && shared < boxesB.size() && boxesA.at(shared) == boxesB.at(shared))
        ++shared;
    QWidget *unitA = shared < boxesA.size() ? boxesA.at(shared) : a;
    QWidget *unitB = shared < boxesB.size() ? boxesB.at(shared) : b;
    const QRect ra = RectIn(top, unitA);
    const QRect rb = RectIn(top, unitB);
    // The row test comes first, so left and right decide for two units that overlap both ways. The
    // comparisons are strict, so a control does not come before itself, which ScreenOrderFaults
    // relies on.
    if (SameRow(ra, rb))
        return ra.left() < rb.left();
    if (SameColumn(ra, rb))
        return ra.top() < rb.top();
    // False for both orders of the pair means that either order is acceptable.
    return false;
}

QStringList ScreenOrderFaults(QWidget *top, const QList<QWidget *> &visited)
{
    QStringList faults;
    if (visited.isEmpty())
        return faults;
    // Tab goes round: start where nothing comes before.
    qsizetype start = 0;
    for (qsizetype i = 0; i < visited.size(); ++i) {
        // Takes the first such control in Tab order. If there is none, because the comparisons
        // form a circle, the walk is judged from where it began.
        if (std::none_of(visited.begin(), visited.end(),
                         [&](QWidget *other) { return BeforeOnScreen(top, other, visited.at(i)); })) {
            start = i;
            break;
        }
    }
    // With start 2, the walk C, D, A, B becomes A, B, C, D.
    QList<QWidget *> order = visited.mid(start) + visited.mid(0, start);
    for (qsizetype j = 1; j < order.size(); ++j) {
        for (qsizetype i = 0; i < j; ++i) {
            if (BeforeOnScreen(top, order.at(j), order.at(i))) {
                faults << QStringLiteral("Tab reaches %1 after %2, which comes after it on screen")
                              .arg(Describe(order.at(j)), Describe(order.at(i)));
                // One fault for a control is enough, even if it should come before several of
                // those already reached.
                break;
            }
        }
    }
    return faults;
}

QStringList WindowAccessKeyFaults(QWidget *top, const QStringList &alsoTaken)
{
    QStringList faults;
    QHash<QChar, QString> taken;
    for (const QString &caption : alsoTaken)
        taken.insert(AccessKey(caption), caption);
    for (QWidget *widget : top->findChildren<QWidget *>()) {
        // Widgets in a dialog or other window below `top` are left out; their keys work only in
        // their own window.
        if (!widget->isVisibleTo(top) || widget->window() != top->window())
            continue;
        const bool keyed = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QGroupBox *>(widget)
            || qobject_cast<QLabel *>(widget);
        if (!keyed)
            continue;
        const QString caption = CaptionOf(widget);
        const QChar key = AccessKey(caption);
        if (key.isNull())
            continue;
        auto *label = qobject_cast<QLabel *>(widget);
        if (label && !label->buddy()) {
            faults << QStringLiteral("%1 has an access key but no buddy to take it").arg(Describe(widget));
            // Such a label does not claim the key, so another control using it is not reported as
            // well.
            continue;
        }
        // The first caption found keeps the key, so a third user of it is also reported against
        // the first.
        if (taken.contains(key))
            faults << QStringLiteral("\"%1\" and %2 share the access key %3")
                          .arg(taken.value(key), Describe(widget), key);
        else
            taken.insert(key, caption);
    }
    return faults;
}

QLabel *LabelOf(QWidget *top, QWidget *control)
{
    const QList<QLabel *> labels = top->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // A buddy link settles it, wherever the label stands and whether or not it is shown.
        if (label->buddy() == control)
            return label;
    }
    const QRect at = RectIn(top, control);
    QLabel *nearest = nullptr;
    for (QLabel *label : labels) {
        // A label with a buddy that gets this far names some other control, so it cannot serve as
        // the nearest one.
        if (!label->isVisibleTo(top) || label->text().trimmed().isEmpty() || label->buddy())
            continue;
        const QRect rect = RectIn(top, label);
        if (!SameRow(rect, at) || rect.left() >= at.left())
            continue;
        // The label with the largest left edge wins: for a control at 150, a label at 80 beats one
        // at 10.
        if (!nearest || rect.left() > RectIn(top, nearest).left())
            nearest = label;
    }
    return nearest;
}

void PressMenuPath(QWidget *window, const QList<QChar> &keys)
{
    // The whole path is checked before the first key is pressed, so a missing key does not leave a
    // menu half open. A failed ASSERT returns from this function only; the caller runs on. `keys`
    // must not be empty, as the first one is read without a check.
    for (qsizetype i = 0; i < keys.size(); ++i)
        ASSERT_FALSE(keys.at(i).isNull()) << "step " << i << " has no access key";
    QTest::keyClick(window, keys.front().toLower().toLatin1(), Qt::AltModifier);
    for (qsizetype i = 1; i < keys.size(); ++i) {
        // Asked for again at each step, because a submenu that opened has become the active popup.
        QWidget *menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << "no menu open before key " << i;
        QTest::keyClick(menu, keys.at(i).toLower().toLatin1());
    }
}

void ExpectNoFaultsInAnyWindow(MDIForm1 &main,
                               const std::function<QStringList(const QString &name, QWidget *top)> &faultsOf)
{
    EveryWindow windows(main);
    for (int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "English" : "Chinese");
        windows.SetLanguage(language);
        windows.VisitEach([&](const QString &name, QWidget *top) {
            if (name == QLatin1String("MDIForm1"))
                return;
            const QStringList faults = faultsOf(name, top);
            // EXPECT and not ASSERT, so a window with faults does not keep the remaining windows
            // from being checked.
            EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n"
                                          << faults.join(QLatin1Char('\n')).toStdString();
        });
    }
}
