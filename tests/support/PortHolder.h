#pragma once

#include <QProcess>
#include <QString>

// Another program holding a serial device for a test: zqp3-portholder
// (ZQP3_PORTHOLDER_PATH) opens the device through Qt's serial port, as any
// program built on it would, and keeps it open until this object goes.
//
//   PortHolder holder;
//   ASSERT_TRUE(holder.start(device)) << holder.error();
//   ... holder.pid() holds device ...
class PortHolder {
public:
    PortHolder() = default;
    ~PortHolder() { stop(); }
    PortHolder(const PortHolder &) = delete;
    PortHolder &operator=(const PortHolder &) = delete;

    bool start(const QString &devicePath)
    {
        process_.start(QStringLiteral(ZQP3_PORTHOLDER_PATH), {devicePath});
        while (process_.waitForReadyRead(5000)) {
            if (process_.readAllStandardOutput().contains("held"))
                return true;
        }
        return false;
    }
    qint64 pid() const { return process_.processId(); }
    QString error() const
    {
        return QString::fromLocal8Bit(const_cast<QProcess &>(process_).readAllStandardError());
    }
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(1000);
        }
    }

private:
    QProcess process_;
};
