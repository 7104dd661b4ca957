/*
 * Turns port numbers into device paths and stores the chosen device. Both forms of
 * SerialPortDevice() share one lookup in which the first source that is not empty wins; names from
 * the environment or the settings go through SerialDeviceLocation(), while the default is already
 * a full path. Only that lookup checks the range of the number; the name helpers format whatever
 * they are given.
 */
#include "link/SerialPortNames.h"

#include "settings/SettingsStore.h"

#include <QSettings>

QString SerialPortName(int portNumber) { return QStringLiteral("COM%1").arg(portNumber); }

QString SerialPortDevice(int portNumber, const QSettings &settings)
{
    if (portNumber < 1 || portNumber > SerialPortCount)
        return {};
    const QString fromEnvironment = SerialPortFromEnvironment(portNumber);
    if (!fromEnvironment.isEmpty())
        return SerialDeviceLocation(fromEnvironment);
    const QString fromSettings = settings.value(SerialPortSettingName(portNumber)).toString();
    if (!fromSettings.isEmpty())
        return SerialDeviceLocation(fromSettings);
    return DefaultSerialPortDevice(portNumber);
}

QString SerialPortEnvironmentName(int portNumber) { return QStringLiteral("ZQP3_COM%1").arg(portNumber); }

QString SerialPortFromEnvironment(int portNumber)
{
    return qEnvironmentVariable(qPrintable(SerialPortEnvironmentName(portNumber)));
}

QString SerialPortSettingName(int portNumber) { return QStringLiteral("Ports/COM%1").arg(portNumber); }

void StoreSerialPortDevice(int portNumber, const QString &device, QSettings &settings)
{
    // A name of blanks only counts as empty and removes the setting.
    if (device.trimmed().isEmpty())
        settings.remove(SerialPortSettingName(portNumber));
    else
        settings.setValue(SerialPortSettingName(portNumber), device.trimmed());
    settings.sync();
}

QString DefaultSerialPortDevice(int portNumber)
{
    // Ports count from 1 and devices from 0, so port 3 gives /dev/ttyUSB2.
    return QStringLiteral("/dev/ttyUSB%1").arg(portNumber - 1);
}

QString SerialPortDevice(int portNumber) { return SerialPortDevice(portNumber, *OpenSettings()); }

QString SerialDeviceLocation(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("./"))
        || name.startsWith(QLatin1String("../")))
        return name;
    return QStringLiteral("/dev/") + name;
}
