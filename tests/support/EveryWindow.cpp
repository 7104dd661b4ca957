/*
 * Opens one named window of the running program by menu clicks, keys and mouse presses, hands its
 * top widget to the caller's function and closes it again. A table ties each name to a kind, and
 * the kind picks the route through Visit. The main window is looked at directly; a child window or
 * the find bar is opened, looked at and closed in sequence; a modal dialog is handled by a
 * callback armed before the click that blocks in exec(). The channel editor, once shown, stays
 * shown for later visits.
 */
#include "support/EveryWindow.h"

#include "shell/ShellTestSupport.h"

#include "clonewindow/OutOfBandQuestion.h"
#include "comparewindow/frmCompare.h"
#include "editors/ChannelFindBar.h"
#include "editors/ChannelForm.h"
#include "editors/ChannelGridCommands.h"
#include "editors/FrmBatch.h"
#include "editors/frmMemoryMap.h"
#include "editors/frmSet.h"
#include "link/CloneFrames.h"
#include "shell/CommandBar.h"
#include "shell/MDIForm1.h"
#include "shell/frmGuide.h"
#include "shell/MainStatusBar.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Bar shares Child's branch in Visit, but IsChildWindow answers false for it, so a caller that
// casts the top widget's parent to QMdiSubWindow skips it.
enum class Kind { Main, Child, Modal, Bar };

struct Entry {
    const char *name;
    Kind kind;
};

// In the order VisitEach goes; the header lists the same names.
const Entry kEntries[] = {
    {"MDIForm1", Kind::Main},       {"ChannelForm", Kind::Child},       {"ChannelFindBar", Kind::Bar},
    {"frmSet", Kind::Child},        {"FrmBatch", Kind::Child},          {"frmMemoryMap", Kind::Child},
    {"frmCompare", Kind::Child},    {"frmRadioRead", Kind::Modal},      {"frmCloneRead", Kind::Modal},
    {"frmCloneWrite", Kind::Modal}, {"OutOfBandQuestion", Kind::Modal}, {"frmFleet", Kind::Modal},
    {"frmModel", Kind::Modal},      {"frmAbout", Kind::Modal},          {"frmPorts", Kind::Modal},
    {"frmTestMode", Kind::Modal},   {"frmPreview", Kind::Modal},        {"frmGuide", Kind::Child},
};

// Exact, case-sensitive match. The result points into the static table, so it stays valid; an
// unknown name gives null, which both callers check.
const Entry *Find(const QString &name)
{
    for (const Entry &entry : kEntries)
        if (name == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

// What Write to Several Radios lists: two adapters.
QList<SerialDeviceInfo> FleetDevices()
{
    SerialDeviceInfo first;
    first.path = QStringLiteral("/dev/ttyUSB0");
    first.portName = QStringLiteral("ttyUSB0");
    first.description = QStringLiteral("USB Serial");
    // Copied from the first, so the two adapters share a description and differ only in path and
    // port name.
    SerialDeviceInfo second = first;
    second.path = QStringLiteral("/dev/ttyUSB1");
    second.portName = QStringLiteral("ttyUSB1");
    return {first, second};
}

// Closes a child window by its close box's action.
void CloseChildWindow(QWidget *top)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(top->parentWidget()))
        sub->close();
}

// Deletes what deleteLater() has queued. processEvents() alone can leave those objects alive, and
// a later findChild could then return a form from an earlier visit.
void Settle()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace

// Defined here so that the header need not know TestSerialDevice. The destructor must stay in this
// source file too, because unique_ptr needs the complete type to delete it.
struct EveryWindow::Parts {
    // COM1 while the radio read is shown: a device that opens and stays
    // silent, so the dialog waits for the radio.
    std::unique_ptr<TestSerialDevice> silentRadio;
};

EveryWindow::EveryWindow(MDIForm1 &main) : main_(main), parts_(std::make_unique<Parts>())
{
    // A free function holding no reference to this object, so the main window can still call it
    // after the EveryWindow is gone.
    main_.SetSerialDeviceSource(FleetDevices);
}

EveryWindow::~EveryWindow() { CancelModalWatchers(); }

QStringList EveryWindow::Names()
{
    QStringList names;
    for (const Entry &entry : kEntries)
        names << QString::fromLatin1(entry.name);
    return names;
}

bool EveryWindow::IsChildWindow(const QString &name)
{
    const Entry *entry = Find(name);
    return entry && entry->kind == Kind::Child;
}

void EveryWindow::SetLanguage(int languageIndex)
{
    // Any index other than 1 selects English.
    ClickTool(*main_.commandBar(), QStringLiteral("miLanguage"),
              languageIndex == 1 ? QStringLiteral("miChinese") : QStringLiteral("miEnglish"));
    Settle();
}

void EveryWindow::VisitEach(const std::function<void(const QString &, QWidget *)> &look)
{
    for (const Entry &entry : kEntries) {
        const QString name = QString::fromLatin1(entry.name);
        // Names the window in every failure raised inside look. A window that does not open is
        // reported by Visit and the loop goes on to the next.
        SCOPED_TRACE(entry.name);
        Visit(name, [&](QWidget *top) { look(name, top); });
    }
}

bool EveryWindow::Visit(const QString &name, const std::function<void(QWidget *)> &look)
{
    const Entry *entry = Find(name);
    // An unknown name fails before anything is clicked, so the program's windows are left as they
    // were.
    if (!entry) {
        ADD_FAILURE() << "no window " << name.toStdString();
        return false;
    }
    CommandBar &bar = *main_.commandBar();
    // Events are processed after the click so that the window it opens exists and is visible by
    // the time the caller searches for it.
    auto click = [&bar](const char *band, const char *tool) {
        ClickTool(bar, QString::fromLatin1(band), QString::fromLatin1(tool));
        QApplication::processEvents();
    };
    // The channel editor is the window the grid's commands and gestures
    // need; the program starts with it shown.
    auto showChannelEditor = [&] {
        // The menu entry is a toggle: clicking it while checked would hide the editor instead of
        // showing it.
        if (!bar.IsChecked(QStringLiteral("miProgram"), QStringLiteral("miCH-Information")))
            click("miProgram", "miCH-Information");
        // Being shown is not enough, as another child window may be the active one after an
        // earlier visit.
        main_.mdiArea()->setActiveSubWindow(main_.channelSubWindow());
        QApplication::processEvents();
    };

    bool opened = false;
    if (entry->kind == Kind::Main) {
        opened = true;
        look(&main_);
    } else if (entry->kind == Kind::Child || entry->kind == Kind::Bar) {
        QWidget *top = nullptr;
        std::function<void()> close;
        if (name == QLatin1String("ChannelForm")) {
            showChannelEditor();
            top = main_.channelForm();
            close = [] {}; // it stays, as at start
        } else if (name == QLatin1String("ChannelFindBar")) {
            showChannelEditor();
            click("miEdit", "miFind");
            top = main_.gridCommands() ? main_.gridCommands()->findBar() : nullptr;
            close = [top] {
                // Escape has to go to a focused widget inside the bar. If look moved the focus
                // elsewhere, the bar is hidden directly. This runs only while the guard below is
                // set, so top is not null here.
                if (QWidget *focus = QApplication::focusWidget(); focus && top->isAncestorOf(focus))
                    QTest::keyClick(focus, Qt::Key_Escape);
                else
                    top->hide();
            };
        } else if (name == QLatin1String("frmSet")) {
            click("miProgram", "miFunctionSet");
            top = main_.findChild<frmSet *>();
            // The same entry opens and closes this form, so the form must be closed when Visit
            // begins; otherwise the first click would close it.
            close = [click] { click("miProgram", "miFunctionSet"); };
        } else if (name == QLatin1String("FrmBatch")) {
            showChannelEditor();
            click("miProgram", "miBatchEdit");
            top = main_.findChild<FrmBatch *>();
            close = [click] { click("miProgram", "miBatchEdit"); };
        } else if (name == QLatin1String("frmMemoryMap")) {
            showChannelEditor();
            // Right button with Shift, Ctrl and Alt on the editor's hidden
            // Command1: the button is never shown, so the press goes to it.
            auto *hidden = main_.channelForm()->findChild<QPushButton *>(QStringLiteral("Command1"));
            if (hidden) {
                const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), hidden->mapToGlobal(QPointF(5, 5)),
                                  Qt::RightButton, Qt::RightButton, all);
                QApplication::sendEvent(hidden, &press);
                QApplication::processEvents();
            }
            top = main_.memoryMap();
            close = [top] { CloseChildWindow(top); };
        } else if (name == QLatin1String("frmGuide")) {
            click("miHelp", "miUserGuide");
            top = main_.guideForm();
            close = [top] { CloseChildWindow(top); };
        } else if (name == QLatin1String("frmCompare")) {
            click("miFile", "miCompare");
            top = main_.compareForm();
            close = [top] {
                QTest::mouseClick(top->findChild<QPushButton *>(QStringLiteral("CmdClose")), Qt::LeftButton);
            };
        }
        // look may itself destroy the window. The guard then turns null and close, which holds the
        // bare pointer, is not run.
        QPointer<QWidget> guard(top);
        opened = top && top->isVisible();
        if (opened)
            look(top);
        if (guard && close)
            close();
        Settle();
    } else {
        // A modal dialog: the watcher looks at it and closes it while its
        // exec() runs; the click that opens it returns after that.
        QByteArray className = name.toLatin1();
        // frmCloneRead and frmCloneWrite are two uses of one class, frmClone. For the other
        // dialogs the name in the table is also the class name.
        if (name.startsWith(QLatin1String("frmClone")))
            className = "frmClone";
        // Runs inside the dialog's own event loop, while the click that opened it is still
        // waiting. It writes to opened and calls look by reference, so it must not run after Visit
        // has returned.
        auto answer = [&opened, &look, className](QWidget *modal) {
            // If a message box comes up instead of the expected dialog, its text goes into the
            // failure message. The dialog is closed below even then, without look being called.
            EXPECT_STREQ(modal->metaObject()->className(), className.constData())
                << (qobject_cast<QMessageBox *>(modal)
                        ? qobject_cast<QMessageBox *>(modal)->text().toStdString()
                        : std::string());
            opened = modal->inherits(className.constData());
            if (opened)
                look(modal);
            QPointer<QWidget> guard(modal);
            QTest::keyClick(modal, Qt::Key_Escape);
            QApplication::processEvents();
            // A dialog that ignores Escape must still be ended here, or its exec() would never
            // return and the test would hang.
            if (guard && guard->isVisible()) {
                if (auto *dialog = qobject_cast<QDialog *>(guard.data()))
                    dialog->reject();
                else
                    guard->close();
            }
        };
        if (name == QLatin1String("frmRadioRead")) {
            // Compare with the radio, on a port that opens and stays silent.
            parts_->silentRadio = std::make_unique<TestSerialDevice>();
            // Lives to the end of this branch, so the port setting holds from choosing the port
            // until the read dialog and the compare window are closed.
            PortEnvironment port({parts_->silentRadio->devicePath()});
            click("miCommunicationPort", "miPort1");
            click("miFile", "miCompare");
            frmCompare *compare = main_.compareForm();
            if (compare) {
                // On its circle: a click right of the caption misses.
                auto *radio = compare->findChild<QRadioButton *>(QStringLiteral("optRadio"));
                QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
                WhenModal(answer, &main_, 10000);
                QTest::mouseClick(compare->findChild<QPushButton *>(QStringLiteral("CmdCompare")),
                                  Qt::LeftButton);
                QApplication::processEvents();
                // The form is asked for again because it may have gone while the dialog's event
                // loop ran.
                if (main_.compareForm())
                    QTest::mouseClick(
                        main_.compareForm()->findChild<QPushButton *>(QStringLiteral("CmdClose")),
                        Qt::LeftButton);
            }
            parts_->silentRadio.reset();
        } else if (name == QLatin1String("OutOfBandQuestion")) {
            // Asked only in the middle of a write to a radio of a narrower
            // band; shown here as the clone dialog shows it.
            const int chinese =
                bar.IsChecked(QStringLiteral("miLanguage"), QStringLiteral("miChinese")) ? 1 : 0;
            // One channel for each of two effects: channel 1 has the same frequency twice and is
            // marked LeftOut; channel 12 has 446.00625 and 174.00000 and is marked Simplex.
            QList<OutOfBandChannel> channels;
            channels.append({1, QStringLiteral("136.00000"), QStringLiteral("136.00000"),
                             OutOfBandChannel::Effect::LeftOut});
            channels.append({12, QStringLiteral("446.00625"), QStringLiteral("174.00000"),
                             OutOfBandChannel::Effect::Simplex});
            OutOfBandQuestion question(channels, RadioBand{4000, 4800}, chinese, &main_);
            WhenModal(answer, &main_);
            question.exec();
        } else {
            // Armed before the click, since the click does not return until the dialog has closed.
            WhenModal(answer, &main_);
            if (name == QLatin1String("frmCloneRead"))
                click("miClone", "miRead");
            else if (name == QLatin1String("frmCloneWrite"))
                click("miClone", "miWrite");
            else if (name == QLatin1String("frmFleet"))
                click("miClone", "miFleetWrite");
            else if (name == QLatin1String("frmModel"))
                click("miProgram", "miModel");
            else if (name == QLatin1String("frmAbout"))
                click("miHelp", "miAbout");
            else if (name == QLatin1String("frmPorts"))
                click("miSetup", "miPortDevices");
            else if (name == QLatin1String("frmPreview"))
                click("miFile", "miPrintPreview");
            else if (name == QLatin1String("frmTestMode")) {
                // Ctrl+Alt and a left press on the status bar show the entry.
                if (!bar.IsVisible(QStringLiteral("miSetup"), QStringLiteral("miTestMode"))) {
                    // The gesture is skipped when the entry is already visible, for instance after
                    // an earlier visit.
                    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
                    QTest::mousePress(main_.MSBar(), Qt::LeftButton, ctrlAlt, QPoint(3, 3));
                    QTest::mouseRelease(main_.MSBar(), Qt::LeftButton, ctrlAlt, QPoint(3, 3));
                }
                click("miSetup", "miTestMode");
            }
        }
        // If no dialog appeared, the watcher is still waiting with references to locals of this
        // call, so it is dropped before they go out of scope.
        CancelModalWatchers();
        Settle();
    }
    // The one check for all routes: opened is still false if no window came up, if it was not
    // visible, or if a dialog of another class appeared.
    EXPECT_TRUE(opened) << name.toStdString() << " did not open";
    return opened;
}
