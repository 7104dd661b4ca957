/*
 * Names the program's data folder and its two subfolders as path strings; nothing here creates
 * them.
 */
#include "history/DataFolder.h"

#include <QStandardPaths>

QString AppDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

QString BackupsFolderIn(const QString &dataFolder) { return dataFolder + QStringLiteral("/backups"); }

QString RecoveryFolderIn(const QString &dataFolder) { return dataFolder + QStringLiteral("/recovery"); }
