#include "comparewindow/frmCompare.h"
#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "editors/ChannelGridCommands.h"
#include "files/AtomicWrite.h"
#include "fleetwindow/frmFleet.h"
#include "guide/GuideLocation.h"
#include "model/ProgramState.h"
#include "shell/CommandBar.h"
#include "shell/FirstPaint.h"
#include "shell/MDIForm1.h"
#include "shell/PaintedPicture.h"
#include "shell/ProgramIcon.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <functional>

namespace {

// Types text into the channel editor as from the keyboard: the first key goes
// to the channel grid, each further key to whatever has the window's focus
// then (the cell editor the grid opened). A line break, or the two characters
// "\n", is Enter.
void TypeKeys(MDIForm1 &window, QString text)
{
    if (!window.channelForm())
        return;
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    window.channelForm()->grid()->setFocus();
    for (const QChar ch : text) {
        QWidget *target = window.focusWidget() ? window.focusWidget() : window.channelForm()->grid();
        const bool enter = ch == QLatin1Char('\n');
        // Qt's key codes of the printable ASCII characters are their upper-case codes.
        const int key = enter ? int(Qt::Key_Return) : int(ch.toUpper().unicode());
        const QString keyText = enter ? QStringLiteral("\r") : QString(ch);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, keyText);
        QCoreApplication::sendEvent(target, &release);
    }
}

// "3-6,9": channels 3 to 6 and 9; nullopt when the text is not such a list.
std::optional<QList<int>> ChannelList(const QString &text)
{
    QList<int> rows;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        bool firstOk = false;
        bool lastOk = false;
        const int first = ends.value(0).trimmed().toInt(&firstOk);
        const int last = ends.size() == 2 ? ends.value(1).trimmed().toInt(&lastOk) : first;
        if (!firstOk || (ends.size() == 2 && !lastOk) || ends.size() > 2 || first < 1 || last > 128
            || first > last)
            return std::nullopt;
        for (int row = first; row <= last; ++row)
            rows.append(row);
    }
    return rows;
}

// Opens a drop-down menu of the menu bar under its title, as a click on it
// does.
void OpenMenu(MDIForm1 &window, const QString &band)
{
    QMenu *menu = window.commandBar()->Band(band);
    QMenuBar *bar = window.commandBar()->MenuBar();
    if (!menu || !bar->actions().contains(menu->menuAction())) {
        std::fprintf(stderr, "zqp3: --menu takes a menu of the menu bar, not %s\n", qPrintable(band));
        return;
    }
    bar->setActiveAction(menu->menuAction());
}

// The picture of a window, with the pop-up menu that is open over it.
QImage Picture(QWidget &window)
{
    QImage picture = PaintedPicture(window);
    if (QWidget *popup = QApplication::activePopupWidget()) {
        QPainter painter(&picture);
        painter.drawImage(window.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), PaintedPicture(*popup));
    }
    return picture;
}

} // namespace

// zqp3 [DATAFILE] [--show TOOL]... [--memory-map] [--keys TEXT] [--compare FILE] [--select CHANNELS] [--context-menu]
//      [--menu MENU] [--fleet-device DEVICE]... [--fleet-start] [--screenshot FILE.png [--child-only]]
// zqp3 --guide-path
//   DATAFILE      opened at start, as if chosen in the Open dialog.
//   --show        after start-up, clicks the command tool TOOL (a child window,
//                 a language, the user guide, or one modal window, miTestMode,
//                 miPortDevices, miFleetWrite, miRead, miWrite or
//                 miPrintPreview, which opens
//                 last), in the order given.
//   --memory-map  then opens the memory map (which otherwise only the channel
//                 editor's hidden maintenance gesture reaches).
//   --keys        then types TEXT into the channel editor.
//   --compare     then opens the Compare window and compares the image with
//                 the data file FILE.
//   --select      then selects the channels CHANNELS ("3-6,9") whole, as
//                 clicks on their row headers do.
//   --context-menu then opens the channel grid's context menu over the
//                 current cell, as the Menu key does.
//   --menu        then opens the drop-down menu MENU of the menu bar
//                 (miEdit, ...), as a click on its title does.
//   --fleet-device, --fleet-start
//                 in the Write to Several Radios window: add DEVICE, checked,
//                 as its Add button does; then click Start.
//   --screenshot  after start-up, saves a picture of the main window (of the
//                 modal window when one is open) to FILE and ends the
//                 program (used to make the pictures in docs/); after
//                 --fleet-start, once every radio has ended. With
//                 --child-only, of the active child window alone.
//   --guide-path  prints the folder of the user guide the program would show
//                 and ends (status 1 and where it looked when there is none).
// Unsaved changes of an earlier session are offered back at start, except
// when taking a screenshot.
int main(int argc, char *argv[])
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ZQ-P3 programming software"));
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a picture of the main window after "
                                                       "start-up to <file> and quit."),
                                        QStringLiteral("file"));
    parser.addOption(screenshot);
    const QCommandLineOption childOnly(QStringLiteral("child-only"),
                                       QStringLiteral("With --screenshot: the picture is of the active child "
                                                      "window, with its title bar, not of the main window."));
    parser.addOption(childOnly);
    // Tools that open no modal dialog, so a picture can follow; and the one
    // modal window a picture is taken of, opened after them.
    const QStringList modalTools = {QStringLiteral("miTestMode"),   QStringLiteral("miPortDevices"),
                                    QStringLiteral("miFleetWrite"), QStringLiteral("miRead"),
                                    QStringLiteral("miWrite"),      QStringLiteral("miPrintPreview")};
    const QStringList showable =
        QStringList{QStringLiteral("miFunctionSet"),    QStringLiteral("miBatchEdit"),
                    QStringLiteral("miCH-Information"), QStringLiteral("miCompare"),
                    QStringLiteral("miChinese"),        QStringLiteral("miEnglish"),
                    QStringLiteral("miUserGuide")}
        + modalTools;
    const QCommandLineOption show(QStringLiteral("show"),
                                  QStringLiteral("After start-up, click the tool <tool> (one of %1); "
                                                 "may be given more than once.")
                                      .arg(showable.join(QStringLiteral(", "))),
                                  QStringLiteral("tool"));
    parser.addOption(show);
    const QCommandLineOption memoryMap(QStringLiteral("memory-map"),
                                       QStringLiteral("Open the memory map once the main window is up."));
    parser.addOption(memoryMap);
    const QCommandLineOption keys(QStringLiteral("keys"),
                                  QStringLiteral("After start-up, type <text> into the channel editor as "
                                                 "from the keyboard (\\n is Enter)."),
                                  QStringLiteral("text"));
    parser.addOption(keys);
    const QCommandLineOption compare(QStringLiteral("compare"),
                                     QStringLiteral("After start-up, open the Compare window and compare the "
                                                    "image with the data file <file>."),
                                     QStringLiteral("file"));
    parser.addOption(compare);
    const QCommandLineOption select(
        QStringLiteral("select"),
        QStringLiteral("After start-up, select the channels <channels> (\"3-6,9\") in "
                       "the channel editor."),
        QStringLiteral("channels"));
    parser.addOption(select);
    const QCommandLineOption menu(
        QStringLiteral("menu"),
        QStringLiteral("Then open the menu <menu> of the menu bar (miFile, miEdit, ...)."),
        QStringLiteral("menu"));
    parser.addOption(menu);
    const QCommandLineOption contextMenu(QStringLiteral("context-menu"),
                                         QStringLiteral("Then open the channel grid's context menu."));
    parser.addOption(contextMenu);
    const QCommandLineOption fleetDevice(
        QStringLiteral("fleet-device"),
        QStringLiteral("With --show miFleetWrite: add <device>, checked, to the "
                       "devices of the window; may be given more than once."),
        QStringLiteral("device"));
    parser.addOption(fleetDevice);
    const QCommandLineOption fleetStart(
        QStringLiteral("fleet-start"),
        QStringLiteral(
            "With --show miFleetWrite: click Start; --screenshot waits until every radio has ended."));
    parser.addOption(fleetStart);
    const QCommandLineOption guidePath(
        QStringLiteral("guide-path"),
        QStringLiteral("Print the folder of the user guide (en/index.html, zh/index.html) and quit."));
    parser.addOption(guidePath);
    parser.addPositionalArgument(QStringLiteral("datafile"), QStringLiteral("A data file to open at start."),
                                 QStringLiteral("[datafile]"));

    // Help and mistyped options are answered before the windowing system is
    // opened, so they also work in a terminal without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "zqp3: %s\n", qPrintable(parser.errorText()));
        return 1;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        QCoreApplication core(argc, argv);
        parser.process(core); // prints the help and ends the program
        return 0;
    }

    if (parser.isSet(guidePath)) {
        QCoreApplication core(argc, argv);
        const QStringList folders = GuideSearchFolders(QCoreApplication::applicationDirPath());
        if (const std::optional<QString> folder = FindGuideFolder(folders)) {
            std::printf("%s\n", qPrintable(*folder));
            return 0;
        }
        std::fprintf(stderr, "zqp3: %s\n", qPrintable(GuideMissingText(0, folders)));
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQ-P3"));
    QApplication::setWindowIcon(ProgramIcon());
    parser.process(app);
    const QStringList tools = parser.values(show);
    for (const QString &tool : tools) {
        if (!showable.contains(tool)) {
            std::fprintf(stderr, "zqp3: --show takes one of %s, not %s\n",
                         qPrintable(showable.join(QStringLiteral(", "))), qPrintable(tool));
            return 1;
        }
    }

    const std::optional<QList<int>> selected =
        parser.isSet(select) ? ChannelList(parser.value(select)) : std::optional<QList<int>>(QList<int>{});
    if (!selected) {
        std::fprintf(stderr, "zqp3: --select takes channels such as 3-6,9, not %s\n",
                     qPrintable(parser.value(select)));
        return 1;
    }

    ProgramState state;
    MDIForm1 window(state);
    window.show();
    if (!parser.isSet(screenshot))
        window.OfferRecovery();
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        window.OpenDataFile(files.constFirst());
    for (const QString &tool : tools) {
        if (!modalTools.contains(tool))
            window.ToolClick(tool);
    }
    if (parser.isSet(memoryMap))
        window.ShowMemoryMap();
    if (parser.isSet(keys))
        TypeKeys(window, parser.value(keys));
    if (parser.isSet(compare)) {
        window.ShowCompare();
        window.compareForm()->CompareWithFile(parser.value(compare));
    }
    // Once the channel editor has its size (it is fitted to the workspace
    // when the main window first shows).
    QTimer::singleShot(
        0, &window,
        [&window, rows = *selected, gridMenu = parser.isSet(contextMenu), band = parser.value(menu)] {
            if (!rows.isEmpty() && window.channelForm())
                window.channelForm()->grid()->SelectChannels(rows);
            if (gridMenu && window.gridCommands())
                window.gridCommands()->ShowContextMenu();
            if (!band.isEmpty())
                OpenMenu(window, band);
        });

    // The fleet window, once it is up: the devices, then Start.
    const QStringList fleetDevices = parser.values(fleetDevice);
    const bool startFleet = parser.isSet(fleetStart);
    std::function<void()> setUpFleet = [&setUpFleet, fleetDevices, startFleet] {
        auto *fleet = qobject_cast<frmFleet *>(QApplication::activeModalWidget());
        if (!fleet) {
            QTimer::singleShot(10, qApp, setUpFleet);
            return;
        }
        for (const QString &device : fleetDevices)
            fleet->AddDevice(device);
        if (startFleet)
            fleet->findChild<QPushButton *>(QStringLiteral("CmdStart"))->click();
    };
    if (tools.contains(QStringLiteral("miFleetWrite")) && (!fleetDevices.isEmpty() || startFleet))
        QTimer::singleShot(0, qApp, setUpFleet);

    std::function<void()> whenReady; // lives as long as the event loop
    if (parser.isSet(screenshot)) {
        const QString target = parser.value(screenshot);
        const bool onlyTheChild = parser.isSet(childOnly);
        const auto takePicture = [&window, target, onlyTheChild] {
            QWidget *modal = QApplication::activeModalWidget();
            QWidget *shown = modal ? modal : static_cast<QWidget *>(&window);
            if (!modal && onlyTheChild && window.mdiArea()->activeSubWindow())
                shown = window.mdiArea()->activeSubWindow();
            // Encoded in memory, then written as every other file is.
            QByteArray encoded;
            QBuffer buffer(&encoded);
            buffer.open(QIODevice::WriteOnly);
            const QByteArray format = QFileInfo(target).suffix().toLatin1();
            QString error;
            if (!Picture(*shown).save(&buffer, format.isEmpty() ? "PNG" : format.constData()))
                error = QStringLiteral("the picture could not be encoded as %1").arg(QString::fromLatin1(format));
            else
                error = WriteFileAtomically(target, encoded);
            const bool saved = error.isEmpty();
            if (!saved)
                std::fprintf(stderr, "zqp3: %s: %s\n", qPrintable(target), qPrintable(error));
            if (modal)
                modal->close();
            window.close();
            QCoreApplication::exit(saved ? 0 : 1);
        };
        // Once the window to be pictured is laid out and painted, take the
        // picture; a fleet to be started writes its radios to the end first.
        whenReady = [&whenReady, takePicture, startFleet] {
            auto *fleet = qobject_cast<frmFleet *>(QApplication::activeModalWidget());
            if (startFleet && (!fleet || fleet->fleet().radios().isEmpty())) {
                QTimer::singleShot(10, qApp, whenReady); // not started yet
            } else if (startFleet && fleet->isRunning()) {
                QObject::connect(fleet, &frmFleet::RunFinished, fleet,
                                 [takePicture] { QTimer::singleShot(50, qApp, takePicture); });
            } else {
                takePicture();
            }
        };
        const bool modalPicture = std::any_of(tools.begin(), tools.end(),
                                              [&](const QString &tool) { return modalTools.contains(tool); });
        WhenFirstPainted(
            [&window, modalPicture]() -> QWidget * {
                return modalPicture ? QApplication::activeModalWidget() : &window;
            },
            [&whenReady] { whenReady(); });
    }
    // The modal window runs its own event loop, inside which the picture is taken.
    for (const QString &modalTool : modalTools) {
        if (tools.contains(modalTool)) {
            QTimer::singleShot(0, &window, [&window, modalTool] { window.ToolClick(modalTool); });
            break;
        }
    }
    return app.exec();
}
