#pragma once

#include "imagecompare/ImageCompare.h"

#include <QList>
#include <QString>
#include <QStringList>

// The texts of a comparison: the fixed lines of the command line, and the
// rows, group captions and saved list of the windows in either language.

// One line per difference, as "zqp3-cli diff" prints them:
//   channel N: COLUMN: OLD -> NEW     (COLUMN the English grid header,
//                                       "(empty)" for an empty text)
//   channel N: stored bytes differ, the texts are the same
//   option KEY: OLD -> NEW            (keys and values as "zqp3-cli options")
//   byte 0xADDR: OO -> NN             (radio address and values in hex)
// OLD is the first image's, NEW the second's. The channel texts are those the
// differences carry, so they were made with languageIndex 0.
QStringList DifferenceLines(const ImageDifferences &differences);

enum class DifferenceGroup { Channels, Options, Bytes };
inline constexpr int DifferenceGroupCount = 3;

// One row of the list of differences, in one language.
struct DifferenceRow {
    DifferenceGroup group = DifferenceGroup::Channels;
    QString what;    // "Channel 5: Rx Freq", "SQ Level", "Byte 0xAE97"
    QString first;   // the value in the first image; "" for a channel whose
    QString second;  // texts are the same (`what` then says so)
    int channel = 0; // channel rows: the channel (1 ... 128), else 0
    int column = 0;  // channel rows: the grid column; Receive when the texts are the same
};

// The rows of the list in group order (channels, options, bytes). Option
// values are the entries of the optional features window (the check box's
// "On" and "Off"); an empty channel text is "(empty)".
QList<DifferenceRow> DifferenceRows(const ImageDifferences &differences, int languageIndex);

// "Channels (3)", "Optional features (1)", "Other bytes (0)".
QString DifferenceGroupCaption(DifferenceGroup group, int count, int languageIndex);

// "The two are the same.", "1 difference.", "5 differences."
QString DifferenceSummary(const ImageDifferences &differences, int languageIndex);

// One side of a comparison as a line: "Radio: /dev/ttyUSB0". captionId is
// the string id of what the side is (TextId::CompareThisImage ...); without
// a name the line is the caption alone.
QString CompareSideLine(int captionId, const QString &name, int languageIndex);

// "This image: a.dat", "Radio: COM1 (/dev/ttyUSB0)": the two sides.
QStringList ComparisonHeadLines(const Comparison &comparison, int languageIndex);

// The list as text, for saving: the head lines (what was compared), the
// summary, then each group's caption and its rows, one line each,
// "WHAT: FIRST -> SECOND". Lines end with "\n".
QString DifferenceReport(const QStringList &headLines, const ImageDifferences &differences,
                         int languageIndex);
