// zqp3-cli ports [DEVICE...]
#include "CliSupport.h"

#include "link/SerialPortNames.h"
#include "linkdiagnosis/PortDiagnosis.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

namespace {

const char *const Usage = "usage: zqp3-cli ports [DEVICE...]\n"
                          "Lists the serial devices the system knows, one line each, fields separated\n"
                          "by tabs: the device path; its /dev/serial/by-id names; description, maker,\n"
                          "serial number and USB vendor:product id; and \"can open\" or why this user\n"
                          "cannot open it (no such device, permission denied, in use by a program).\n"
                          "A field the system does not know is \"-\". Devices named as arguments are\n"
                          "listed too (pseudo-terminals, such as the simulated radio's, are not in\n"
                          "the system's list); a name that does not start with /, ./ or ../ is under /dev.\n"
                          "Nothing is opened or sent.\n"
                          "Exit status: 0 done, 1 usage error.\n";

// Keeps a field from being empty, so that each line has the same number of visible fields for a
// script splitting at tabs.
QString OrDash(const QString &text) { return text.isEmpty() ? QStringLiteral("-") : text; }

} // namespace

int PortsCommand(const QStringList &args)
{
    const QString usage = QString::fromLatin1(Usage);
    if (WantsHelp(args)) {
        CliOut() << usage << Qt::flush;
        return ExitOk;
    }
    // All arguments are checked before anything is listed, so a wrong option after some device
    // names gives the usage error alone and no partial list.
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1Char('-')))
            return UsageError(QStringLiteral("ports"), QStringLiteral("unknown option %1").arg(arg), usage);
    }
    const SystemPaths paths = SystemPaths::Real();
    QList<SerialDeviceInfo> devices = ListSerialDevices(paths);
    // Adds the named devices the system's list lacks. The comparison uses the resolved path and
    // includes devices appended in earlier rounds, so "ttyUSB0 /dev/ttyUSB0" gives one line, not
    // two.
    for (const QString &arg : args) {
        const QString path = SerialDeviceLocation(arg);
        bool listed = false;
        for (const SerialDeviceInfo &device : devices)
            listed = listed || device.path == path;
        if (!listed) {
            // Only the path and the by-id names are filled in; the other fields keep their
            // defaults. The state is worked out while printing, as for a listed device.
            SerialDeviceInfo named;
            named.path = path;
            named.byIdNames = ByIdNames(path, paths);
            devices.append(named);
        }
    }
    // Reached only without arguments, since each argument ends up in the list. The message goes to
    // standard error and the status stays 0, so a script reads an empty list and not a failure.
    if (devices.isEmpty()) {
        CliErr() << LoadText(0, TextId::PortDevicesNoneFound) << Qt::endl;
        return ExitOk;
    }
    for (const SerialDeviceInfo &device : devices) {
        // Several by-id names share one field, joined by commas, because a tab would start a new
        // field.
        CliOut() << device.path << '\t' << OrDash(device.byIdNames.join(QLatin1Char(','))) << '\t'
                 << OrDash(SerialDeviceDetails(device, 0)) << '\t'
                 << DeviceStateText(CheckSerialDevice(device.path, paths), 0) << '\n';
    }
    CliOut() << Qt::flush;
    return ExitOk;
}
