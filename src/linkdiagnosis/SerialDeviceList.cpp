/*
 * Lists the serial ports Qt reports and words them for lists and file names. ResolvedDevicePath is
 * the base of the matching: ByIdNames resolves both the device and each link and compares the
 * results, so a device may be given by either name. ListSerialDevices stores these links with each
 * device, and the two text functions work from that record without asking the system again.
 */
#include "linkdiagnosis/SerialDeviceList.h"

#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSerialPortInfo>

QString ResolvedDevicePath(const QString &path)
{
    // canonicalFilePath() is empty for a path that does not exist or a link that leads nowhere.
    // The path itself then stands in, so a missing device still has something to compare.
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

QString DeviceFileStem(const QString &devicePath, const SystemPaths &paths)
{
    // With several links the first by name is taken, so the stem stays the same as long as the
    // links do.
    const QStringList byId = ByIdNames(devicePath, paths);
    QString stem = byId.isEmpty() ? QDir::cleanPath(QFileInfo(devicePath).absoluteFilePath())
                                  : QFileInfo(byId.front()).fileName();
    // Slashes go first, or the next step would make them "_". "/dev/pts/0" becomes "-dev-pts-0",
    // and the loop below takes off the leading dash.
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    stem.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    // A leading dash would read as an option on a command line, and a leading dot would hide the
    // file.
    while (stem.startsWith(QLatin1Char('-')) || stem.startsWith(QLatin1Char('.')))
        stem.remove(0, 1);
    // A path of nothing but stripped characters, such as "/", ends up empty.
    return stem.isEmpty() ? QStringLiteral("radio") : stem;
}

QStringList ByIdNames(const QString &devicePath, const SystemPaths &paths)
{
    QStringList names;
    const QString wanted = ResolvedDevicePath(devicePath);
    const QDir byId(paths.byIdDir());
    // QDir::System is needed because the links lead to device files, which a listing otherwise
    // leaves out.
    const QStringList entries =
        byId.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        const QString link = byId.filePath(entry);
        if (ResolvedDevicePath(link) == wanted)
            names << link;
    }
    return names;
}

QList<SerialDeviceInfo> ListSerialDevices(const SystemPaths &paths)
{
    QList<SerialDeviceInfo> devices;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
        SerialDeviceInfo device;
        device.path = port.systemLocation();
        device.portName = port.portName();
        device.description = port.description();
        device.manufacturer = port.manufacturer();
        device.serialNumber = port.serialNumber();
        // The ids stay unset when the port has none, which keeps "unknown" apart from an id of 0.
        if (port.hasVendorIdentifier())
            device.vendorId = port.vendorIdentifier();
        if (port.hasProductIdentifier())
            device.productId = port.productIdentifier();
        device.byIdNames = ByIdNames(device.path, paths);
        devices.append(device);
    }
    // Sorted as plain text, so /dev/ttyUSB10 comes before /dev/ttyUSB2.
    std::sort(devices.begin(), devices.end(),
              [](const SerialDeviceInfo &a, const SerialDeviceInfo &b) { return a.path < b.path; });
    return devices;
}

QString SerialDeviceDetails(const SerialDeviceInfo &device, int languageIndex)
{
    QStringList parts;
    if (!device.description.isEmpty())
        parts << device.description;
    if (!device.manufacturer.isEmpty())
        parts << device.manufacturer;
    if (!device.serialNumber.isEmpty())
        parts << LoadText(languageIndex, TextId::SerialNumberOf).arg(device.serialNumber);
    // Shown only as a pair, each as four hex digits with leading zeros: 0x403 is written "0403".
    if (device.vendorId && device.productId)
        parts << QStringLiteral("%1:%2")
                     .arg(*device.vendorId, 4, 16, QLatin1Char('0'))
                     .arg(*device.productId, 4, 16, QLatin1Char('0'));
    return parts.join(QStringLiteral(", "));
}

QString DescribeSerialDevice(const SerialDeviceInfo &device, int languageIndex)
{
    QString text = device.path;
    const QString details = SerialDeviceDetails(device, languageIndex);
    if (!details.isEmpty())
        text += QStringLiteral(" - ") + details;
    if (!device.byIdNames.isEmpty())
        text += QStringLiteral(" (") + device.byIdNames.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}
