#pragma once

#include "link/CloneRunner.h"
#include "link/CloneSession.h"
#include "link/RadioWriteJob.h"

#include <QString>
#include <QStringList>

class QTextStream;

// The command line shared by "zqp3-cli read" and "zqp3-cli write":
//   --port DEVICE         the serial device a radio is on (required; may be
//                         repeated for several radios at once)
//   --retries N           start over at the handshake up to N times after a
//                         failure (default 0)
//   --verify              (write) read the radio back and compare
//   --drop-out-of-band    (write) write what the band filter leaves instead
//                         of refusing channels outside the radio's band
//   --json                one JSON document on stdout instead of the text lines
//   FILE                  the data file to write (read) or to send (write)
struct CloneCommandLine {
    QStringList devices; // in the order given
    int retries = 0;
    bool verify = false;
    bool dropOutOfBand = false;
    bool json = false;
    QString file;
    bool help = false;
};

// Parses the arguments after the verb. On a usage error returns false with
// *error set.
bool ParseCloneCommandLine(int direction, const QStringList &args, CloneCommandLine &line, QString *error);

QString CloneCommandUsage(int direction);

// Runs the session: on a terminal its progress as one "read: 42%" line drawn
// in place, retries and failures on err. Returns true when the session
// completed; *run (when given) is how it ended.
bool RunCloneCommandSession(CloneSession &session, const CloneCommandLine &line, QTextStream &err,
                            CloneRunResult *run = nullptr);

// The lines of a failure: what failed, then its likely cause and what to do.
void ReportCloneFailure(const QString &verb, CloneSession &session, CloneSession::Failure failure,
                        const QString &message, int attempts, QTextStream &err);

// A channel the band filter changes, as the write did it (written) or as the
// refusal names it (nothing written):
// "channel 19: 136.90000 MHz: left out (outside the radio's band 400.0–480.0 MHz)"
// "channel 19: 136.90000 MHz: not written (outside the radio's band 400.0–480.0 MHz)"
QString OutOfBandLine(const OutOfBandChannel &channel, RadioBand band, bool written);
