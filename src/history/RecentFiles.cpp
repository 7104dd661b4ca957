/*
 * Holds the list of recent files and moves it to and from the settings. Load passes stored entries
 * through Add, so they get the same absolute form, duplicate removal and limit as a newly used
 * file.
 */
#include "history/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString kKey = QStringLiteral("RecentFiles");

// Gives a path one spelling, so "x/../b.dat" and "b.dat" count as the same entry.
QString Absolute(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
} // namespace

void RecentFiles::Add(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString file = Absolute(path);
    files_.removeAll(file);
    files_.prepend(file);
    while (files_.size() > Max)
        files_.removeLast();
}

void RecentFiles::Remove(const QString &path) { files_.removeAll(Absolute(path)); }

void RecentFiles::Load(const QSettings &settings)
{
    files_.clear();
    // Entries are added oldest first, so the newest Max distinct ones stay.
    const QStringList stored = settings.value(kKey).toStringList();
    for (auto it = stored.crbegin(); it != stored.crend(); ++it) {
        if (!it->isEmpty())
            Add(*it);
    }
}

void RecentFiles::Store(QSettings &settings) const { settings.setValue(kKey, files_); }
