#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Walks over a window's controls as the keyboard and a screen reader reach
// them.

class MDIForm1;
class QLabel;

// The controls of `top` that Tab can reach: shown, enabled and taking focus
// by Tab, and of a group of option buttons only the checked one. Each is the
// widget that stands for the control on screen (a spin box, not the line
// edit inside it that takes the focus for it).
// With `disabledToo` the controls disabled for now count as well.
QList<QWidget *> TabControls(QWidget *top, bool disabledToo = false);

// The control among `controls` that a focus widget belongs to, or nullptr.
QWidget *ControlOf(QWidget *focus, const QList<QWidget *> &controls);

// "QComboBox CboSet0 "High"": enough to find a control named in a fault.
QString Describe(QWidget *control);

// Presses Tab on the focus widget, as the user would, until the focus is
// back on the control it started from; returns the controls in the order
// Tab reached them, starting with the one in focus. Tab stops inside a
// control (a text browser's links) are passed over, up to a hundred. A focus
// that leaves `top`, or stays in one control, ends the walk with a fault.
QList<QWidget *> TabWalk(QWidget *top, const QList<QWidget *> &controls, QStringList &faults);

// Screen order, the order Tab must follow. The group boxes holding controls
// are units: a box is placed where it stands, and its controls follow each
// other inside it by the same rule. Two units share a row when their heights
// overlap by more than half the smaller one: then the one further left comes
// first. Otherwise, when their widths overlap they share a column: then the
// higher one comes first. Units that share neither (one lies below and beside
// the other) may come in either order, so both a row after row and a column
// after column reading of two columns are screen order. Returns true when
// `a` must come before `b`.
bool BeforeOnScreen(QWidget *top, QWidget *a, QWidget *b);

// The faults of a Tab order against screen order: the walk is taken round
// to begin at the control nothing comes before, then each control reached
// after one that comes later on screen is named.
QStringList ScreenOrderFaults(QWidget *top, const QList<QWidget *> &visited);

// Access keys within a window: the shown buttons, check boxes, option
// buttons, group boxes and labels with a buddy. Names two captions with one
// key, and a label with an access key but no buddy to take it.
QStringList WindowAccessKeyFaults(QWidget *top, const QStringList &alsoTaken = {});

// Opens a menu as a user does from the keyboard: Alt with the first access
// key on the window, then each further key on the menu that popped up.
void PressMenuPath(QWidget *window, const QList<QChar> &keys);

// The label that names a control: the label whose buddy it is, or else the
// nearest label with text left of it in its row; nullptr when none.
QLabel *LabelOf(QWidget *top, QWidget *control);

// Opens every window but the main window (whose controls are those of its
// child windows, each walked on its own) in English and then in Chinese,
// and fails the test with the faults `faultsOf` finds in each, naming the
// window.
void ExpectNoFaultsInAnyWindow(MDIForm1 &main,
                               const std::function<QStringList(const QString &name, QWidget *top)> &faultsOf);
