#include "shell/MDIForm1.h"

#include "editors/ChannelForm.h"
#include "files/FileCommands.h"
#include "link/PortProbe.h"
#include "clonewindow/frmClone.h"
#include "link/SerialPortNames.h"
#include "model/ProgramState.h"
#include "shell/CommandBar.h"
#include "shell/CommandBarLayout.h"
#include "shell/MainStatusBar.h"
#include "shell/ProgramIcon.h"
#include "settings/PersistedSettings.h"
#include "settings/SettingsStore.h"
#include "texts/StringTable.h"
#include "shell/frmAbout.h"
#include "shell/frmModel.h"
#include "shell/frmPreview.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {
const QString kMenuBar = QString::fromLatin1(MenuBarBand);
const QString kToolBar = QString::fromLatin1(ToolbarBand);

// The commands that store the channel grid into the image before they run.
bool StoresGridFirst(const QString &tool)
{
    static const QStringList tools = {
        QStringLiteral("miOpen"),    QStringLiteral("miSave"),         QStringLiteral("miSaveAs"),
        QStringLiteral("miPrint"),   QStringLiteral("miPrintPreview"), QStringLiteral("miWrite"),
        QStringLiteral("miChinese"), QStringLiteral("miEnglish"),
    };
    return tools.contains(tool);
}

QString withoutAccessKey(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    return caption;
}
} // namespace

MDIForm1::MDIForm1(ProgramState &state, QWidget *parent) : QMainWindow(parent), state_(state)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowIcon(ProgramIcon()); // before any child window, which takes it from here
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
    // 6: only ports that open are offered.
    for (int port = 1; port <= SerialPortCount; ++port) {
        bar_->SetEnabled(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort%1").arg(port),
                         CheckPort(port));
    }
    // 7, 8
    RefreshMainFace();
    state_.CurrentFileName = QStringLiteral("Untitled.dat");
    state_.ResetBandLimits();
    state_.BuildDefaultImage();
    state_.TakeBaseline();
    // 9: the channel editor, built on its first refresh.
    files_ = std::make_unique<FileCommands>(state_, static_cast<FileCommandUi &>(*this));
    RefreshChannel();
    // 10, 11
    bar_->SetChecked(QStringLiteral("miProgram"), QStringLiteral("miCH-Information"), true);
    bar_->SetVisible(QStringLiteral("miSetup"), QStringLiteral("miTestMode"), false);
    bar_->SetVisible(QStringLiteral("miSetup"), QStringLiteral("miSeparator"), false);
    setWindowTitle(state_.BuildTitle());
}

MDIForm1::~MDIForm1() = default;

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

bool MDIForm1::CheckPort(int portNumber)
{
    return ProbeSerialPort(MSComm1, SerialPortDevice(portNumber));
}

void MDIForm1::RefreshMainFace()
{
    const int language = state_.LanguageIndex;
    auto caption = [&](const char *band, const char *tool, int id) {
        bar_->SetCaption(QString::fromLatin1(band), QString::fromLatin1(tool), LoadText(language, id));
    };
    caption(MenuBarBand, "miFile", 1001);
    caption(MenuBarBand, "miProgram", 1020);
    caption(MenuBarBand, "miClone", 1040);
    caption(MenuBarBand, "miSetup", 1027);
    caption(MenuBarBand, "miHelp", 1041);

    caption("miFile", "miNew", 1002);
    caption("miFile", "miOpen", 1003);
    caption("miFile", "miSave", 1004);
    caption("miFile", "miSaveAs", 1005);
    caption("miFile", "miPrint", 1006);
    caption("miFile", "miPrintPreview", 1007);
    caption("miFile", "miExit", 1008);
    caption("miProgram", "miCH-Information", 1012);
    caption("miProgram", "miFunctionSet", 1013);
    caption("miSetup", "miTestMode", 1023);
    caption("miClone", "miRead", 1021);
    caption("miClone", "miWrite", 1022);
    caption("miSetup", "miCommunicationPort", 1028);
    caption("miSetup", "miLanguage", 1029);
    caption("miHelp", "miAbout", 1043);

    for (int port = 1; port <= SerialPortCount; ++port) {
        bar_->SetCaption(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort%1").arg(port),
                         SerialPortName(port));
    }
    caption("miLanguage", "miChinese", 1182);
    caption("miLanguage", "miEnglish", 1181);

    auto tip = [&](const char *tool, int id) {
        bar_->SetToolTip(kToolBar, QString::fromLatin1(tool), LoadText(language, id));
    };
    tip("miNew", 1112);
    tip("miOpen", 1113);
    tip("miSave", 1114);
    tip("miPrint", 1115);
    tip("miRead", 1116);
    tip("miWrite", 1117);
    tip("miAbout", 1118);

    for (int port = 1; port <= SerialPortCount; ++port) {
        bar_->SetChecked(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort%1").arg(port),
                         port == state_.ComPortNumber);
    }
    bar_->SetChecked(QStringLiteral("miLanguage"), QStringLiteral("miEnglish"), language == 0);
    bar_->SetChecked(QStringLiteral("miLanguage"), QStringLiteral("miChinese"), language != 0);
    statusBar_->SetPortPanel(SerialPortName(state_.ComPortNumber),
                             SerialPortDevice(state_.ComPortNumber));
}

void MDIForm1::ToolClick(const QString &tool)
{
    if (channelForm_) {
        channelForm_->TransferFocus();
        if (StoresGridFirst(tool))
            channelForm_->SaveCHData();
    }

    if (tool == QLatin1String("miNew")) {
        files_->FileNew();
    } else if (tool == QLatin1String("miOpen")) {
        files_->FileOpen();
    } else if (tool == QLatin1String("miSave")) {
        files_->FileSave();
    } else if (tool == QLatin1String("miSaveAs")) {
        files_->FileSaveAs();
    } else if (tool == QLatin1String("miPrint")) {
        // Storing the grid is all that printing does.
    } else if (tool == QLatin1String("miPrintPreview")) {
        ShowPrintPreview();
    } else if (tool == QLatin1String("miRead")) {
        ShowClone(0);
    } else if (tool == QLatin1String("miWrite")) {
        ShowClone(1);
    } else if (tool == QLatin1String("miChinese")) {
        ChangeLanguage(1);
    } else if (tool == QLatin1String("miEnglish")) {
        ChangeLanguage(0);
    } else if (tool.size() == 7 && tool.startsWith(QLatin1String("miPort"))
               && tool.at(6) >= QLatin1Char('1') && tool.at(6) <= QLatin1Char('4')) {
        SelectPort(tool.at(6).unicode() - '0');
    } else if (tool == QLatin1String("miBatchEdit")) {
        NotAvailableYet(withoutAccessKey(LoadText(state_.LanguageIndex, 1346)));
    } else if (tool == QLatin1String("miFunctionSet")) {
        NotAvailableYet(withoutAccessKey(LoadText(state_.LanguageIndex, 1371)));
    } else if (tool == QLatin1String("miCH-Information")) {
        ToggleChannelForm();
    } else if (tool == QLatin1String("miModel")) {
        ShowModel();
    } else if (tool == QLatin1String("miTestMode")) {
        NotAvailableYet(LoadText(state_.LanguageIndex, 1403));
    } else if (tool == QLatin1String("miAbout")) {
        ShowAbout();
    } else {
        // miExit, and any tool this dispatcher does not know, end the program.
        close();
    }
}

void MDIForm1::SelectPort(int portNumber)
{
    state_.ComPortNumber = portNumber;
    for (int port = 1; port <= SerialPortCount; ++port) {
        bar_->SetChecked(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort%1").arg(port),
                         port == portNumber);
    }
    statusBar_->SetPortPanel(SerialPortName(portNumber), SerialPortDevice(portNumber));
}

void MDIForm1::ChangeLanguage(int languageIndex)
{
    state_.LanguageIndex = languageIndex;
    qtTranslation_.Apply(languageIndex);
    bar_->SetChecked(QStringLiteral("miLanguage"), QStringLiteral("miChinese"), languageIndex == 1);
    bar_->SetChecked(QStringLiteral("miLanguage"), QStringLiteral("miEnglish"), languageIndex == 0);
    RefreshMainFace();
    RefreshChannel();
}

void MDIForm1::ToggleChannelForm()
{
    const QString band = QStringLiteral("miProgram");
    const QString tool = QStringLiteral("miCH-Information");
    if (bar_->IsChecked(band, tool)) {
        if (channelSub_)
            channelSub_->hide();
        bar_->SetChecked(band, tool, false);
    } else {
        ShowChannelForm();
        bar_->SetChecked(band, tool, true);
    }
}

void MDIForm1::ShowChannelForm()
{
    if (!channelSub_)
        return;
    // A window minimised before it was hidden comes back as a window, not as
    // a title bar.
    if (channelSub_->isMinimized())
        channelSub_->showNormal();
    else
        channelSub_->show();
    channelForm_->show();
    mdiArea_->setActiveSubWindow(channelSub_);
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
    frmClone dialog(state_, channelForm_.data(), SerialPortDevice(state_.ComPortNumber), this);
    connect(&dialog, &frmClone::readRefresh, this, [this] {
        RefreshChannel();
        setWindowTitle(state_.BuildTitle());
    });
    dialog.exec();
}

void MDIForm1::ShowModel()
{
    frmModel dialog(state_, [this] {
        RefreshChannel();
        bar_->SetChecked(QStringLiteral("miProgram"), QStringLiteral("miCH-Information"), true);
        ShowChannelForm();
        setWindowTitle(state_.BuildTitle());
    }, this);
    dialog.exec();
}

void MDIForm1::ShowAbout()
{
    frmAbout dialog(state_.LanguageIndex, this);
    dialog.exec();
}

void MDIForm1::ShowPrintPreview()
{
    frmPreview dialog(state_.LanguageIndex, this);
    dialog.exec();
}

void MDIForm1::NotAvailableYet(const QString &what)
{
    // Windows of later releases: say so instead of doing nothing.
    QMessageBox::information(this, QStringLiteral("ZQ-P3"),
                             QStringLiteral("%1: not available in this version yet.").arg(what));
}

void MDIForm1::OpenDataFile(const QString &path)
{
    pendingOpenPath_ = path;
    files_->FileOpen();
    pendingOpenPath_.reset();
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    {
        auto settings = OpenSettings();
        StorePersistedSettings(state_, *settings);
    }
    if (channelForm_)
        channelForm_->Unload();
    mdiArea_->closeAllSubWindows();
    event->accept();
}

void MDIForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!fittedChannelForm_ && channelForm_) {
        fittedChannelForm_ = true;
        // The MDI area has its size only once the window is laid out.
        QTimer::singleShot(0, this, [this] {
            if (channelForm_)
                channelForm_->FitToArea(mdiArea_->viewport()->height());
        });
    }
}

// --- FileCommandUi ---------------------------------------------------------

FileCommandUi::Answer MDIForm1::ShowMessage(const Message &message)
{
    const QMessageBox::Icon icon =
        message.icon == Icon::Critical ? QMessageBox::Critical : QMessageBox::Warning;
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
std::optional<QString> RunFileDialog(QWidget *parent, const QString &title, QFileDialog::AcceptMode acceptMode,
                                     const QString &filter, const QString &presetName = {})
{
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("dlgFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(acceptMode);
    dialog.setFileMode(acceptMode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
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
    return RunFileDialog(this, withoutAccessKey(LoadText(state_.LanguageIndex, 1003)), QFileDialog::AcceptOpen,
                         filter);
}

std::optional<QString> MDIForm1::ChooseSaveFile(const QString &presetName, const QString &filter)
{
    return RunFileDialog(this, withoutAccessKey(LoadText(state_.LanguageIndex, 1005)), QFileDialog::AcceptSave,
                         filter, presetName);
}

void MDIForm1::RefreshChannel()
{
    if (!channelForm_) {
        channelForm_ = new ChannelForm(state_);
        channelSub_ = mdiArea_->addSubWindow(channelForm_);
        connect(channelForm_, &ChannelForm::Hidden, this, [this] {
            bar_->SetChecked(QStringLiteral("miProgram"), QStringLiteral("miCH-Information"), false);
        });
        connect(channelForm_, &ChannelForm::MemoryMapRequested, this,
                [this] { NotAvailableYet(withoutAccessKey(LoadText(state_.LanguageIndex, 1024))); });
        channelForm_->RefreshChannel();
        channelSub_->show();
        return;
    }
    channelForm_->RefreshChannel();
}

void MDIForm1::SetTitle(const QString &title)
{
    setWindowTitle(title);
}
