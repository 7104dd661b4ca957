#pragma once

#include "channellist/ChannelCsvProblem.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ProgramState;

// A channel list of 128 channels takes a few kilobytes; a file this large is
// refused before it is looked at.
constexpr qsizetype MaxChannelCsvBytes = 16 * 1024 * 1024;

// Problems stop being gathered (and the file being read) after this many.
constexpr int MaxChannelCsvProblems = 25;

struct ChannelCsvImport {
    bool imported = false;             // the image took the file; otherwise it is untouched
    int channels = 0;                  // the channel rows the file holds
    QList<ChannelCsvProblem> problems; // why nothing was imported
    bool moreProblems = false;         // further problems were not listed
    QList<ChannelCsvProblem> warnings; // values changed on the way in
    // The columns import reads that the header lacks (header spelling, in
    // column order); for them a channel the image held keeps what it held.
    QStringList absentColumns;
    // Channels the image held that the list does not name; they were kept.
    int keptChannels = 0;
};

// Reads a channel list into state.RadioImage, all or nothing.
//
// The header names the columns (any order, any case; unknown columns are
// ignored), separated by commas, semicolons or tabs: whichever of them the
// header line holds most of (commas when it holds none). Location and
// Frequency are required. A column the header lacks keeps, for a channel the
// image holds, what the image has (a new channel gets the grid's new-channel
// defaults); a column that is there but empty in a row stands for those
// defaults. A row whose cells are all empty is skipped. Each
// row sets the channel at its Location through the grid's own rules: the
// frequencies are checked against BandLow ... BandHigh and put on the raster
// as if typed (receive on the nearer raster, transmit on the receive
// frequency's), tones come from the tone list, the name is taken in upper
// case with the symbols outside the alias alphabet dropped and cut to five;
// bits of the record the grid does not show are kept. A row that says what
// the channel already holds leaves its record as it is. TStep and Comment
// are not read. Channels the file does not name are not touched (and
// counted).
//
// Any problem (a malformed or truncated row, an unclosed quote, bytes that
// are not UTF-8, a number that is none, a frequency outside the band, a tone
// or DCS code not in the list, Duplex "off", a Location outside 1 ... 128 or
// given twice, more than 128 rows) leaves the image as it was and is listed
// with its line and column. Values that were changed to fit (a name, a
// frequency put on the raster, a receive tone given without a transmit tone)
// are listed as warnings.
ChannelCsvImport ImportChannelCsv(ProgramState &state, const QByteArray &bytes);

// A channel list file's bytes, read up to one byte beyond MaxChannelCsvBytes
// (so that ImportChannelCsv can tell it is too large).
struct ChannelCsvFile {
    QByteArray bytes;
    QString errorText; // the system's description when the file could not be read
};

ChannelCsvFile ReadChannelCsvFile(const QString &path);

// The outcome as lines of text: the problems (and a last line when more were
// not listed) or the warnings, in the language languageIndex.
QStringList ChannelCsvImportDetails(const ChannelCsvImport &result, int languageIndex);

// What an import that went through did besides its warnings, one line each in
// the language languageIndex: the channels of the image the list did not
// name, and the columns it lacks. Empty for a refused import.
QStringList ChannelCsvImportNotes(const ChannelCsvImport &result, int languageIndex);
