#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes, the one way every file of the
// programs is written. The bytes go to a new temporary file beside the
// target; every write is checked, the file is synced to the disk and closed
// (both checked), and only then renamed over the target. On any failure the
// temporary file is removed and an existing target is left as it was.
// Returns an empty string on success, else the system's description of the
// error ("No space left on device").
//
// A target that exists and is no regular file (a device such as /dev/full, a
// pipe) cannot be replaced: it is written in place, every write checked.
QString WriteFileAtomically(const QString &path, const QByteArray &bytes);

// Writes all of bytes to the open file descriptor fd, going on after a
// partial write or an interrupted one. Returns an empty string on success,
// else the system's description of the error.
QString WriteAllToDescriptor(int fd, const QByteArray &bytes);
