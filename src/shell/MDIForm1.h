#pragma once

#include "comparewindow/frmCompare.h"
#include "editors/ChannelForm.h"
#include "editors/ChannelGridCommands.h"
#include "editors/frmSet.h"
#include "editors/frmMemoryMap.h"
#include "editors/FrmBatch.h"
#include "files/FileCommandUi.h"
#include "linkdiagnosis/SerialDeviceList.h"
#include "shell/QtTranslation.h"
#include "shell/frmGuide.h"

#include <QHash>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include "link/PortProbe.h"
#include "link/SerialPortNames.h"

#include <array>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CommandBar;
class FileCommands;
class MainStatusBar;
class ProgramState;
class SafetyNetMenu;
class QMdiArea;
class QMdiSubWindow;

// The main window: an MDI area holding the channel editor, the command bar
// (menus and the toolbar "tlbAction"), the status bar MSBar, the port probe
// and the file dialogs. Constructing it runs the start-up; closing it stores
// the settings and ends the program.
class MDIForm1 : public QMainWindow, private FileCommandUi {
    Q_OBJECT

public:
    explicit MDIForm1(ProgramState &state, QWidget *parent = nullptr);
    ~MDIForm1() override;

    // Probes port n (1 ... 4) as the start-up does and, once the probe has
    // ended, enables its menu entry when the port's device could be opened
    // and written to (disables it otherwise). Returns at once.
    void CheckPort(int portNumber);
    // Probes every port; PortsChecked() follows once all have ended.
    void CheckPorts();
    // Probes under way, or the first ones still waiting for the first paint.
    bool PortChecksRunning() const;

    // Captions, tooltips and check marks of the command bar and the port
    // panel in the current language.
    void RefreshMainFace();

    // Opens a data file given on the command line, as Open would after the
    // user picked it.
    void OpenDataFile(const QString &path);

    // Offers back the unsaved changes of sessions that ended without saving
    // them (a crash, or an exit with unsaved changes). The program calls it
    // once the window is shown.
    void OfferRecovery();

    // The dispatcher: every click of a command tool lands here.
    void ToolClick(const QString &toolName);

    // Stores the channel grid and shows the memory map (or brings an open
    // one to the front), as the channel editor's maintenance gesture does.
    void ShowMemoryMap();
    frmMemoryMap *memoryMap() const { return OpenChild<frmMemoryMap>(); }

    // Shows the Compare window (or brings an open one to the front).
    void ShowCompare();
    frmCompare *compareForm() const { return OpenChild<frmCompare>(); }
    // The user guide's window while it is open.
    frmGuide *guideForm() const { return OpenChild<frmGuide>(); }

    // The child windows, one row each: the key is the window's object name.
    struct ChildWindowRow {
        const char *key;
        const char *band = nullptr; // the command that opens it (none: the memory map,
        const char *tool = nullptr; // opened by the channel editor's gesture)
        bool storesGridFirst = false;
        bool toggles = false;                  // a second click closes it
        bool checkMark = false;                // the command is checked while it is open
        std::function<ChildWindow *()> make;   // makes it and connects what is its own
        std::function<void()> shown = nullptr; // after each showing
        QPointer<ChildWindow> window;          // while it is open
    };
    const std::vector<ChildWindowRow> &childWindows() const { return childWindows_; }
    // Opens the child window of the row `key` or brings an open one to the
    // front; its command (byCommand) closes it instead when the command
    // toggles and the window is on show.
    void OpenChildWindow(const char *key, bool byCommand = false);
    // Where Write to Several Radios finds the serial devices it lists (the
    // system's, unless a test puts its own here).
    void SetSerialDeviceSource(std::function<QList<SerialDeviceInfo>()> source)
    {
        serialDevices_ = std::move(source);
    }

    CommandBar *commandBar() const { return bar_; }
    MainStatusBar *MSBar() const { return statusBar_; }
    QMdiArea *mdiArea() const { return mdiArea_; }
    ChannelForm *channelForm() const { return channelForm_; }
    QMdiSubWindow *channelSubWindow() const { return channelSub_; }
    ChannelGridCommands *gridCommands() const { return gridCommands_; }

signals:
    // Every port probe started by CheckPorts has ended.
    void PortsChecked();

public:
protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // FileCommandUi: the real message boxes and file dialogs.
    Answer ShowMessage(const Message &message) override;
    std::optional<QString> ChooseOpenFile(const QString &filter) override;
    std::optional<QString> ChooseSaveFile(const QString &presetName, const QString &filter) override;
    void RefreshChannel() override;
    void SetTitle(const QString &title) override;
    void FileOpened(const QString &path) override;
    void FileWritten(const QString &path) override;

    // The safety net: records a change that may have reached the image as an
    // undoable step.
    void RecordStep(int textId, const QString &argument = {});
    void RecordOpenStep();
    void OpenBackup();
    void OpenRecent(int index);

    void BuildCommandTable();
    void SizeAndCentre();
    void SelectPort(int portNumber);
    void ChangeLanguage(int languageIndex);
    void BuildChildWindowTable();
    ChildWindowRow *ChildRow(const char *key);
    template <class Window> Window *OpenChild() const
    {
        for (const ChildWindowRow &row : childWindows_) {
            if (auto *window = qobject_cast<Window *>(row.window.data()))
                return window;
        }
        return nullptr;
    }
    ChannelForm *MakeChannelForm();
    void ShowChannelForm();
    // Shows the channel editor with the cell of channel (row) and column current.
    void ShowChannelCell(int channel, int column);
    void OnStatusBarPress(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void ShowClone(int direction);
    void ShowModel();
    void ShowTestMode();
    void ShowPortDevices();
    void ShowFleetWrite();
    void OpenLogFolder();
    void ShowAbout();
    void ShowPrintPreview();
    void AddGridCommands();
    void RefreshGridTools();

    ProgramState &state_;
    CommandBar *bar_ = nullptr;
    MainStatusBar *statusBar_ = nullptr;
    QMdiArea *mdiArea_ = nullptr;
    std::array<PortProbe, SerialPortCount> portProbes_; // one per port, so all run at once
    QtTranslation qtTranslation_;                       // Qt's own texts in the current language
    QPointer<ChannelForm> channelForm_;
    QPointer<QMdiSubWindow> channelSub_;
    QPointer<ChannelGridCommands> gridCommands_; // the grid's spreadsheet commands
    std::vector<ChildWindowRow> childWindows_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<SafetyNetMenu> safety_;
    struct Command {
        bool storesGridFirst = false;
        std::function<void()> run;
    };
    QHash<QString, Command> commands_; // the dispatcher's table

    std::function<QList<SerialDeviceInfo>()> serialDevices_ = [] {
        return ListSerialDevices(SystemPaths::Real());
    };
    std::optional<QString> pendingOpenPath_; // a file named on the command line
    std::optional<QString> openFolder_;      // where the Open dialog starts (Open Backup)
    bool fittedChannelForm_ = false;
    bool portsProbed_ = false;       // the probes start once, after the first paint
    bool portProbesWaiting_ = false; // shown, and the first probes not yet started
};
