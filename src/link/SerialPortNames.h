#pragma once

#include <QString>

class QSettings;

// The program offers four serial ports, "COM1" to "COM4". Each stands for a
// device path, looked up in this order:
//   1. the environment variable ZQP3_COM<n> (for example ZQP3_COM1=/dev/pts/5);
//   2. the setting "Ports/COM<n>" in the settings store;
//   3. the default, /dev/ttyUSB0 ... /dev/ttyUSB3 for COM1 ... COM4.
// An empty variable or setting counts as unset. A name is taken as the serial
// port opens it (see SerialDeviceLocation).
inline constexpr int SerialPortCount = 4;

// "COM1" ... "COM4".
QString SerialPortName(int portNumber);

// The device path of port 1 ... 4; empty for any other number.
QString SerialPortDevice(int portNumber, const QSettings &settings);

// Same, reading the program's own settings store.
QString SerialPortDevice(int portNumber);

// The environment variable that names port n's device ("ZQP3_COM1"), and
// its value when it is set and not empty (it then wins over the setting).
QString SerialPortEnvironmentName(int portNumber);
QString SerialPortFromEnvironment(int portNumber);

// The setting of port n ("Ports/COM1"): what was chosen, empty when unset.
QString SerialPortSettingName(int portNumber);
// Stores a chosen device name for port n; an empty name removes the setting,
// so the default applies again.
void StoreSerialPortDevice(int portNumber, const QString &device, QSettings &settings);

// The default device of port n: /dev/ttyUSB0 ... /dev/ttyUSB3.
QString DefaultSerialPortDevice(int portNumber);

// The path a serial port really opens for a device name: a name that starts
// with "/", "./" or "../" as it stands, any other name under /dev ("ttyUSB0"
// and "pts/5" are /dev/ttyUSB0 and /dev/pts/5), as QSerialPort does on Unix.
QString SerialDeviceLocation(const QString &name);
