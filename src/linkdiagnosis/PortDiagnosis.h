#pragma once

#include "linkdiagnosis/DeviceAccess.h"
#include "linkdiagnosis/DeviceHolders.h"
#include "linkdiagnosis/LinkFinding.h"
#include "linkdiagnosis/SerialDeviceList.h"
#include "linkdiagnosis/SerialGrabbers.h"
#include "linkdiagnosis/SystemPaths.h"

// Everything the system tells about one device path before anything is sent:
// whether it exists and may be opened, who holds it, which cable grabbers
// run, and which serial devices exist instead.
struct DeviceCheck {
    QString path;
    DeviceAccess access;
    QList<DeviceHolder> holders;
    SerialGrabbers grabbers;
    QList<SerialDeviceInfo> devices; // the serial devices the system knows (for a missing path)
    bool usb = false;                // the device is a USB one (the system knows its USB ids)
};

DeviceCheck CheckSerialDevice(const QString &path, const SystemPaths &paths);

// Every check as a finding, the ones that are fine included, in the order
// exists, permission, holders, grabbers ("zqp3-cli doctor").
QList<LinkFinding> DeviceFindings(const DeviceCheck &check, int languageIndex);

// Why a device could not be opened, as far as the system lets us tell: only
// problems and warnings. A device that exists and may be read and written,
// held by no process we can see, is taken to be busy (a program of another
// user, or one that locks it without a lock file).
QList<LinkFinding> DiagnoseOpenFailure(const QString &path, const SystemPaths &paths, int languageIndex);

// The same without that guess: what is wrong with a device that failed while
// it was in use (it vanished, or another program took it).
QList<LinkFinding> DiagnoseDeviceTrouble(const QString &path, const SystemPaths &paths, int languageIndex);

// The device's state in a few words, for lists: "can open", or "cannot open:"
// and the first reason.
QString DeviceStateText(const DeviceCheck &check, int languageIndex);
bool DeviceCanOpen(const DeviceCheck &check);
