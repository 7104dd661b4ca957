#pragma once

#include "linkdiagnosis/SystemPaths.h"

#include <QList>
#include <QString>

// A process that holds a serial device: found through the lock file a serial
// port program leaves ("LCK..ttyUSB0" holding its process number, as Qt's
// serial port and the uucp tools write it), or through an open file of the
// process (/proc/<pid>/fd) that is the device. This process itself is never
// reported. Processes of other users hide their open files unless we are root.
struct DeviceHolder {
    qint64 pid = 0;
    QString command;  // from /proc/<pid>/comm; empty when unreadable
    QString lockFile; // the lock file that named it; empty when found by its open files
};

// The lock file names a device is known by: "LCK..ttyUSB0", "LCK..pts_5".
QString SerialLockFileName(const QString &devicePath);

// Holders whose lock file is in one of paths.lockDirs and whose process is alive.
QList<DeviceHolder> FindLockHolders(const QString &devicePath, const SystemPaths &paths);

// Processes that have the device open (by device number, so any name of it counts).
QList<DeviceHolder> FindOpenFileHolders(const QString &devicePath, const SystemPaths &paths);

// Both, each process once (a lock file holder first).
QList<DeviceHolder> FindDeviceHolders(const QString &devicePath, const SystemPaths &paths);

// The command name of a process (/proc/<pid>/comm), empty when unknown.
QString ProcessCommand(qint64 pid, const SystemPaths &paths);
