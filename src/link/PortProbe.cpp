#include "link/PortProbe.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>

bool ProbeSerialPort(QSerialPort &port, const QString &devicePath, int holdMs)
{
    if (port.isOpen())
        port.close();
    if (devicePath.isEmpty())
        return false;
    port.setPortName(devicePath);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    // 19200,N,8,1. Some devices (pseudo-terminals among them) refuse the
    // modem-line calls Qt makes here; only the open and the write decide.
    port.setBaudRate(QSerialPort::Baud19200);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);

    const QDeadlineTimer hold(holdMs);
    static constexpr char kProbe[] = {'A', 'T', 'I', '1', '\r'};
    bool written = port.write(kProbe, sizeof kProbe) == qint64(sizeof kProbe);
    while (written && port.bytesToWrite() > 0) {
        if (!port.waitForBytesWritten(int(std::max<qint64>(1, hold.remainingTime()))))
            written = false;
        if (hold.hasExpired())
            break;
    }
    if (written) {
        // Hold the port for the rest of the probe time; nothing is read.
        const qint64 rest = hold.remainingTime();
        if (rest > 0)
            QThread::msleep(static_cast<unsigned long>(rest));
    }
    port.close();
    return written;
}
