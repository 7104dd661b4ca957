#pragma once

#include "link/CloneFrames.h"
#include "link/CloneSession.h"
#include "model/MemoryImage.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The programming log: one CSV row for every radio the program writes, from
// the window or the command line, in programming-log.csv of the program's
// data folder. A row goes to the file in one write under a lock and is synced
// before the next radio's; a write that falls short is cut back, so the log
// never holds half a row and a crash loses at most the row being written.
struct ProgrammingLogRow {
    QDateTime time;         // written as ISO 8601 with its offset from UTC
    QString device;         // /dev/ttyUSB0
    QString byIdName;       // its /dev/serial/by-id name, empty when none
    QByteArray radioId;     // bytes 1 to 14 of the handshake reply
    RadioBand band;         // from the handshake reply
    bool bandKnown = false; // false when no reply came
    QString dataFile;       // the data file's name, "NAME (unsaved changes)" when the image differs from it
    QByteArray dataFileSha256; // the SHA-256 of that file (32 bytes), empty when there is none
    QString result;            // LogResultWritten() or LogResultFailed(): English in every language
    bool verified = false;
    QList<int> leftOut;         // channels the band filter sent empty
    QList<int> madeSimplex;     // channels the band filter made transmit on their receive frequency
    QByteArray imageSentSha256; // the SHA-256 of the 4096-byte image sent, empty when nothing was sent
};

// A row for a radio written now: the device and its by-id name, and what its
// answer to the handshake says (its own 14 bytes, its band when it answered).
// The caller adds the data file, the result and whether it was verified.
ProgrammingLogRow RadioLogRow(const QString &device, const QString &byIdName,
                              const QByteArray &handshakeReply, RadioBand band);

// What reached the radio: when write frames went out, the image they came
// from (after the band filter) and the channels the filter changed.
void NoteImageSent(ProgrammingLogRow &row, bool framesSent, const MemoryImage &imageSent,
                   const QList<OutOfBandChannel> &changed);

inline constexpr char ProgrammingLogFileName[] = "programming-log.csv";
inline constexpr char ProgrammingLogHeader[] =
    "time,device,by-id,radio id,band,data file,sha256,result,verified,"
    "left out,made simplex,image sent sha256";
// The header of logs written before the last three columns came. Such a
// log is renamed aside (ProgrammingLogAsideName) and a new one begun.
inline constexpr char ProgrammingLogNineColumnHeader[] =
    "time,device,by-id,radio id,band,data file,sha256,result,verified";
inline constexpr char ProgrammingLogAsideName[] = "programming-log-before-%1.csv";

QString ProgrammingLogPath(const QString &dataFolder);

// The result column's words: the same in every language of the program, so a
// script can read them; a window shows its own translation beside them.
QString LogResultWritten(bool verified);        // "written", "written, verified"
QString LogResultFailed(const QString &reason); // "failed: REASON"
// A radio read and compared with what a write of the data file would have
// put there: "checked: same", "checked: differs (3)".
QString LogResultChecked(int differences);
// The radio id and band columns as the log writes them: the hex of bytes 1
// to 14 of the handshake reply, "400.0-480.0 MHz"; empty when no (whole)
// reply came.
QString LogRadioId(const QByteArray &handshakeReply);
QString LogBand(const QByteArray &handshakeReply, RadioBand band);
// REASON for a session that ended in failure, from what the session knows
// rather than from its message (which is in the window's language):
// "no answer to the handshake (step 0)", "port error", "unusable band
// 761.1-921.7 MHz", "3 channels outside the radio's band 400.0-480.0 MHz".
QString LogFailureReason(const CloneSession &session, CloneSession::Failure failure);
// "verify found 1 byte that differs", "verify found 3 bytes that differ".
QString LogVerifyReason(int differingBytes);

// The row as a line of CSV (without the line end). A field that a
// spreadsheet would take for a formula (one that begins with =, +, -, @, a
// tab or a carriage return) is written with a leading '.
QString ProgrammingLogLine(const ProgrammingLogRow &row);

// Appends the row (and the header line first when the file is new; a log
// with another header is renamed aside first; a log whose last line has no
// line end gets one). False with *error set to "PATH: the system's reason"
// when the row could not be written; the log is then as it was before.
bool AppendProgrammingLogRow(const QString &path, const ProgrammingLogRow &row, QString *error);
