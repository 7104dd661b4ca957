#pragma once

#include <QByteArray>
#include <QString>

// Files that must never replace one already there, such as the data files a
// read of several radios leaves in a folder.

// Whether a new file can be made in folder: one is made and removed again.
// Empty when it can, else "FOLDER: the system's reason".
QString CheckCanCreateIn(const QString &folder);

// Writes bytes to a new file in folder named stem + suffix, or stem + "-2" +
// suffix, "-3" ... when that name is taken: the name is claimed exclusively,
// then filled whole through WriteFileAtomically. On success *path is the
// file's path and the result empty; on failure nothing is left behind and
// the result is "PATH: the system's reason".
QString WriteNewFile(const QString &folder, const QString &stem, const QString &suffix,
                     const QByteArray &bytes, QString *path);
