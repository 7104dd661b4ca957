#pragma once

#include <QString>
#include <QStringList>

// Where the diagnosis looks for what the system knows about serial devices:
// the device folder (for /dev/serial/by-id), the process table, the folders
// Qt and other programs keep serial lock files in, and the folders programs
// are installed in. Real() is the running system; Under(root) puts every
// folder below root, so a test can lay out a system of its own.
struct SystemPaths {
    QString dev;
    QString proc;
    QStringList lockDirs;
    QStringList programDirs;

    static SystemPaths Real();
    static SystemPaths Under(const QString &root);

    QString byIdDir() const { return dev + QStringLiteral("/serial/by-id"); }
};
