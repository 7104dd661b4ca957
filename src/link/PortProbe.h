#pragma once

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

// Finds out whether a serial device can be used: opens it at 19200 baud 8N1,
// sends "ATI1" and a carriage return, holds the port for holdMs and closes
// it. Nothing is read back; whatever is connected, and whether anything is,
// does not matter. A device that does not exist or is held by another program
// fails at the open, without any wait. Nothing blocks: the hold is a timer and
// the bytes leave as the port takes them, so several probes run side by side.
inline constexpr int PortProbeHoldMs = 200;

class PortProbe : public QObject {
    Q_OBJECT
public:
    explicit PortProbe(QObject *parent = nullptr);

    // Starts a probe, ending one under way. finished() follows in every case,
    // from the event loop: at once when the device cannot be opened or takes
    // no bytes, after holdMs otherwise.
    void start(const QString &devicePath, int holdMs = PortProbeHoldMs);
    bool isRunning() const { return running_; }

signals:
    // usable: the port opened and took the probe without a write error.
    void finished(bool usable);

private:
    void finish();

    QSerialPort port_;
    QTimer hold_;
    bool running_ = false;
    bool usable_ = false;
};
