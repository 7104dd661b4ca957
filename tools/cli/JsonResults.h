#pragma once

#include "imagecompare/ImageCompare.h"
#include "link/CloneFrames.h"
#include "link/WriteVerify.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The one JSON document --json prints on standard output instead of the text
// lines, for write, read, check and diff:
//   {"command": VERB, "file": FILE, "radios": [RADIO...]}   (diff of two files:
//   "first", "second", "result" and "differences" instead of the radios), and
//   {"command": VERB, "error": TEXT, "radios": []} when the command failed
//   before any radio was asked (the exit status as without --json).
// Every RADIO has the same keys in every verb:
//   device, byIdName ("" for none), radioId (the hex of bytes 1-14 of its
//   answer to the handshake, "" without one), band ("400.0-480.0 MHz", ""),
//   result (one word: written, read, same, differs, failed), resultText (the
//   summary line's words; for write and check the programming log's),
//   verified, leftOut and madeSimplex (channel numbers the band filter of the
//   write changed, or would change), differences (objects, below)
// and, by verb, reason (failed), file (read), logged (write, check).
// A difference is {"kind": "channel", "channel": N, "column": HEADER,
// "first": TEXT, "second": TEXT} ("" for an empty text; "column": "" when only
// stored bytes differ), {"kind": "option", "option": KEY, "first", "second"},
// {"kind": "byte", "address": "0xAEE2", "first": "FF", "second": "99"}, or for
// a verify {"kind": "verify", "address", "channel", "written", "readBack"};
// each with "text", the line the text output prints for it.

// Removes every --json from args; true when there was one.
bool TakeJsonOption(QStringList &args);

// A radio with the keys every verb has, result not yet set.
QJsonObject RadioJson(const QString &device, const QString &byIdName, const QByteArray &handshakeReply,
                      RadioBand band);
void SetRadioResult(QJsonObject &radio, const QString &result, const QString &resultText);
void SetOutOfBand(QJsonObject &radio, const QList<OutOfBandChannel> &channels);

QJsonArray DifferencesJson(const ImageDifferences &differences);
QJsonArray VerifyDifferencesJson(const QList<VerifyDifference> &differences);

QJsonObject CommandJson(const QString &command, const QString &file, const QJsonArray &radios);
QJsonObject CommandErrorJson(const QString &command, const QString &error);

// The document, indented, on standard output.
void PrintJson(const QJsonObject &document);
