/*
 * Walks the process table once, matching command names exactly, and then looks for brltty in the
 * program folders.
 */
#include "linkdiagnosis/SerialGrabbers.h"

#include "linkdiagnosis/DeviceHolders.h"

#include <QDir>
#include <QFileInfo>

SerialGrabbers FindSerialGrabbers(const SystemPaths &paths)
{
    SerialGrabbers grabbers;
    const QStringList processes = QDir(paths.proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : processes) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // The process table also holds folders that are not processes; only names that are whole
        // numbers are process numbers.
        if (!number)
            continue;
        const QString command = ProcessCommand(pid, paths);
        if (command == QLatin1String("brltty"))
            grabbers.brlttyRunning << pid;
        else if (command == QLatin1String("ModemManager"))
            grabbers.modemManagerRunning << pid;
    }
    for (const QString &dir : paths.programDirs)
        grabbers.brlttyInstalled =
            grabbers.brlttyInstalled || QFileInfo(dir + QStringLiteral("/brltty")).isFile();
    // A running brltty counts as installed even when its file is in none of the folders searched.
    grabbers.brlttyInstalled = grabbers.brlttyInstalled || !grabbers.brlttyRunning.isEmpty();
    return grabbers;
}
