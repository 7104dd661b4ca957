#pragma once

#include <QString>
#include <QStringList>

// The columns of a channel list file, in the order the common radio
// programmers write them. Export writes all of them in this order; import
// finds them by name, in any order and without regard to case.
namespace CsvColumn {
enum : int {
    Location = 0,
    Name,
    Frequency,
    Duplex,
    Offset,
    Tone,
    RToneFreq,
    CToneFreq,
    DtcsCode,
    DtcsPolarity,
    RxDtcsCode,
    CrossMode,
    Mode,
    TStep,
    Skip,
    Power,
    Comment,
    BeatShift,
    Bcl,
    Vox,
    Option,
};
constexpr int Count = 21;
} // namespace CsvColumn

// "Location", "Name", "Frequency", ... as the header spells them.
QString ChannelCsvColumnName(int column);
QStringList ChannelCsvColumnNames();

// What a column holds when a channel does not use it, and what a column that
// is missing from an imported file (or empty in a row) stands for: the values
// of a new channel in the grid. Location and Frequency have none.
QString ChannelCsvDefault(int column);

// Whether import reads the column: every one but TStep (the raster follows
// the frequency) and Comment.
bool ChannelCsvColumnIsRead(int column);
