#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ChannelSheet;
class ProgramState;

// Whole channels on the clipboard as a spreadsheet holds them: the channel
// list's columns (those of Export Channels, "Location", "Name", "Frequency",
// ...) separated by tabs, with the header line.

// The header and one line per row given, in the order given: a programmed
// channel as Export Channels writes it, an empty one as its Location and
// empty fields. The grid's texts are taken as they would be stored.
QString ChannelsClipboardText(const ProgramState &state, ChannelSheet &sheet, const QList<int> &rows);

// A block of cells (grid rows top ... bottom, columns left ... right) as
// their texts, tab-separated, a line a row; and such a text read back as the
// rows of a block.
QString CellsClipboardText(const ChannelSheet &sheet, int top, int left, int bottom, int right);
QList<QStringList> CellsOfClipboardText(const QString &text);

// The channel rows of a pasted text: every line but blank lines and a header.
int PastedChannelCount(const QString &text);

struct ChannelPaste {
    bool pasted = false;
    QList<int> rows;      // the rows the paste filled
    QStringList problems; // why nothing was pasted, one line each
    QStringList warnings; // values changed on the way in
};

// Pastes channel rows into the rows from firstRow on, one channel each, as
// far as channel 128 (rows beyond it are left out): the first row of the
// text into firstRow, the next into firstRow + 1, whatever Location they say.
//
// The text may begin with a header line: the channel list's column names (in
// any order and case; a list without Location is fine), or the grid's own
// column headers in either language (the rows then hold grid texts in either
// language). Without a header the columns are the channel list's in its
// order, from Location on. A row that has nothing but a Location empties its
// channel.
//
// Every channel row goes through Import Channels, with its checks, its
// messages and its way of keeping the record bits the grid does not show, so
// that a pasted channel is the channel an imported list would give; the
// filled rows are written into the image and loaded into the sheet at once.
// The paste is all or nothing: any problem leaves image and sheet as they
// were, and the problems are listed with the lines of the pasted text. Texts
// are in state's language.
ChannelPaste PasteChannelsText(ProgramState &state, ChannelSheet &sheet, int firstRow, const QString &text);
