#pragma once

#include "link/CloneFrames.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The programming log: one CSV row for every radio the program writes, from
// the window or the command line, in programming-log.csv of the program's
// data folder. A row is appended with one write to a file opened for
// appending and flushed to the disk before the next radio's, so a crash
// loses at most the row being written and never spoils the rows before it.
struct ProgrammingLogRow {
    QDateTime time;            // written as ISO 8601 with its offset from UTC
    QString device;            // /dev/ttyUSB0
    QString byIdName;          // its /dev/serial/by-id name, empty when none
    QByteArray radioId;        // bytes 1 to 14 of the handshake reply
    RadioBand band;            // from the handshake reply
    bool bandKnown = false;    // false when no reply came
    QString dataFile;          // the data file's name
    QByteArray dataFileSha256; // its SHA-256 (32 bytes)
    QString result;            // "written", "written, verified", "failed: REASON"
    bool verified = false;
};

// A row for a radio written now: the device and its by-id name, and what its
// answer to the handshake says (its own 14 bytes, its band when it answered).
// The caller adds the data file, the result and whether it was verified.
ProgrammingLogRow RadioLogRow(const QString &device, const QString &byIdName,
                              const QByteArray &handshakeReply, RadioBand band);

inline constexpr char ProgrammingLogFileName[] = "programming-log.csv";
inline constexpr char ProgrammingLogHeader[] =
    "time,device,by-id,radio id,band,data file,sha256,result,verified";

QString ProgrammingLogPath(const QString &dataFolder);

// The row as a line of CSV (without the line end).
QString ProgrammingLogLine(const ProgrammingLogRow &row);

// Appends the row (and the header line first when the file is new). False
// with *error set to the system's reason when it could not be written.
bool AppendProgrammingLogRow(const QString &path, const ProgrammingLogRow &row, QString *error);
