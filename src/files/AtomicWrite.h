#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes: they go to a temporary file beside
// it, which is renamed over the target only once everything is written. A
// failure at any point leaves an existing file whole. Returns an empty string
// on success, else the system's description of the error.
QString WriteFileAtomically(const QString &path, const QByteArray &bytes);
