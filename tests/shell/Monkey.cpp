/*
 * Drives the program's windows with seeded random input and records enough to replay a failure.
 * Run starts a watchdog thread and an event loop; Step then picks a target, logs the event and
 * sends it, and hands over to AfterBurst at the end of each burst. Random choices are drawn
 * through Below from one generator, so an added, dropped or reordered draw changes what a given
 * seed does from there on. Log comes before the event it names, because the prepared crash text
 * must already hold the event that brings the process down. Finish and CloseWhatIsLeft unwind the
 * open dialogs before the loop quits.
 */
#include "Monkey.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <unistd.h>

// Present in a sanitizer build: called before the process ends on a report.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

// Uses the steady clock, so a change of the wall clock can neither trip the bounds nor hide a
// hang. The value has no meaning by itself; only differences are used.
int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The report of the running monkey, kept ready for a crash, a sanitizer
// report or the watchdog, which cannot format it then.
std::mutex reportMutex;
char crashReport[8192];
// The number of valid bytes in crashReport. The text carries no terminating zero, so this length
// alone bounds what is written.
size_t crashReportLength = 0;

// Only hands ready bytes to write, which POSIX permits inside a signal handler; formatting or
// allocating here could deadlock if the crash struck inside the allocator.
void WriteCrashReport()
{
    const ssize_t written = write(STDERR_FILENO, crashReport, crashReportLength);
    (void)written;
}

// The offscreen platform says so for every popup and dialog the monkey opens.
QtMessageHandler previousHandler = nullptr;
void QuietAboutThePlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    // Other messages go on to the handler that was installed before Run, so whoever listens for Qt
    // warnings still gets them.
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void OnFatalSignal(int signalNumber)
{
    WriteCrashReport();
    // The default action must be back before the raise, or the signal would enter this handler
    // again. The process then ends by the original signal, and the test runner sees the true
    // cause.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Gives for example "QPushButton ok in QDialog setup": class and object name, then those of the
// window unless the widget is the window itself. Null is accepted because callers may pass a
// QPointer whose widget has been destroyed.
QString Describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(gone)");
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QLatin1Char(' ') + widget->objectName();
    if (const QWidget *window = widget->window(); window && window != widget) {
        text += QStringLiteral(" in ") + QString::fromLatin1(window->metaObject()->className());
        if (!window->objectName().isEmpty())
            text += QLatin1Char(' ') + window->objectName();
    }
    return text;
}

QString Point(QPoint at) { return QStringLiteral("(%1,%2)").arg(at.x()).arg(at.y()); }

QString Modifiers(Qt::KeyboardModifiers modifiers)
{
    QString text;
    if (modifiers & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        text += QStringLiteral("Alt+");
    if (modifiers & Qt::ShiftModifier)
        text += QStringLiteral("Shift+");
    return text;
}

QString ButtonName(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return QStringLiteral("left");
    case Qt::RightButton: return QStringLiteral("right");
    default: return QStringLiteral("middle");
    }
}

// One entry of a key table. The draw over a table is uniform, so an entry listed twice comes twice
// as often.
struct KeyChoice {
    Qt::Key key;
    char character; // sent as typed text when not 0
    const char *name;
};

// Digits and the frequency separator come often: they are what the grids take.
const KeyChoice kKeys[] = {
    {Qt::Key_0, '0', "0"},          {Qt::Key_1, '1', "1"},          {Qt::Key_2, '2', "2"},
    {Qt::Key_3, '3', "3"},          {Qt::Key_4, '4', "4"},          {Qt::Key_5, '5', "5"},
    {Qt::Key_6, '6', "6"},          {Qt::Key_7, '7', "7"},          {Qt::Key_8, '8', "8"},
    {Qt::Key_9, '9', "9"},          {Qt::Key_Period, '.', "."},     {Qt::Key_Period, '.', "."},
    {Qt::Key_A, 'a', "a"},          {Qt::Key_C, 'c', "c"},          {Qt::Key_F, 'f', "f"},
    {Qt::Key_K, 'k', "k"},          {Qt::Key_N, 'n', "n"},          {Qt::Key_O, 'o', "o"},
    {Qt::Key_S, 's', "s"},          {Qt::Key_X, 'x', "x"},          {Qt::Key_Y, 'y', "y"},
    {Qt::Key_Z, 'z', "z"},          {Qt::Key_Minus, '-', "-"},      {Qt::Key_Asterisk, '*', "*"},
    {Qt::Key_Plus, '+', "+"},       {Qt::Key_Underscore, '_', "_"}, {Qt::Key_Space, ' ', "Space"},
    {Qt::Key_Return, 0, "Return"},  {Qt::Key_Return, 0, "Return"},  {Qt::Key_Enter, 0, "Enter"},
    {Qt::Key_Escape, 0, "Escape"},  {Qt::Key_Tab, 0, "Tab"},        {Qt::Key_Backtab, 0, "Backtab"},
    {Qt::Key_Up, 0, "Up"},          {Qt::Key_Down, 0, "Down"},      {Qt::Key_Left, 0, "Left"},
    {Qt::Key_Right, 0, "Right"},    {Qt::Key_PageUp, 0, "PageUp"},  {Qt::Key_PageDown, 0, "PageDown"},
    {Qt::Key_Home, 0, "Home"},      {Qt::Key_End, 0, "End"},        {Qt::Key_Delete, 0, "Delete"},
    {Qt::Key_Backspace, 0, "Backspace"}, {Qt::Key_F4, 0, "F4"},
};

// Down stands twice among eight entries, so it comes in a quarter of the draws and the selection
// tends to move into the list rather than stay at its top.
const KeyChoice kPopupKeys[] = {
    {Qt::Key_Up, 0, "Up"},         {Qt::Key_Down, 0, "Down"},    {Qt::Key_Down, 0, "Down"},
    {Qt::Key_Left, 0, "Left"},     {Qt::Key_Right, 0, "Right"},  {Qt::Key_Return, 0, "Return"},
    {Qt::Key_Escape, 0, "Escape"}, {Qt::Key_PageDown, 0, "PageDown"},
};

// The print dialogs are recognised by class name through the meta-object, so this needs no header
// of Qt's print support module.
bool IsCancelledDialog(const QWidget *modal)
{
    return qobject_cast<const QFileDialog *>(modal) || modal->inherits("QAbstractPrintDialog")
        || modal->inherits("QPageSetupDialog");
}

} // namespace

// One object serves one Run: sent_, finished_ and failure_ are not reset afterwards.
Monkey::Monkey(Config config, Check check) : config_(config), check_(std::move(check)), random_(config.seed) {}

Monkey::~Monkey()
{
    // Matters when Run did not get as far as its own join: destroying a std::thread that is still
    // joinable terminates the process.
    stopWatchdog_ = true;
    if (watchdog_.joinable())
        watchdog_.join();
}

// everyEvents must be at least 1, and 1 means at every step that gets as far as this extra. Step
// tries the extras in the order added and stops at the first hit: with two extras at 10, the first
// runs in 10% of the steps and the second in 9%.
void Monkey::AddExtra(QString name, int everyEvents, std::function<void()> run)
{
    extras_.append(Extra{std::move(name), everyEvents, std::move(run)});
}

// Returns 0 to n - 1. n must be positive, since 0 would divide by zero; callers with a possibly
// empty size raise it to 1 first.
int Monkey::Below(int n) { return static_cast<int>(random_() % static_cast<uint64_t>(n)); }

QString Monkey::Run()
{
    std::fprintf(stderr, "monkey: seed %llu, %d events in bursts of %d (ZQP3_MONKEY_SEED=%llu reproduces it)\n",
                 static_cast<unsigned long long>(config_.seed), config_.events, config_.burst,
                 static_cast<unsigned long long>(config_.seed));
    // Fills the crash text before the handlers are installed, so even a crash ahead of the first
    // event has a report.
    Log(QStringLiteral("start"));
    // Must precede the watchdog thread, which would take the initial 0 for a heartbeat long
    // overdue.
    heartbeatMs_ = NowMs();
    std::signal(SIGSEGV, OnFatalSignal);
    std::signal(SIGABRT, OnFatalSignal);
    std::signal(SIGFPE, OnFatalSignal);
    std::signal(SIGBUS, OnFatalSignal);
    // The symbol is declared weak, so its address is null in a build without a sanitizer and the
    // call is skipped.
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(WriteCrashReport);
    // Polls ten times a second, so a hang is noticed up to about 100 ms late, and the join at the
    // end of Run can wait as long.
    watchdog_ = std::thread([this] {
        while (!stopWatchdog_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (NowMs() - heartbeatMs_ > config_.hangBoundMs) {
                std::fprintf(stderr, "monkey: no event has started for %d ms: the program hangs\n",
                             config_.hangBoundMs);
                WriteCrashReport();
                // Leaves without destructors or exit handlers, which could block on the very
                // thread that hangs.
                std::_Exit(3);
            }
        }
    });

    previousHandler = qInstallMessageHandler(QuietAboutThePlatform);
    QEventLoop loop;
    // Only this outermost loop is quit at the end. The loops of modal dialogs run nested inside it
    // and must return first, which is why CloseWhatIsLeft closes them before it calls quit.
    loop_ = &loop;
    QTimer::singleShot(0, this, &Monkey::Step);
    loop.exec();
    loop_ = nullptr;
    qInstallMessageHandler(previousHandler);

    stopWatchdog_ = true;
    watchdog_.join();
    std::signal(SIGSEGV, SIG_DFL);
    std::signal(SIGABRT, SIG_DFL);
    std::signal(SIGFPE, SIG_DFL);
    std::signal(SIGBUS, SIG_DFL);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(nullptr);
    return failure_;
}

void Monkey::Step()
{
    // A timer or queued call from before the finish can still arrive; it must not send another
    // event.
    if (finished_)
        return;
    heartbeatMs_ = NowMs();
    // The events are used up: one last check, then the finish, unless the check has failed and
    // finished already. The liveness call queued by AfterBurst can still record a failure while
    // the leftovers are being closed.
    if (sent_ >= config_.events) {
        AfterBurst();
        if (!finished_)
            Finish();
        return;
    }
    // The flag keeps the check from repeating at the same count. With bursts of 30, Step at sent_
    // 30 sets it and returns without a timer; AfterBurst's queued call enters Step again, still at
    // 30, and this time event 31 goes out and the flag is cleared for the check at 60.
    if (sent_ > 0 && sent_ % config_.burst == 0 && !checkedThisBurst_) {
        checkedThisBurst_ = true;
        AfterBurst();
        return;
    }
    checkedThisBurst_ = false;

    // The next step first: this event may open a modal dialog, whose event
    // loop then runs the rest of the chain.
    QTimer::singleShot(0, this, &Monkey::Step);
    ++sent_;

    // An extra takes the place of the event and counts as one in sent_. Each one tried costs a
    // random draw even if it does not run, so adding an extra changes the sequence of a seed.
    for (const Extra &extra : std::as_const(extras_)) {
        if (Below(extra.everyEvents) == 0) {
            Log(QStringLiteral("extra: ") + extra.name);
            extra.run();
            return;
        }
    }
    QWidget *popup = QApplication::activePopupWidget();
    QWidget *modal = QApplication::activeModalWidget();
    // A menu whose entry opened the modal dialog can stay the active popup
    // until the dialog returns (the offscreen platform); the user sees the
    // dialog on top, and so does the monkey.
    if (popup && modal && popup->parentWidget() && popup->parentWidget()->window() != modal)
        popup = nullptr;
    if (popup) {
        Visit(popup);
        QPointer<QWidget> target = popup;
        auto *menu = qobject_cast<QMenu *>(popup);
        // For a menu with entries to click, 52% of the steps click the middle of an entry (80% of
        // 65%), 13% click a random point and 35% press a key.
        if (Chance(65)) {
            QPoint at = RandomPointIn(popup);
            if (menu && Chance(80)) {
                QList<QAction *> actions;
                for (QAction *action : menu->actions()) {
                    // Hidden entries, separators and entries without a place in the layout are
                    // left out; disabled entries stay in, as a user can click those too.
                    if (action->isVisible() && !action->isSeparator() && menu->actionGeometry(action).isValid())
                        actions.append(action);
                }
                if (!actions.isEmpty()) {
                    QAction *action = actions.at(Below(int(actions.size())));
                    at = menu->actionGeometry(action).center();
                    Log(QStringLiteral("click menu entry %1 \"%2\" of %3")
                            .arg(action->objectName(), action->text(), Describe(popup)));
                    QTest::mouseMove(popup, at);
                    // The mouse move can already have closed and deleted the popup; the QPointer
                    // is then null and the click is dropped.
                    if (target)
                        QTest::mouseClick(popup, Qt::LeftButton, {}, at);
                    return;
                }
            }
            Log(QStringLiteral("click %1 in popup %2").arg(Point(at), Describe(popup)));
            QTest::mouseClick(popup, Qt::LeftButton, {}, at);
            return;
        }
        const KeyChoice &key = kPopupKeys[Below(int(std::size(kPopupKeys)))];
        QWidget *receiver = popup->focusWidget() ? popup->focusWidget() : popup;
        Log(QStringLiteral("key %1 to popup %2").arg(QLatin1String(key.name), Describe(receiver)));
        QTest::keyClick(receiver, key.key);
        return;
    }
    if (modal) {
        if (AnswerDialog(modal))
            return;
        // currentModal_ is a QPointer, so it turns null when the dialog is deleted, and a new
        // dialog at the same address still starts a count of its own.
        if (modal != currentModal_) {
            currentModal_ = modal;
            modalEvents_ = 0;
        }
        // With a patience of 40, events 1 to 40 are ordinary ones, 41 to 45 are Escape, and from
        // 46 on the dialog is asked to close.
        if (++modalEvents_ > config_.modalPatience) {
            // Enough of this dialog: Escape, and if that does not close it,
            // what the close box would do.
            Visit(modal);
            if (modalEvents_ <= config_.modalPatience + 5) {
                Log(QStringLiteral("key Escape to %1 (patience)").arg(Describe(modal)));
                QTest::keyClick(modal, Qt::Key_Escape);
            } else {
                Log(QStringLiteral("close %1 (patience)").arg(Describe(modal)));
                modal->close();
            }
            return;
        }
        EventTo(modal);
        return;
    }
    if (QWidget *window = RandomTopLevel())
        EventTo(window);
}

// Runs while no Step timer is pending from the caller: the queued call below restarts the chain. A
// failed check goes straight to the finish and skips the liveness measurement.
void Monkey::AfterBurst()
{
    if (check_) {
        const QString problem = check_();
        if (!problem.isEmpty()) {
            Fail(problem);
            return;
        }
    }
    // The program answers: an event queued now arrives within the bound.
    const int64_t queuedAt = NowMs();
    QMetaObject::invokeMethod(
        this,
        [this, queuedAt] {
            // The time covers whatever the event loop handled before this call, so slow work left
            // behind by the burst shows up here.
            const int64_t took = NowMs() - queuedAt;
            slowestAnswerMs_ = std::max<qint64>(slowestAnswerMs_, took);
            if (took > config_.answerBoundMs) {
                Fail(QStringLiteral("an event queued after the burst took %1 ms to arrive (bound %2 ms)")
                         .arg(took)
                         .arg(config_.answerBoundMs));
                return;
            }
            Step();
        },
        Qt::QueuedConnection);
}

void Monkey::Fail(const QString &what)
{
    // Only the first failure is kept and printed; later ones are often just its consequences.
    if (failure_.isEmpty()) {
        failure_ = Report(what);
        std::fprintf(stderr, "%s\n", qPrintable(failure_));
    }
    Finish();
}

void Monkey::Finish()
{
    if (finished_)
        return;
    // Set before the closing starts, so that Step sends nothing more and a second Finish does not
    // start a second closing chain.
    finished_ = true;
    Log(QStringLiteral("finish: closing the dialogs and popups left open"));
    QTimer::singleShot(0, this, &Monkey::CloseWhatIsLeft);
}

void Monkey::CloseWhatIsLeft()
{
    static int quietRounds = 0;
    static int rounds = 0;
    // A dialog that will not close leaves the heartbeat alone, so the
    // watchdog reports it.
    if (++rounds < 1000)
        heartbeatMs_ = NowMs();
    QWidget *open = QApplication::activePopupWidget();
    if (!open)
        open = QApplication::activeModalWidget();
    if (!open) {
        // Closing one dialog can let the program open the next, so the loop ends only after three
        // rounds in a row, 10 ms apart, have found nothing open. The counters are static and are
        // reset here for the next monkey in the same process.
        if (++quietRounds >= 3) {
            quietRounds = 0;
            rounds = 0;
            if (loop_)
                loop_->quit();
            return;
        }
    } else {
        quietRounds = 0;
        if (auto *box = qobject_cast<QMessageBox *>(open); box && !box->buttons().isEmpty()) {
            // Prefers the button that Escape stands for; a box without one is ended with its last
            // button.
            QAbstractButton *button = box->escapeButton() ? box->escapeButton() : box->buttons().constLast();
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (auto *dialog = qobject_cast<QDialog *>(open)) {
            dialog->reject();
        } else {
            open->close();
        }
    }
    QTimer::singleShot(10, this, &Monkey::CloseWhatIsLeft);
}

// Returns true when the dialog has been dealt with and this step is over, false when it should get
// ordinary events. Dialogs handled here do not count towards the patience.
bool Monkey::AnswerDialog(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        Visit(modal);
        const QList<QAbstractButton *> buttons = box->buttons();
        if (buttons.isEmpty()) {
            Log(QStringLiteral("key Escape to message box \"%1\"").arg(box->text().left(60)));
            QTest::keyClick(box, Qt::Key_Escape);
            return true;
        }
        QAbstractButton *button = buttons.at(Below(int(buttons.size())));
        Log(QStringLiteral("answer message box \"%1\" with \"%2\"").arg(box->text().left(60), button->text()));
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    if (IsCancelledDialog(modal)) {
        Visit(modal);
        Log(QStringLiteral("cancel %1").arg(Describe(modal)));
        auto *dialog = qobject_cast<QDialog *>(modal);
        QAbstractButton *cancel = nullptr;
        for (auto *buttons : modal->findChildren<QDialogButtonBox *>()) {
            if (QAbstractButton *button = buttons->button(QDialogButtonBox::Cancel); button && button->isVisible())
                cancel = button;
        }
        if (cancel)
            QTest::mouseClick(cancel, Qt::LeftButton);
        // Covers a dialog without a visible Cancel button and one that stayed open after the
        // click.
        if (dialog && dialog->isVisible())
            dialog->reject();
        return true;
    }
    return false;
}

void Monkey::EventTo(QWidget *window)
{
    Visit(window);
    // On a desktop the window manager activates a window the user clicks or
    // types into; the offscreen platform has none.
    if (!window->isActiveWindow() && !(window->windowType() == Qt::Popup))
        QApplication::setActiveWindow(window);
    const int roll = Below(100);
    // One roll shares out the events: 40% clicks, 32% keys, 10% wheel, 10% drags, and the last 8%
    // go to the menu bar, or become clicks in a window that is not a main window.
    if (roll < 40)
        ClickIn(window);
    else if (roll < 72)
        KeyIn(window);
    else if (roll < 82)
        WheelIn(window);
    else if (roll < 92)
        DragIn(window);
    else if (auto *main = qobject_cast<QMainWindow *>(window); main && main->menuBar()) {
        // The menu bar and the toolbar: where most commands start.
        QList<QAction *> actions;
        for (QAction *action : main->menuBar()->actions()) {
            if (action->isVisible())
                actions.append(action);
        }
        // QMainWindow::menuBar creates an empty bar where there is none, so the list can be empty;
        // the step then passes without an event.
        if (actions.isEmpty())
            return;
        QAction *action = actions.at(Below(int(actions.size())));
        const QPoint at = main->menuBar()->actionGeometry(action).center();
        Log(QStringLiteral("click menu %1").arg(action->text()));
        QTest::mouseClick(main->menuBar(), Qt::LeftButton, {}, at);
    } else {
        ClickIn(window);
    }
}

void Monkey::ClickIn(QWidget *window)
{
    QPointer<QWidget> widget = RandomWidgetIn(window);
    VisitChildWindowOf(widget);
    const QPoint at = RandomPointIn(widget);
    const int roll = Below(100);
    // 82% left, 14% right and 4% middle.
    const Qt::MouseButton button = roll < 82 ? Qt::LeftButton : roll < 96 ? Qt::RightButton : Qt::MiddleButton;
    const Qt::KeyboardModifiers modifiers = RandomModifiers(8);
    const bool twice = Chance(8);
    Log(QStringLiteral("%1%2%3 click %4 on %5")
            .arg(Modifiers(modifiers), twice ? QStringLiteral("double ") : QString(), ButtonName(button),
                 Point(at), Describe(widget)));
    if (twice)
        QTest::mouseDClick(widget, button, modifiers, at);
    else
        QTest::mouseClick(widget, button, modifiers, at);
}

void Monkey::KeyIn(QWidget *window)
{
    QWidget *receiver = QApplication::focusWidget();
    // The focus can lie in another window; the key then goes to the widget this window remembers
    // as its own focus, or to the window itself.
    if (!receiver || receiver->window() != window)
        receiver = window->focusWidget() ? window->focusWidget() : window;
    VisitChildWindowOf(receiver);
    const KeyChoice &key = kKeys[Below(int(std::size(kKeys)))];
    Qt::KeyboardModifiers modifiers = RandomModifiers(10);
    Log(QStringLiteral("key %1%2 to %3").arg(Modifiers(modifiers), QLatin1String(key.name), Describe(receiver)));
    // Plain and shifted characters are sent as typed text. With Ctrl or Alt the key code is sent
    // instead, as for a shortcut: Ctrl+S goes out as Qt::Key_S.
    if (key.character && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        QTest::keyClick(receiver, key.character, modifiers);
        return;
    }
    QTest::keyClick(receiver, key.key, modifiers);
}

void Monkey::WheelIn(QWidget *window)
{
    QWidget *widget = RandomWidgetIn(window);
    VisitChildWindowOf(widget);
    const QPoint at = RandomPointIn(widget);
    int notches = 1 + Below(3);
    if (Chance(50))
        notches = -notches;
    const bool sideways = Chance(15);
    const Qt::KeyboardModifiers modifiers = RandomModifiers(8);
    Log(QStringLiteral("%1wheel %2 notches %3 at %4 on %5")
            .arg(Modifiers(modifiers))
            .arg(notches)
            .arg(sideways ? QStringLiteral("sideways") : QStringLiteral("down"), Point(at), Describe(widget)));
    // Qt counts 120 for one notch, and negative values turn towards the user: 2 notches give -240
    // and scroll down, -2 give 240 and scroll up.
    const QPoint delta = sideways ? QPoint(-120 * notches, 0) : QPoint(0, -120 * notches);
    QWheelEvent wheel(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), delta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

void Monkey::DragIn(QWidget *window)
{
    QPointer<QWidget> widget = RandomWidgetIn(window);
    VisitChildWindowOf(widget);
    const QPoint from = RandomPointIn(widget);
    // The drag may leave the widget a little, as a hand does.
    const QRect reach = widget->rect().adjusted(-40, -40, 40, 40);
    // For a widget of 100 by 20 the end point lies between -40 and 139 across and between -40 and
    // 59 down.
    const QPoint to(reach.left() + Below(std::max(1, reach.width())), reach.top() + Below(std::max(1, reach.height())));
    const Qt::MouseButton button = Chance(90) ? Qt::LeftButton : Qt::RightButton;
    const Qt::KeyboardModifiers modifiers = RandomModifiers(8);
    const int moves = 1 + Below(3);
    Log(QStringLiteral("%1%2 drag %3 -> %4 on %5")
            .arg(Modifiers(modifiers), ButtonName(button), Point(from), Point(to), Describe(widget)));
    QTest::mousePress(widget, button, modifiers, from);
    // The steps divide the way evenly and end exactly at the target: from (10,10) to (40,70) in 3
    // moves passes (20,30) and (30,50). The press or a move may hide or delete the widget, so that
    // is tested before each further event.
    for (int i = 1; i <= moves && widget && widget->isVisible(); ++i)
        QTest::mouseMove(widget, from + (to - from) * i / moves);
    if (widget && widget->isVisible())
        QTest::mouseRelease(widget, button, modifiers, to);
}

QWidget *Monkey::RandomTopLevel()
{
    QList<QWidget *> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        // Popups are left out because Step deals with the active one before it looks for a window.
        if (!window->isVisible() || window->isMinimized() || type == Qt::ToolTip || type == Qt::Popup
            || type == Qt::Desktop || spared_.contains(window))
            continue;
        windows.append(window);
    }
    if (windows.isEmpty())
        return nullptr;
    return windows.at(Below(int(windows.size())));
}

QWidget *Monkey::RandomWidgetIn(QWidget *window)
{
    if (Chance(50)) {
        // By area: what a point of the window lands on.
        const QPoint at = RandomPointIn(window);
        QWidget *child = window->childAt(at);
        return child ? child : window;
    }
    // By count: small controls get their share.
    QList<QWidget *> widgets{window};
    for (QWidget *child : window->findChildren<QWidget *>()) {
        // findChildren also returns the contents of dialogs owned by this window, so the window is
        // compared. An empty visible region means the widget is scrolled away or clipped, where no
        // user could click it. The window itself is in the list from the start, so the list is not
        // empty.
        if (child->isVisible() && child->window() == window && !child->rect().isEmpty()
            && !child->visibleRegion().isEmpty())
            widgets.append(child);
    }
    return widgets.at(Below(int(widgets.size())));
}

QPoint Monkey::RandomPointIn(const QWidget *widget)
{
    if (!widget)
        return {};
    // A widget of 200 by 50 gives x from 0 to 199 and y from 0 to 49; an empty one gives (0,0).
    // Braced values are evaluated left to right, so x is drawn before y.
    return {Below(std::max(1, widget->width())), Below(std::max(1, widget->height()))};
}

Qt::KeyboardModifiers Monkey::RandomModifiers(int percent)
{
    if (!Chance(percent))
        return Qt::NoModifier;
    static const Qt::KeyboardModifiers choices[] = {
        Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::ControlModifier | Qt::ShiftModifier,
        Qt::ControlModifier | Qt::AltModifier, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
    };
    return choices[Below(int(std::size(choices)))];
}

void Monkey::Log(const QString &event)
{
    lastEvents_.append(QStringLiteral("#%1 %2").arg(sent_).arg(event));
    while (lastEvents_.size() > 15)
        lastEvents_.removeFirst();
    // The whole report is formatted anew for each logged event, because nothing can be formatted
    // once the process is crashing.
    const QByteArray text = Report(QStringLiteral("the process ended")).toLocal8Bit() + '\n';
    std::lock_guard lock(reportMutex);
    // A longer report loses its end, which includes the line on how to reproduce it; the seed
    // stands in the first line and survives.
    crashReportLength = std::min(sizeof crashReport, size_t(text.size()));
    std::memcpy(crashReport, text.constData(), crashReportLength);
}

QString Monkey::Report(const QString &what) const
{
    // The free text is filled in last: a "%1" inside it would otherwise be taken for a place to
    // fill by the next arg call.
    QString text = QStringLiteral("monkey failure at event %1 of %2, seed %3: %4\nthe last events:\n")
                       .arg(sent_)
                       .arg(config_.events)
                       .arg(config_.seed)
                       .arg(what);
    for (const QString &event : lastEvents_)
        text += QStringLiteral("  ") + event + QLatin1Char('\n');
    text += QStringLiteral("reproduce: ZQP3_MONKEY_SEED=%1 ZQP3_MONKEY_EVENTS=%2").arg(config_.seed).arg(config_.events);
    return text;
}

void Monkey::Visit(const QWidget *window)
{
    ++visits_[QString::fromLatin1(window->metaObject()->className())];
}

void Monkey::VisitChildWindowOf(const QWidget *widget)
{
    // Climbs from the widget to the nearest MDI child window that has content and counts the class
    // of that content. A null widget, or one outside such a window, counts nothing.
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (auto *sub = qobject_cast<const QMdiSubWindow *>(at); sub && sub->widget()) {
            ++visits_[QStringLiteral("  child window ") + QString::fromLatin1(sub->widget()->metaObject()->className())];
            return;
        }
    }
}

QStringList Monkey::WindowsVisited() const
{
    QStringList list;
    for (auto it = visits_.constBegin(); it != visits_.constEnd(); ++it)
        list.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
    // QHash has no fixed order, so sorting makes the list comparable between runs. Child window
    // entries begin with spaces and therefore come first.
    list.sort();
    return list;
}
