#include "shell/MDIForm1.h"

#include "channellist/ChannelListCommands.h"
#include "childwindow/AccessibleNames.h"
#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "editors/ChannelGridCommands.h"
#include "files/FileCommands.h"
#include "history/DataFolder.h"
#include "link/PortProbe.h"
#include "clonewindow/frmClone.h"
#include "fleetwindow/frmFleet.h"
#include "portswindow/frmPorts.h"
#include "link/SerialPortNames.h"
#include "model/ProgramState.h"
#include "placement/WorkspacePlacement.h"
#include "printout/PrintChannelList.h"
#include "printout/frmPreview.h"
#include "shell/CommandBar.h"
#include "shell/CommandBarLayout.h"
#include "shell/MainStatusBar.h"
#include "shell/FirstPaint.h"
#include "shell/ProgramIcon.h"
#include "shell/SafetyNetMenu.h"
#include "settings/PersistedSettings.h"
#include "settings/SettingsStore.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"
#include "shell/frmAbout.h"
#include "shell/frmGuide.h"
#include "guide/GuideLocation.h"
#include "shell/frmModel.h"
#include "testmodewindow/frmTestMode.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// How long a note of the channel grid stays in the status bar (it covers the
// date, time and port panels meanwhile).
constexpr int kGridNoteMilliseconds = 15000;

QString withoutAccessKey(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    return caption;
}
} // namespace

MDIForm1::MDIForm1(ProgramState &state, QWidget *parent) : QMainWindow(parent), state_(state)
{
    setObjectName(QStringLiteral("MDIForm1"));
    NameListsByTheirAccessibleNames(); // before any list is made
    setWindowIcon(ProgramIcon());      // before any child window, which takes it from here
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setBackground(palette().brush(QPalette::Dark)); // the workspace colour
    // A child window larger than the workspace (the channel editor on an
    // 800 x 600 screen) can be scrolled to all its parts.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    statusBar_ = new MainStatusBar(this);
    setStatusBar(statusBar_);
    connect(statusBar_, &MainStatusBar::MousePressed, this, &MDIForm1::OnStatusBarPress);

    // 1, 2: the remembered settings; the first port is selected.
    LoadPersistedSettings(state_, *OpenSettings());
    state_.ComPortNumber = 1;
    qtTranslation_.Apply(state_.LanguageIndex);
    // 3, 4: size, then the menus and the toolbar.
    SizeAndCentre();
    bar_ = new CommandBar(*this);
    connect(bar_, &CommandBar::ToolClicked, this, &MDIForm1::ToolClick);
    // 5: the band list is filled when the state is made.
    state_.ChannelCount = ProgramState::ChannelMax;
    // 6: only ports that open are offered; the probes start once the window
    // has been painted (showEvent), since opening a port can take a while.
    // 7, 8
    RefreshMainFace();
    state_.CurrentFileName = UntitledFileName();
    state_.ResetBandLimits();
    state_.BuildDefaultImage();
    state_.TakeBaseline();
    // 9: the channel editor, built on its first refresh.
    files_ = std::make_unique<FileCommands>(state_, static_cast<FileCommandUi &>(*this));
    safety_ = std::make_unique<SafetyNetMenu>(state_, *bar_, *this, AppDataFolder(), [this] {
        // Every window that shows the image follows it back.
        RefreshChannel();
        if (auto *options = OpenChild<frmSet>())
            options->RefreshFromImage();
        if (frmMemoryMap *map = memoryMap())
            map->RefreshFromImage();
        setWindowTitle(state_.BuildTitle());
    });
    BuildChildWindowTable();
    BuildCommandTable();
    RefreshChannel();
    // 10, 11
    bar_->SetChecked(QStringLiteral("miProgram"), QStringLiteral("miCH-Information"), true);
    bar_->SetVisible(QStringLiteral("miSetup"), QStringLiteral("miTestMode"), false);
    bar_->SetVisible(QStringLiteral("miSetup"), QStringLiteral("miSeparator"), false);
    setWindowTitle(state_.BuildTitle());
    // Undo starts here; the recent files and the recovery slot are taken.
    safety_->net().Start();
}

MDIForm1::~MDIForm1()
{
    // Going away hides the child windows and their grid, which report
    // activations and selections: none of them reaches this window any more.
    disconnect(mdiArea_, nullptr, this, nullptr);
    if (channelForm_)
        disconnect(channelForm_, nullptr, this, nullptr);
    if (gridCommands_)
        disconnect(gridCommands_, nullptr, this, nullptr);
}

void MDIForm1::SizeAndCentre()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int height = area.height() * 3 / 4;
    const int width = std::min(height * 3 / 2, area.width());
    resize(width, height);
    move(area.center() - QPoint(width / 2, height / 2));
}

void MDIForm1::CheckPort(int portNumber)
{
    if (portNumber < 1 || portNumber > SerialPortCount)
        return;
    PortProbe &probe = portProbes_[static_cast<size_t>(portNumber - 1)];
    probe.disconnect(this);
    connect(&probe, &PortProbe::finished, this, [this, portNumber](bool usable) {
        bar_->SetEnabled(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort%1").arg(portNumber),
                         usable);
        if (!PortChecksRunning())
            emit PortsChecked();
    });
    probe.start(SerialPortDevice(portNumber));
}

void MDIForm1::CheckPorts()
{
    portProbesWaiting_ = false;
    for (int port = 1; port <= SerialPortCount; ++port)
        CheckPort(port);
}

bool MDIForm1::PortChecksRunning() const
{
    return portProbesWaiting_
        || std::any_of(portProbes_.begin(), portProbes_.end(),
                       [](const PortProbe &probe) { return probe.isRunning(); });
}

void MDIForm1::RefreshMainFace()
{
    const int language = state_.LanguageIndex;
    for (const ToolPlacement &place : CommandBarLayout()) {
        const QString band = QString::fromLatin1(place.band);
        const QString tool = QString::fromLatin1(place.tool);
        if (place.captionId)
            bar_->SetCaption(band, tool, LoadText(language, place.captionId));
        if (place.toolTipId)
            bar_->SetToolTip(band, tool, LoadText(language, place.toolTipId));
    }
    for (int port = 1; port <= SerialPortCount; ++port) {
        bar_->SetChecked(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort%1").arg(port),
                         port == state_.ComPortNumber);
    }
    bar_->SetChecked(QStringLiteral("miLanguage"), QStringLiteral("miEnglish"), language == 0);
    bar_->SetChecked(QStringLiteral("miLanguage"), QStringLiteral("miChinese"), language != 0);
    statusBar_->SetPortPanel(SerialPortName(state_.ComPortNumber), SerialPortDevice(state_.ComPortNumber));
    if (safety_)
        safety_->RefreshTools(); // Undo, Redo and the recent files
}

void MDIForm1::BuildCommandTable()
{
    // Tool -> whether it stores the channel grid into the image first, and
    // what it does. A tool missing here (miExit) ends the program.
    auto add = [this](const char *tool, bool storesGridFirst, std::function<void()> run) {
        commands_.insert(QString::fromLatin1(tool), Command{storesGridFirst, std::move(run)});
    };
    add("miNew", false, [this] {
        if (files_->FileNew()) {
            safety_->net().ImageCleared();
            RecordStep(TextId::HistoryNew);
        }
    });
    add("miOpen", true, [this] {
        files_->FileOpen();
        RecordOpenStep();
    });
    add("miOpenBackup", true, [this] { OpenBackup(); });
    for (int index = 0; index < RecentFiles::Max; ++index) {
        commands_.insert(QStringLiteral("miRecent%1").arg(index + 1),
                         Command{true, [this, index] { OpenRecent(index); }});
    }
    add("miUndo", false, [this] { safety_->net().Undo(); });
    add("miRedo", false, [this] { safety_->net().Redo(); });
    add("miSave", true, [this] { files_->FileSave(); });
    add("miSaveAs", true, [this] { files_->FileSaveAs(); });
    add("miExportChannels", true, [this] { ChannelListCommands(state_, *this).ExportChannels(); });
    add("miImportChannels", true, [this] {
        ChannelListCommands(state_, *this).ImportChannels();
        RecordStep(TextId::HistoryImportChannels);
    });
    add("miPrint", true, [this] { PrintChannelList(state_, this); });
    add("miPrintPreview", true, [this] { ShowPrintPreview(); });
    add("miRead", false, [this] { ShowClone(CloneRead); });
    add("miWrite", true, [this] { ShowClone(CloneWrite); });
    add("miFleetWrite", true, [this] { ShowFleetWrite(); });
    add("miOpenLogFolder", false, [this] { OpenLogFolder(); });
    add("miChinese", true, [this] { ChangeLanguage(1); });
    add("miEnglish", true, [this] { ChangeLanguage(0); });
    for (int port = 1; port <= SerialPortCount; ++port) {
        commands_.insert(QStringLiteral("miPort%1").arg(port),
                         Command{false, [this, port] { SelectPort(port); }});
    }
    add("miPortDevices", false, [this] { ShowPortDevices(); });
    add("miModel", false, [this] { ShowModel(); });
    add("miTestMode", false, [this] { ShowTestMode(); });
    add("miAbout", false, [this] { ShowAbout(); });
    for (const ChildWindowRow &row : childWindows_) {
        if (row.tool) {
            const char *key = row.key;
            add(row.tool, row.storesGridFirst, [this, key] { OpenChildWindow(key, true); });
        }
    }
    AddGridCommands();
}

void MDIForm1::AddGridCommands()
{
    // They work on the grid's texts and report each change as a step of its
    // own (RefreshChannel connects them).
    auto add = [this](const char *tool, std::function<void(ChannelGridCommands &)> run) {
        commands_.insert(QString::fromLatin1(tool), Command{false, [this, run] {
                                                                if (gridCommands_)
                                                                    run(*gridCommands_);
                                                            }});
    };
    add("miCut", [](ChannelGridCommands &grid) { grid.Cut(); });
    add("miCopy", [](ChannelGridCommands &grid) { grid.Copy(); });
    add("miPaste", [](ChannelGridCommands &grid) { grid.Paste(); });
    add("miFillDown", [](ChannelGridCommands &grid) { grid.FillDown(); });
    add("miSelectAllChannels", [](ChannelGridCommands &grid) { grid.SelectAllChannels(); });
    add("miInsertChannel", [](ChannelGridCommands &grid) { grid.InsertChannel(); });
    add("miDeleteChannels", [](ChannelGridCommands &grid) { grid.DeleteChannels(); });
    add("miDeleteMovesUp", [](ChannelGridCommands &grid) { grid.ToggleDeleteMovesUp(); });
    add("miSortByFrequency", [](ChannelGridCommands &grid) { grid.Sort(SortKey::ReceiveFrequency); });
    add("miSortByName", [](ChannelGridCommands &grid) { grid.Sort(SortKey::Name); });
    add("miSortByTone", [](ChannelGridCommands &grid) { grid.Sort(SortKey::Tone); });
    add("miFind", [](ChannelGridCommands &grid) { grid.ShowFind(); });
    add("miFindNext", [](ChannelGridCommands &grid) { grid.FindNext(); });
    add("miFindPrevious", [](ChannelGridCommands &grid) { grid.FindPrevious(); });
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MDIForm1::RefreshGridTools);
}

void MDIForm1::RefreshGridTools()
{
    // The grid's commands act only while the channel editor is the window
    // in use; elsewhere their keys are the other window's.
    const QString band = QStringLiteral("miEdit");
    const QMdiSubWindow *current = mdiArea_->currentSubWindow();
    const bool gridInUse =
        gridCommands_ && channelSub_ && channelSub_->isVisible() && (!current || current == channelSub_);
    for (const char *tool :
         {"miCopy", "miPaste", "miFillDown", "miSelectAllChannels", "miInsertChannel", "miDeleteChannels",
          "miDeleteMovesUp", "miSortChannels", "miFind", "miFindNext", "miFindPrevious"})
        bar_->SetEnabled(band, QString::fromLatin1(tool), gridInUse);
    bar_->SetEnabled(band, QStringLiteral("miCut"), gridInUse && gridCommands_->HasSelectedChannels());
    bar_->SetChecked(band, QStringLiteral("miDeleteMovesUp"),
                     gridCommands_ && gridCommands_->DeleteMovesUp());
}

void MDIForm1::ToolClick(const QString &tool)
{
    const auto command = commands_.constFind(tool);
    const bool known = command != commands_.constEnd();
    if (channelForm_) {
        channelForm_->TransferFocus();
        if (known && command->storesGridFirst) {
            channelForm_->SaveCHData();
            RecordStep(TextId::HistoryChannelEdits);
        }
    }
    if (!known) {
        close(); // miExit, and any tool this dispatcher does not know
        return;
    }
    command->run();
    // Whatever else a command changed in the image becomes a step as well.
    RecordStep(TextId::HistoryChannelEdits);
}

void MDIForm1::SelectPort(int portNumber)
{
    state_.ComPortNumber = portNumber;
    for (int port = 1; port <= SerialPortCount; ++port) {
        bar_->SetChecked(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort%1").arg(port),
                         port == portNumber);
    }
    statusBar_->SetPortPanel(SerialPortName(portNumber), SerialPortDevice(portNumber));
    if (frmCompare *compare = compareForm())
        compare->RefreshFace(); // it names the port
}

void MDIForm1::ChangeLanguage(int languageIndex)
{
    state_.LanguageIndex = languageIndex;
    qtTranslation_.Apply(languageIndex);
    bar_->SetChecked(QStringLiteral("miLanguage"), QStringLiteral("miChinese"), languageIndex == 1);
    bar_->SetChecked(QStringLiteral("miLanguage"), QStringLiteral("miEnglish"), languageIndex == 0);
    RefreshMainFace();
    for (const ChildWindowRow &row : childWindows_) {
        if (row.window)
            row.window->Retranslate(languageIndex);
    }
}

void MDIForm1::BuildChildWindowTable()
{
    // What each window brings of its own: the signals the main window acts on.
    auto optionalFeatures = [this]() -> ChildWindow * {
        auto *window = new frmSet(state_);
        // What OK stored, if anything.
        connect(window, &frmSet::Unloaded, this, [this] { RecordStep(TextId::HistoryOptionalFeatures); });
        return window;
    };
    auto batchEdit = [this]() -> ChildWindow * {
        if (!channelForm_)
            return nullptr;
        auto *window = new FrmBatch(state_, *channelForm_);
        // What Apply filled reaches the image at once, as one undoable step.
        connect(window, &FrmBatch::Applied, this, [this] {
            if (channelForm_)
                channelForm_->SaveCHData();
            RecordStep(TextId::HistoryBatchEdit);
        });
        return window;
    };
    auto compare = [this]() -> ChildWindow * {
        auto *window = new frmCompare(state_);
        // The image is compared with the channel edits in it.
        connect(window, &frmCompare::ImageNeeded, this, [this] {
            if (!channelForm_)
                return;
            channelForm_->TransferFocus();
            channelForm_->SaveCHData();
            RecordStep(TextId::HistoryChannelEdits);
        });
        connect(window, &frmCompare::ChannelCellChosen, this, &MDIForm1::ShowChannelCell);
        return window;
    };
    auto guide = [this]() -> ChildWindow * {
        return new frmGuide(state_.LanguageIndex, GuideSearchFolders(QCoreApplication::applicationDirPath()));
    };
    auto memoryMap = [this]() -> ChildWindow * {
        auto *window = new frmMemoryMap(state_);
        // The channel grid is the edit buffer of the channel records: it must
        // show the bytes just written, or its next store would write the old
        // channels back over them.
        connect(window, &frmMemoryMap::ImageWritten, this, [this] {
            if (channelForm_)
                channelForm_->RefreshChannel();
            RecordStep(TextId::HistoryMemoryMap);
        });
        return window;
    };
    auto channelEditor = [this]() -> ChildWindow * { return MakeChannelForm(); };
    auto channelEditorShown = [this] {
        channelSub_ = channelForm_->subWindow();
        // The keyboard works the grid from opening: hiding the editor had
        // sent the focus on to its buttons.
        channelForm_->grid()->setFocus(Qt::OtherFocusReason);
        RefreshGridTools();
    };
    // key, the command that opens it, whether it stores the grid first,
    // toggles and carries a check mark, how it is made, what follows each
    // showing; the window itself while it is open.
    childWindows_ = {
        {"ChannelForm",
         "miProgram",
         "miCH-Information",
         false,
         true,
         true,
         channelEditor,
         channelEditorShown,
         {}},
        {"frmSet", "miProgram", "miFunctionSet", false, true, true, optionalFeatures, nullptr, {}},
        {"FrmBatch", "miProgram", "miBatchEdit", false, true, true, batchEdit, nullptr, {}},
        {"frmCompare", "miFile", "miCompare", true, false, true, compare, nullptr, {}},
        {"frmGuide", "miHelp", "miUserGuide", false, false, false, guide, nullptr, {}},
        {"frmMemoryMap", nullptr, nullptr, false, false, false, memoryMap, nullptr, {}},
    };
}

MDIForm1::ChildWindowRow *MDIForm1::ChildRow(const char *key)
{
    for (ChildWindowRow &row : childWindows_) {
        if (qstrcmp(row.key, key) == 0)
            return &row;
    }
    return nullptr;
}

void MDIForm1::OpenChildWindow(const char *key, bool byCommand)
{
    ChildWindowRow *row = ChildRow(key);
    if (!row)
        return;
    auto check = [this, row](bool on) {
        if (row->checkMark)
            bar_->SetChecked(QString::fromLatin1(row->band), QString::fromLatin1(row->tool), on);
    };
    if (ChildWindow *open = row->window) {
        if (byCommand && row->toggles
            && bar_->IsChecked(QString::fromLatin1(row->band), QString::fromLatin1(row->tool))) {
            // The channel editor shows the document: its tool only hides it
            // (its close box and Ctrl+W store the grid first); the others close.
            if (open == channelForm_)
                open->OuterWindow()->hide();
            else
                open->Unload();
            check(false);
            return;
        }
        open->BringToFront();
    } else {
        ChildWindow *made = row->make();
        if (!made)
            return;
        row->window = made;
        connect(made, &ChildWindow::Unloaded, this, [check] { check(false); });
        made->ShowIn(*mdiArea_);
    }
    check(true);
    if (row->shown)
        row->shown();
}

void MDIForm1::ShowChannelForm()
{
    if (channelForm_)
        OpenChildWindow("ChannelForm");
}

void MDIForm1::ShowCompare() { OpenChildWindow("frmCompare"); }

void MDIForm1::ShowChannelCell(int channel, int column)
{
    if (!channelForm_)
        return;
    ShowChannelForm();
    bar_->SetChecked(QStringLiteral("miProgram"), QStringLiteral("miCH-Information"), true);
    channelForm_->TransferFocus();
    channelForm_->grid()->SetCurrentCell(channel, column);
    channelForm_->grid()->setFocus();
}

void MDIForm1::OnStatusBarPress(Qt::MouseButton button, Qt::MouseButtons buttons,
                                Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (button != Qt::LeftButton || buttons != Qt::LeftButton
        || held != (Qt::ControlModifier | Qt::AltModifier))
        return;
    const QString band = QStringLiteral("miSetup");
    const bool show = !bar_->IsVisible(band, QStringLiteral("miTestMode"));
    bar_->SetVisible(band, QStringLiteral("miTestMode"), show);
    bar_->SetVisible(band, QStringLiteral("miSeparator"), show);
}

void MDIForm1::ShowClone(int direction)
{
    state_.CloneDirection = direction;
    if (direction == CloneWrite)
        safety_->net().BeforeWrite();
    frmClone dialog(state_, direction, channelForm_.data(), SerialPortDevice(state_.ComPortNumber), this);
    connect(&dialog, &frmClone::readRefresh, this, [this] {
        RefreshChannel();
        setWindowTitle(state_.BuildTitle());
    });
    bool completed = false;
    connect(&dialog.session(), &CloneSession::completed, this, [&completed] { completed = true; });
    dialog.exec();
    if (direction == CloneRead) {
        RecordStep(TextId::HistoryRead);
        if (completed)
            safety_->net().ReadCompleted();
    }
}

void MDIForm1::ShowFleetWrite()
{
    safety_->net().BeforeWrite();
    frmFleet dialog(state_, channelForm_.data(), serialDevices_(), this);
    dialog.exec();
}

void MDIForm1::OpenLogFolder()
{
    // The folder is made if no radio has been logged yet, so there is
    // something to open.
    const QString folder = AppDataFolder();
    QDir().mkpath(folder);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        QMessageBox::warning(
            this, QStringLiteral("ZQ-P3"),
            state_.LoadText(TextId::LogFolderNotOpened).arg(QDir::toNativeSeparators(folder)));
}

void MDIForm1::ShowTestMode()
{
    frmTestMode dialog(state_, SerialPortDevice(state_.ComPortNumber), this);
    dialog.exec();
}

void MDIForm1::ShowPortDevices()
{
    frmPorts dialog(state_.LanguageIndex, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The choices take effect at once: every port is probed again on the
    // device it now stands for, and the port panel follows.
    CheckPorts();
    statusBar_->SetPortPanel(SerialPortName(state_.ComPortNumber), SerialPortDevice(state_.ComPortNumber));
    if (frmCompare *compare = compareForm())
        compare->RefreshFace();
}

void MDIForm1::ShowModel()
{
    frmModel dialog(
        state_,
        [this] {
            RefreshChannel();
            bar_->SetChecked(QStringLiteral("miProgram"), QStringLiteral("miCH-Information"), true);
            ShowChannelForm();
            setWindowTitle(state_.BuildTitle());
        },
        this);
    dialog.exec();
    RecordStep(TextId::HistoryChangeModel);
}

void MDIForm1::ShowAbout()
{
    frmAbout dialog(state_.LanguageIndex, this);
    dialog.exec();
}

void MDIForm1::ShowPrintPreview()
{
    frmPreview dialog(state_, this);
    dialog.exec();
}

void MDIForm1::ShowMemoryMap()
{
    if (channelForm_)
        channelForm_->SaveCHData();
    OpenChildWindow("frmMemoryMap");
}

void MDIForm1::OpenDataFile(const QString &path)
{
    // The name comes as typed; CurrentFileName holds a full path, as the file
    // dialogs give it, so the title shows it and Save finds the file again.
    pendingOpenPath_ = QFileInfo(path).absoluteFilePath();
    files_->FileOpen();
    pendingOpenPath_.reset();
    RecordOpenStep();
}

void MDIForm1::OfferRecovery() { safety_->net().OfferRecovery(); }

void MDIForm1::RecordStep(int textId, const QString &argument)
{
    safety_->net().RecordStep({textId, argument});
}

void MDIForm1::RecordOpenStep()
{
    RecordStep(TextId::HistoryOpenFile, QFileInfo(state_.CurrentFileName).fileName());
}

void MDIForm1::OpenBackup()
{
    // The Open dialog starts in the backups folder.
    openFolder_ = safety_->net().BackupsFolder();
    QDir().mkpath(*openFolder_);
    files_->FileOpen();
    openFolder_.reset();
    RecordOpenStep();
}

void MDIForm1::OpenRecent(int index)
{
    if (const std::optional<QString> path = safety_->net().RecentFile(index))
        OpenDataFile(*path);
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    {
        auto settings = OpenSettings();
        StorePersistedSettings(state_, *settings);
    }
    safety_->net().Exit(); // unsaved changes stay for the next start
    if (channelForm_)
        channelForm_->Unload();
    mdiArea_->closeAllSubWindows();
    event->accept();
}

void MDIForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!portsProbed_) {
        portsProbed_ = true;
        portProbesWaiting_ = true;
        const QPointer<MDIForm1> self(this);
        // Posted once more: whatever else waited for the first paint goes first.
        WhenFirstPainted([self]() -> QWidget * { return self.data(); },
                         [self] {
                             if (self)
                                 QTimer::singleShot(0, self.data(), [self] { self->CheckPorts(); });
                         });
    }
    if (!fittedChannelForm_ && channelForm_) {
        fittedChannelForm_ = true;
        // The MDI area has its size only once the window is laid out.
        QTimer::singleShot(0, this, [this] {
            if (channelForm_) {
                channelForm_->FitToArea(mdiArea_->viewport()->height());
                channelForm_->FitInsideWorkspace();
                // The editor was made the active window before the main
                // window showed: its grid's commands follow it now.
                RefreshGridTools();
            }
        });
    }
}

// --- FileCommandUi ---------------------------------------------------------

FileCommandUi::Answer MDIForm1::ShowMessage(const Message &message)
{
    const QMessageBox::Icon icon = message.icon == Icon::Critical ? QMessageBox::Critical
        : message.icon == Icon::Information                       ? QMessageBox::Information
                                                                  : QMessageBox::Warning;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (message.buttons == Buttons::OkCancel)
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    else if (message.buttons == Buttons::YesNoCancel)
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QMessageBox box(icon, message.caption, message.text, buttons, this);
    auto standard = [](Answer answer) {
        switch (answer) {
        case Answer::Cancel: return QMessageBox::Cancel;
        case Answer::Yes: return QMessageBox::Yes;
        case Answer::No: return QMessageBox::No;
        case Answer::Ok: break;
        }
        return QMessageBox::Ok;
    };
    box.setDefaultButton(standard(message.defaultButton));
    const int pressed = box.exec();
    switch (pressed) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: break;
    }
    return buttons.testFlag(QMessageBox::Cancel) ? Answer::Cancel : Answer::Ok;
}

namespace {
// The common file dialog dlgFile, Qt's own so every desktop shows the same one.
std::optional<QString> RunFileDialog(QWidget *parent, const QString &title,
                                     QFileDialog::AcceptMode acceptMode, const QString &filter,
                                     const QString &presetName = {}, const QString &folder = {})
{
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("dlgFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(acceptMode);
    dialog.setFileMode(acceptMode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (!presetName.isEmpty())
        dialog.selectFile(presetName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
} // namespace

std::optional<QString> MDIForm1::ChooseOpenFile(const QString &filter)
{
    if (pendingOpenPath_)
        return pendingOpenPath_;
    return RunFileDialog(this, withoutAccessKey(LoadText(state_.LanguageIndex, TextId::Open)),
                         QFileDialog::AcceptOpen, filter, {}, openFolder_.value_or(QString()));
}

std::optional<QString> MDIForm1::ChooseSaveFile(const QString &presetName, const QString &filter)
{
    return RunFileDialog(this, withoutAccessKey(LoadText(state_.LanguageIndex, TextId::SaveAs)),
                         QFileDialog::AcceptSave, filter, presetName);
}

ChannelForm *MDIForm1::MakeChannelForm()
{
    channelForm_ = new ChannelForm(state_);
    connect(channelForm_, &ChannelForm::Hidden, this, [this] {
        bar_->SetChecked(QStringLiteral("miProgram"), QStringLiteral("miCH-Information"), false);
    });
    // A committed cell, a move or a delete reaches the image at once, as
    // one undoable step.
    connect(channelForm_, &ChannelForm::RowsEdited, this,
            [this](int textId, int channel, const QList<int> &rows) {
                channelForm_->StoreRows(rows);
                RecordStep(textId, QString::number(channel));
            });
    // The channel editor has stored its grid.
    connect(channelForm_, &ChannelForm::MemoryMapRequested, this,
            [this] { OpenChildWindow("frmMemoryMap"); });
    connect(channelForm_, &ChannelForm::Hidden, this, &MDIForm1::RefreshGridTools);
    gridCommands_ = new ChannelGridCommands(state_, *channelForm_, *this);
    // Each of them reaches the image at once, as one undoable step.
    connect(gridCommands_, &ChannelGridCommands::Edited, this,
            [this](int textId, const QString &argument, const QList<int> &rows) {
                channelForm_->StoreRows(rows);
                RecordStep(textId, argument);
            });
    connect(gridCommands_, &ChannelGridCommands::StateChanged, this, &MDIForm1::RefreshGridTools);
    connect(gridCommands_, &ChannelGridCommands::StatusMessage, statusBar_,
            [this](const QString &text) { statusBar_->showMessage(text, kGridNoteMilliseconds); });
    const QString edit = QStringLiteral("miEdit");
    QList<QAction *> menu;
    for (const char *tool : {"miCut", "miCopy", "miPaste", "", "miFillDown", "miSelectAllChannels", "",
                             "miInsertChannel", "miDeleteChannels", "miSortChannels", "", "miFind"})
        menu.append(*tool ? bar_->Tool(edit, QString::fromLatin1(tool)) : nullptr);
    gridCommands_->SetContextMenu(menu);
    channelForm_->RefreshChannel();
    return channelForm_;
}

void MDIForm1::RefreshChannel()
{
    if (!channelForm_)
        OpenChildWindow("ChannelForm"); // made, filled and shown
    else
        channelForm_->RefreshChannel();
}

void MDIForm1::SetTitle(const QString &title) { setWindowTitle(title); }

void MDIForm1::FileOpened(const QString &path) { safety_->net().FileOpened(path); }

void MDIForm1::FileWritten(const QString &path) { safety_->net().FileWritten(path); }
