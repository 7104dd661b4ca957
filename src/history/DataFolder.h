#pragma once

#include <QString>

// The user's data folder of the program (QStandardPaths::AppDataLocation, on
// Linux ~/.local/share/ZQ-P3, or $XDG_DATA_HOME/ZQ-P3) and the two folders
// the safety net keeps in it.
QString AppDataFolder();
QString BackupsFolderIn(const QString &dataFolder);  // <data>/backups
QString RecoveryFolderIn(const QString &dataFolder); // <data>/recovery
