/*
 * Redirects the per-user settings folder, for the native and INI formats alike, to one folder for
 * the whole process and to a fresh one while a TestSettings lives. The destructor returns to the
 * process folder, so isolateSettingsForTests() must have recorded it first.
 */
#include "support/TestSettings.h"

#include <QFile>
#include <QSettings>

namespace {
QString &defaultPath()
{
    static QString path;
    return path;
}
} // namespace

TestSettings::TestSettings()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
}

TestSettings::~TestSettings()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, defaultPath());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, defaultPath());
}

void isolateSettingsForTests()
{
    // Static, so the folder lasts until the process exits.
    static QTemporaryDir processDir;
    defaultPath() = processDir.path();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, processDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, processDir.path());
    // The user's data folder (backups, recovery files) as well.
    qputenv("XDG_DATA_HOME", QFile::encodeName(processDir.filePath(QStringLiteral("data"))));
}
