/*
 * Finds the processes that hold a serial device, by two independent routes. FindLockHolders()
 * reads the lock files named after the device, and FindOpenFileHolders() goes through the open
 * files of the processes under paths.proc. FindDeviceHolders() joins both lists by process number.
 * The result is a snapshot: a process may end, or open the device, while the search runs.
 */
#include "linkdiagnosis/DeviceHolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ProcessAlive(qint64 pid, const SystemPaths &paths)
{
    return pid > 0 && QFileInfo::exists(paths.proc + QLatin1Char('/') + QString::number(pid));
}

bool SameDevice(const QByteArray &path, dev_t device)
{
    struct stat info { };
    // Comparing device numbers instead of paths lets an open file match whatever name the device
    // was opened under.
    return ::stat(path.constData(), &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == device;
}

} // namespace

QString SerialLockFileName(const QString &devicePath)
{
    // The port's name as Qt derives it from the path: without "/dev/", with
    // every "/" turned into "_".
    QString name = devicePath;
    // The prefix has to go before the slashes are replaced: "/dev/pts/5" becomes "pts/5" and then
    // "pts_5".
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("LCK..") + name;
}

QString ProcessCommand(qint64 pid, const SystemPaths &paths)
{
    QFile comm(paths.proc + QStringLiteral("/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

QList<DeviceHolder> FindLockHolders(const QString &devicePath, const SystemPaths &paths)
{
    QList<DeviceHolder> holders;
    const QString fileName = SerialLockFileName(devicePath);
    for (const QString &dir : paths.lockDirs) {
        QFile lock(dir + QLatin1Char('/') + fileName);
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        // Qt writes the number on the first line; uucp-style locks hold it
        // as text padded with blanks.
        const qint64 pid = lock.readLine(64).trimmed().toLongLong();
        // Text that is not a number reads as 0, which ProcessAlive() rejects. A lock left behind
        // by a process that has ended is dropped here as well.
        if (pid == ::getpid() || !ProcessAlive(pid, paths))
            continue;
        // The same process may be named in more than one lock directory; the first lock file found
        // is kept.
        bool known = false;
        for (const DeviceHolder &holder : holders)
            known = known || holder.pid == pid;
        if (!known)
            holders.append({pid, ProcessCommand(pid, paths), lock.fileName()});
    }
    return holders;
}

QList<DeviceHolder> FindOpenFileHolders(const QString &devicePath, const SystemPaths &paths)
{
    QList<DeviceHolder> holders;
    struct stat device { };
    // st_rdev identifies a device only for device files, so anything else has no holders to look
    // for.
    if (::stat(QFile::encodeName(devicePath).constData(), &device) != 0 || !S_ISCHR(device.st_mode))
        return holders;
    const QStringList processes = QDir(paths.proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : processes) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // The directory also holds entries that are not processes, and their names are not
        // numbers.
        if (!number || pid == ::getpid())
            continue;
        const QString fdDir = paths.proc + QLatin1Char('/') + entry + QStringLiteral("/fd");
        // QDir leaves out device files and broken links unless System is given, and the entries
        // sought here are links to a device.
        const QStringList fds = QDir(fdDir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : fds) {
            if (SameDevice(QFile::encodeName(fdDir + QLatin1Char('/') + fd), device.st_rdev)) {
                holders.append({pid, ProcessCommand(pid, paths), QString()});
                // One match is enough, which also keeps a process with several descriptors to a
                // single entry.
                break;
            }
        }
    }
    return holders;
}

QList<DeviceHolder> FindDeviceHolders(const QString &devicePath, const SystemPaths &paths)
{
    // Lock holders come first, so a process found both ways keeps the entry that names its lock
    // file.
    QList<DeviceHolder> holders = FindLockHolders(devicePath, paths);
    for (const DeviceHolder &holder : FindOpenFileHolders(devicePath, paths)) {
        bool known = false;
        for (const DeviceHolder &seen : holders)
            known = known || seen.pid == holder.pid;
        if (!known)
            holders.append(holder);
    }
    return holders;
}
