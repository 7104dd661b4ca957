#pragma once

#include "linkdiagnosis/SystemPaths.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The serial devices the system knows (Qt's list of serial ports), each with
// the stable names udev gives it under /dev/serial/by-id and whether this
// user can open it now. Pseudo-terminals are not in Qt's list; a path can
// always be given directly.
struct SerialDeviceInfo {
    QString path;     // /dev/ttyUSB0
    QString portName; // ttyUSB0
    QString description;
    QString manufacturer;
    QString serialNumber;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
    QStringList byIdNames; // full paths of the by-id links that lead to it
};

QList<SerialDeviceInfo> ListSerialDevices(const SystemPaths &paths);

// The /dev/serial/by-id links (full paths, sorted) that resolve to devicePath.
QStringList ByIdNames(const QString &devicePath, const SystemPaths &paths);

// The device a by-id link (or any other path) stands for, as the system resolves it.
QString ResolvedDevicePath(const QString &path);

// The start of a file name for what is read from a device: the name of its
// by-id link when it has one ("usb-QinHeng_USB_Serial_0001-if00-port0"), else
// its whole path with "/" as "-" ("dev-pts-0" for /dev/pts/0). Characters
// other than letters, digits, ".", "_" and "-" become "_".
QString DeviceFileStem(const QString &devicePath, const SystemPaths &paths);

// What the system says about the device: "USB Serial, QinHeng, serial number
// 1234, 1a86:7523"; parts it does not know are left out (empty when none).
QString SerialDeviceDetails(const SerialDeviceInfo &device, int languageIndex);

// One line for lists and combo boxes: "/dev/ttyUSB0 - USB Serial, QinHeng, serial 1234,
// 1a86:7523 (/dev/serial/by-id/usb-...)"; parts the system does not know are left out.
QString DescribeSerialDevice(const SerialDeviceInfo &device, int languageIndex);
