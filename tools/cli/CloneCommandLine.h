#pragma once

#include "link/CloneSession.h"

#include <QString>
#include <QStringList>

class QTextStream;

// The command line shared by "zqp3-cli read" and "zqp3-cli write":
//   --port DEVICE   the serial device the radio is on (required)
//   --retries N     start over at the handshake up to N times after a failure
//                   (default 0)
//   FILE            the data file to write (read) or to send (write)
struct CloneCommandLine {
    QString device;
    int retries = 0;
    QString file;
    bool help = false;
};

// Parses the arguments after the verb. On a usage error returns false with
// *error set.
bool ParseCloneCommandLine(const QStringList &args, CloneCommandLine &line, QString *error);

QString CloneCommandUsage(int direction);

// Runs the session: progress as "read: 42%" lines, retries and failures on
// err. Returns true when the session completed.
bool RunCloneCommandSession(CloneSession &session, const CloneCommandLine &line, QTextStream &err);
