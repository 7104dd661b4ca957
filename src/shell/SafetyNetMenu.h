#pragma once

#include "history/SafetyNet.h"
#include "history/SafetyNetUi.h"

#include <QObject>

#include <functional>
#include <memory>

class CommandBar;
class ProgramState;
class QWidget;

// The main window's side of the safety net: the Edit menu's Undo and Redo
// (naming the step, enabled only when there is one), the recent-file entries
// of the File menu, and the message boxes the safety net asks for.
class SafetyNetMenu : public QObject, private SafetyNetUi {
    Q_OBJECT

public:
    // reloadImage reloads every window that shows the image and the title.
    SafetyNetMenu(ProgramState &state, CommandBar &bar, QWidget &window, const QString &dataFolder,
                  std::function<void()> reloadImage);
    ~SafetyNetMenu() override;

    SafetyNet &net() { return *net_; }

    // Captions, enabled states and visibility of Undo, Redo and the recent
    // entries in the current language.
    void RefreshTools();

private:
    void ReloadImage() override;
    void SafetyStateChanged() override;
    void Tell(const QString &text) override;
    bool AskYesNo(const QString &text) override;

    ProgramState &state_;
    CommandBar &bar_;
    QWidget &window_;
    std::function<void()> reloadImage_;
    std::unique_ptr<SafetyNet> net_;
};
