#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ChannelSheet;
class ProgramState;

// Texts put into cells of the channel grid many at a time (a paste of cells,
// Fill Down), each as the grid's own editors would take it:
// - Rx Freq: a number in the band, put on the raster as if typed; "" deletes
//   the channel, and a frequency put into an empty channel gives it the
//   new-channel defaults.
// - Tx Freq: a number in the band, put on the receive frequency's raster; ""
//   leaves no transmit frequency (and no encode tone).
// - the tone columns: an entry of the tone list; the other choice columns one
//   of their choices; in either language, without regard to case, stored in
//   the sheet's language.
// - Alias: up to five characters of the name alphabet, taken in upper case.
// Cells the grid would not edit are left as they are: every column but Rx
// Freq and Alias of an empty channel, Enc. of a channel without a transmit
// frequency, and a choice or tone cell given "".
//
// All or nothing: when any cell is refused, every cell keeps its text and the
// problems are listed.

// A cell that was refused.
struct CellProblem {
    int row = 0; // the channel
    int col = 0; // the grid column
    int reasonId = 0;
    QStringList args;
};

// "channel 5, Rx Freq: "abc" is not a number" in the language languageIndex.
QString CellProblemText(const CellProblem &problem, int languageIndex);

struct CellEntries {
    bool applied = false;
    QList<int> changed; // rows whose texts changed
    QList<CellProblem> problems;
};

// One text for one cell.
struct CellInput {
    int row = 0;
    int col = 0;
    QString text;
};

// Puts the texts in, ordered by row and then by column (so that a receive
// frequency comes before the cells of its row that need it).
CellEntries PutCellTexts(const ProgramState &state, ChannelSheet &sheet, QList<CellInput> cells);

// A block of texts (rows of equal or unequal length) from cell (top, left)
// on; rows below channel 128 and columns right of Alias are left out.
CellEntries PutCellBlock(const ProgramState &state, ChannelSheet &sheet, int top, int left,
                         const QList<QStringList> &block);

// Fill Down over the cells given (grid row and column each): in every column,
// the text of the topmost cell given goes into the others given below it.
struct GridCell {
    int row = 0;
    int col = 0;
    bool operator==(const GridCell &) const = default;
};
CellEntries FillDown(const ProgramState &state, ChannelSheet &sheet, const QList<GridCell> &cells);

// The Delete key on cells: those that may be empty are emptied as a commit of
// nothing would empty them (Rx Freq: the whole channel; Tx Freq: the transmit
// frequency and the encode tone; Alias); a tone or choice cell holding a text
// is left, and its column named in `left` (grid columns, ascending, each
// once).
struct CellsEmptied {
    CellEntries entries;
    QList<int> left;
};
CellsEmptied EmptyCells(const ProgramState &state, ChannelSheet &sheet, const QList<GridCell> &cells);
