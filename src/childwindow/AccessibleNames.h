#pragma once

#include <QHash>
#include <QString>

class QLabel;
class QWidget;

// The names a screen reader announces for the controls of one window, in
// the language of their captions:
// - a list, spin box or text field is named by its label (the label whose
//   buddy it is), without the access-key marker; its value stays its value;
// - where two controls of the window would be named alike ("Ascending" in
//   two groups), each gets its group's caption in front: "Receive:
//   Ascending". The group is the nearest enclosing group box, or a frame
//   given in groupCaptions with the label that captions it.
// A name set by the window itself is kept (it is taken as the control's own
// name); the names set here are replaced on every call, so they follow the
// captions after a language switch.
void NameControlsForScreenReaders(QWidget *top,
                                  const QHash<const QWidget *, const QLabel *> &groupCaptions = {});

// Lists (QComboBox) made from now on are named for screen readers by their
// accessible name where they have one, as other controls are; Qt's own
// interface gives a list's current entry as its name on Linux. Called once
// the application object exists, before the first window is made; calling
// it again does nothing.
void NameListsByTheirAccessibleNames();

// A caption as a screen reader reads it: "&File" is "File", "文件(&F)" is
// "文件(F)", "&&" is "&".
QString SpokenCaption(const QString &caption);
