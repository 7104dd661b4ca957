#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The data files used last, newest first, at most Max of them, each once.
// Kept in the settings store as the list "RecentFiles".
class RecentFiles {
public:
    static constexpr int Max = 8;

    const QStringList &files() const { return files_; }

    // Puts path (made absolute) first, removing an older entry of the same file.
    void Add(const QString &path);
    void Remove(const QString &path);

    void Load(const QSettings &settings);
    void Store(QSettings &settings) const;

private:
    QStringList files_;
};
