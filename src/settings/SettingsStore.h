#pragma once

#include <QSettings>

#include <memory>

// The per-user settings store of the whole program (on Linux
// ~/.config/ZQ-P3/zqp3.conf). Every reader and writer of a setting opens it
// through here so the location is decided in one place.
inline std::unique_ptr<QSettings> OpenSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ZQ-P3"),
                                       QStringLiteral("zqp3"));
}
