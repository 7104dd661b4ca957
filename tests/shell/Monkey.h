#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <thread>

class QEventLoop;


// A monkey: seeded random key presses, clicks, wheel turns and drags, as real
// events, over the windows of the program: the open popup (a menu, a list's
// drop-down) if there is one, else the active modal dialog, else a visible
// top-level window. Message boxes are answered with a random button, file and
// print dialogs are cancelled; every other dialog gets the monkey's events
// like any window (and an Escape after `modalPatience` events, so no dialog
// keeps it for good).
//
// Events are sent from a chain of zero-time timers, each scheduling the next
// before it sends its event, so an event that opens a modal dialog leaves the
// chain running inside that dialog's event loop.
//
// After every burst of events the checks run: the caller's check, then the
// liveness check (an event queued now must be delivered within
// `answerBoundMs`). A watchdog thread ends the process when no event has
// started for `hangBoundMs` (an event that never returns). Any failure
// prints the seed, the event number and the last events.
class Monkey : public QObject {
    Q_OBJECT

public:
    struct Config {
        uint64_t seed = 1;
        int events = 3000;
        int burst = 30;
        int answerBoundMs = 10000;
        int hangBoundMs = 120000;
        int modalPatience = 40;
    };

    // Returns an empty text when all is well, else what is wrong.
    using Check = std::function<QString()>;

    Monkey(Config config, Check check);
    ~Monkey() override;

    // Windows the monkey leaves alone (none of their events are sent).
    void Spare(QWidget *window) { spared_.append(window); }
    // A rare extra step, run instead of an event with probability
    // 1 / everyEvents: opens what no event can reach, for example.
    void AddExtra(QString name, int everyEvents, std::function<void()> run);

    // Runs the events and checks, then closes every dialog and popup left
    // open. Returns the failure text (with seed, event number and the last
    // events), or an empty text.
    QString Run();

    int EventsSent() const { return sent_; }
    // How often each dialog and window class received events.
    QStringList WindowsVisited() const;
    qint64 SlowestAnswerMs() const { return slowestAnswerMs_; }

private:
    void Step();
    void AfterBurst();
    void Fail(const QString &what);
    void Finish();
    void CloseWhatIsLeft();

    bool AnswerDialog(QWidget *modal);
    void EventTo(QWidget *window);
    void ClickIn(QWidget *window);
    void KeyIn(QWidget *window);
    void WheelIn(QWidget *window);
    void DragIn(QWidget *window);

    QWidget *RandomTopLevel();
    QWidget *RandomWidgetIn(QWidget *window);
    QPoint RandomPointIn(const QWidget *widget);
    Qt::KeyboardModifiers RandomModifiers(int percent);
    int Below(int n);
    bool Chance(int percent) { return Below(100) < percent; }

    void Log(const QString &event);
    QString Report(const QString &what) const;
    void Visit(const QWidget *window);
    void VisitChildWindowOf(const QWidget *widget);

    Config config_;
    Check check_;
    std::mt19937_64 random_;
    QList<QPointer<QWidget>> spared_;
    struct Extra {
        QString name;
        int everyEvents;
        std::function<void()> run;
    };
    QList<Extra> extras_;

    int sent_ = 0;
    bool finished_ = false;
    bool checkedThisBurst_ = false;
    QString failure_;
    QStringList lastEvents_;
    QHash<QString, int> visits_;
    QPointer<QWidget> currentModal_;
    int modalEvents_ = 0;
    qint64 slowestAnswerMs_ = 0;
    QElapsedTimer clock_;
    QEventLoop *loop_ = nullptr;

    std::atomic<int64_t> heartbeatMs_{0};
    std::atomic<bool> stopWatchdog_{false};
    std::thread watchdog_;
};
