#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// SIGINT and SIGTERM, turned into a signal of the event loop while the
// object lives, so a command can end its sessions properly (the end frame
// sent, the log written) instead of dying in the middle of a frame. The first
// of them is reported; a second one ends the program as it would have without
// this object. The previous handlers are restored when it goes.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

    // The signal received first, 0 while none has come.
    int received() const { return received_; }

signals:
    void stopRequested(int signalNumber);

private:
    void onReadable();

    QSocketNotifier *notifier_ = nullptr;
    int received_ = 0;
    struct sigaction previousInt_ { };
    struct sigaction previousTerm_ { };
};
