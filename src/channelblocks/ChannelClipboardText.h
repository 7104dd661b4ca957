#pragma once

#include "channelblocks/CellEntry.h"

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

// Whether a pasted text is channels: its first line that is not blank is a
// header, the channel list's (its fields separated by tabs, commas or
// semicolons, whichever the line holds most of, as Import Channels finds it;
// among them Location or Frequency) or the grid's own column headers (two of
// them at least, in either language). Any other text is cells.
bool IsChannelsText(const QString &text);

// The channel rows of a pasted channels text: every line but blank lines and
// the header; 0 for a text of cells.
int PastedChannelCount(const QString &text);

// A text of cells pasted on the grid, as spreadsheets and the grid's own Copy
// put cells on the clipboard: rows of tab-separated values, no header.
// - One value with more than one cell selected goes into every selected cell.
// - Otherwise the block goes by position from cell (top, left) rightward and
//   downward (a single column downward); rows beyond channel 128 are left
//   out (the caller has asked), a block wider than the columns from `left`
//   to Alias is refused.
// Each cell goes through PutCellTexts: the rules of typing or choosing it,
// all or nothing. Problems are listed in state's language.
struct CellPaste {
    bool pasted = false;
    QList<int> changed; // rows whose texts changed
    int top = 0;        // the cells the paste covers
    int left = 0;
    int bottom = 0;
    int right = 0;
    QStringList problems; // why nothing was pasted, one line each
};
CellPaste PasteCellsText(const ProgramState &state, ChannelSheet &sheet, int top, int left,
                         const QList<GridCell> &selection, const QString &text);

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
