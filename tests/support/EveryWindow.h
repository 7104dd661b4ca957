#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class MDIForm1;
class QWidget;

// Every window and dialog of the program, opened as a user opens it: menu
// and toolbar clicks through the command bar, the channel editor's hidden
// gestures, the buttons of the window that leads to a dialog. A modal dialog
// is shown for real (its exec() runs); what the test looks at runs while it
// is up, and the dialog is closed again before Visit returns.
//
// The main window must be shown (MainWindowFixture::Start). Link with
// tests/shell/ShellTestSupport.cpp.
class EveryWindow {
public:
    explicit EveryWindow(MDIForm1 &main);
    ~EveryWindow();

    // The names of the windows, each once, in the order VisitEach goes:
    // MDIForm1, ChannelForm, ChannelFindBar, frmSet, FrmBatch, frmMemoryMap,
    // frmCompare, frmRadioRead, frmCloneRead, frmCloneWrite,
    // OutOfBandQuestion, frmFleet, frmModel, frmAbout, frmPorts, frmTestMode,
    // frmPreview, frmGuide.
    static QStringList Names();
    // Whether the window lives in the main window's workspace (a child
    // window; its top widget's parent is the QMdiSubWindow).
    static bool IsChildWindow(const QString &name);

    // Opens `name`, runs `look` on its top widget (the dialog, or the form
    // inside its child window, or the main window itself) and closes it
    // again as a user would. Returns false, with a test failure, when the
    // window did not open.
    bool Visit(const QString &name, const std::function<void(QWidget *)> &look);
    // Visit for every name.
    void VisitEach(const std::function<void(const QString &name, QWidget *top)> &look);

    // Setup > Language > English (0) or Chinese (1), clicked in the menu.
    void SetLanguage(int languageIndex);

private:
    struct Parts;
    MDIForm1 &main_;
    std::unique_ptr<Parts> parts_;
};
