#pragma once

#include <QTemporaryDir>

// Points every QSettings made in this process at a fresh temporary folder, so
// no test reads or writes the user's real settings. (The user's data folder,
// XDG_DATA_HOME, is moved for the whole process by isolateSettingsForTests.)
class TestSettings {
public:
    TestSettings();
    ~TestSettings();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Called once by the test mains before any test runs.
void isolateSettingsForTests();
