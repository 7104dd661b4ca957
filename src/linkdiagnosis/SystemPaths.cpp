/*
 * Builds the table of folders the diagnosis searches, with the running system being simply the
 * case of an empty root.
 */
#include "linkdiagnosis/SystemPaths.h"

#include <QDir>

SystemPaths SystemPaths::Real() { return Under(QString()); }

SystemPaths SystemPaths::Under(const QString &root)
{
    SystemPaths paths;
    paths.dev = root + QStringLiteral("/dev");
    paths.proc = root + QStringLiteral("/proc");
    // The folders Qt's serial port tries for its lock file, in its order.
    for (const char *dir : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp",
                            "/var/tmp", "/var/lock/lockdev", "/run/lock"})
        paths.lockDirs << root + QString::fromLatin1(dir);
    // The temporary folder is an absolute path of the running system, so it is left out under
    // another root. It is often /tmp, which is already listed and must not be searched twice.
    if (root.isEmpty() && !paths.lockDirs.contains(QDir::tempPath()))
        paths.lockDirs << QDir::tempPath();
    for (const char *dir : {"/usr/bin", "/usr/sbin", "/bin", "/sbin", "/usr/local/bin", "/usr/local/sbin"})
        paths.programDirs << root + QString::fromLatin1(dir);
    return paths;
}
