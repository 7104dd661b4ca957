#pragma once

#include <QString>

// What the safety net needs from the windows. The main window implements it
// with the channel editor, its menus and message boxes; tests implement it
// with a script.
class SafetyNetUi {
public:
    virtual ~SafetyNetUi() = default;

    // RadioImage (and perhaps the baseline and CurrentFileName) was put back
    // by an undo, a redo or a recovery: reload every window that shows the
    // image and rebuild the title.
    virtual void ReloadImage() = 0;

    // The steps that can be undone or redone, or the recent files, changed.
    virtual void SafetyStateChanged() = 0;

    // A warning with an OK button.
    virtual void Tell(const QString &text) = 0;

    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString &text) = 0;
};
