#include "link/PortProbe.h"

PortProbe::PortProbe(QObject *parent) : QObject(parent)
{
    hold_.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the hold must last its whole time.
    hold_.setTimerType(Qt::PreciseTimer);
    connect(&hold_, &QTimer::timeout, this, &PortProbe::finish);
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::WriteError || error == QSerialPort::ResourceError)
            usable_ = false;
    });
}

void PortProbe::start(const QString &devicePath, int holdMs)
{
    hold_.stop();
    if (port_.isOpen())
        port_.close();
    running_ = true;
    usable_ = false;
    if (!devicePath.isEmpty()) {
        port_.setPortName(devicePath);
        if (port_.open(QIODevice::ReadWrite)) {
            // 19200,N,8,1. Some devices (pseudo-terminals among them) refuse
            // the modem-line calls Qt makes here; only the open and the write
            // decide.
            port_.setBaudRate(QSerialPort::Baud19200);
            port_.setDataBits(QSerialPort::Data8);
            port_.setParity(QSerialPort::NoParity);
            port_.setStopBits(QSerialPort::OneStop);
            port_.setFlowControl(QSerialPort::NoFlowControl);
            static constexpr char kProbe[] = {'A', 'T', 'I', '1', '\r'};
            usable_ = port_.write(kProbe, sizeof kProbe) == qint64(sizeof kProbe);
        }
    }
    if (!usable_) {
        // Queued, so that finished() never reaches a caller still inside start().
        hold_.start(0);
        return;
    }
    // Hold the port for the probe time; the bytes leave from the event loop.
    hold_.start(holdMs);
}

void PortProbe::finish()
{
    const bool usable = usable_;
    if (port_.isOpen())
        port_.close();
    running_ = false;
    emit finished(usable);
}
