#pragma once

#include <QList>
#include <QString>

class ChannelSheet;

// The channel grid's operations on whole channels, over the texts of the
// sheet (rows 1 ... 128). A channel travels with its twelve texts; the record
// bits the grid does not show stay with the place, as with CH Up and CH Down.
// Each operation returns the rows whose texts changed, ascending, so that the
// caller stores exactly those and records them as one step.

// The rows given, each once, in ascending order, without rows outside
// 1 ... 128.
QList<int> ChannelRows(QList<int> rows);

// "5", "3–7", "1–4, 9, 12–13": the rows as a short text for the name of an
// undo step.
QString ChannelRangeText(const QList<int> &rows);

// An empty channel at row `at`; the channels at `at` ... 127 move one row
// down and channel 128 falls off the end (the caller asks first when it is
// programmed).
QList<int> InsertEmptyChannel(ChannelSheet &sheet, int at);

enum class DeleteMode {
    MoveUp,     // the following channels move up, empty channels fill the end
    LeaveEmpty, // the deleted channels become empty where they are
};

QList<int> DeleteChannels(ChannelSheet &sheet, const QList<int> &rows, DeleteMode mode);

// Moves the channels of `rows` so that they stand together, in their order,
// before the channel that is at row `before` now (129: after channel 128).
// The other channels keep their order. `moved` receives the rows the moved
// channels stand at afterwards.
QList<int> MoveChannels(ChannelSheet &sheet, const QList<int> &rows, int before, QList<int> *moved = nullptr);

enum class SortKey {
    ReceiveFrequency, // then the transmit frequency
    Name,             // channels without a name after the named ones
    Tone,             // the decode tone, then the encode tone, in tone list order
};

// Sorts the channels of `rows` among those rows (all 128 when `rows` is
// empty): programmed channels first in the order of `key`, ties in their
// present order, then the empty channels. languageIndex is the language of
// the sheet's texts (for the tone names).
QList<int> SortChannels(ChannelSheet &sheet, QList<int> rows, SortKey key, int languageIndex);
