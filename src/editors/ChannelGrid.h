#pragma once

#include "channelblocks/CellEntry.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QTableView>

class ChannelSheet;
class QLabel;

// The channel grid: 13 columns and 129 rows addressed as the sheet addresses
// them (row 0 the headers, column 0 the channel numbers), shown by a table
// view whose header row and channel-number column stay fixed while the
// channel rows scroll. It has no editors of its own: clicks, Enter and typed
// characters are reported to the window, which lays its editors over a cell.
//
// Besides the current cell it keeps a selection, as spreadsheets do: whole
// channels by their row headers (click, Shift+click, Ctrl+click) or the
// current one by Shift+Space, then Shift+Up and Shift+Down, all of them with
// Ctrl+A, or a block of cells (drag, Shift+click, Shift+arrows). Ctrl+Home
// and Ctrl+End go to the first and the last channel. The Delete key is
// reported to the window. The row headers of selected channels
// drag them elsewhere (ChannelRowDrag). A right click asks for the context
// menu over the selection, selecting the cell or channel under the mouse
// first when it is not selected.
class ChannelGrid : public QTableView {
    Q_OBJECT

public:
    explicit ChannelGrid(ChannelSheet *sheet, QWidget *parent = nullptr);

    ChannelSheet *sheet() const { return sheet_; }

    // The current cell in grid coordinates (row 1 ... 128, column 1 ... 12).
    int Row() const;
    int Col() const;
    void SetCurrentCell(int row, int col);

    // A cell's rectangle in the grid's own coordinates; column 0 and row 0
    // are the fixed header cells.
    QRect CellRect(int row, int col) const;

    // The channels whose every cell is selected, ascending; empty when a
    // selected cell's row is not selected whole.
    QList<int> SelectedChannels() const;
    // Every selected cell, by grid row and column.
    QList<GridCell> SelectedCells() const;
    // Selects these channels whole; the current cell goes to the first of
    // them, in the current column.
    void SelectChannels(const QList<int> &rows);
    // Selects the block of cells and makes its top left cell current.
    void SelectCells(int top, int left, int bottom, int right);

    void SetColWidth(int col, int pixels);
    int ColWidth(int col) const;
    void SetRowHeight(int pixels);
    int HeaderRowHeight() const;

signals:
    void CurrentCellChanged(int row, int col);
    void LeftButtonReleased();
    void EnterPressed();
    void CharacterTyped(const QString &text);
    // Delete without Shift or Ctrl (Ctrl+Delete is Delete Channels).
    void DeletePressed();
    void ContextMenuWanted(const QPoint &globalPos);
    // The row headers of channels were dragged: rows go before grid row
    // `before` (129: after the last).
    void ChannelsDropped(const QList<int> &rows, int before);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void updateGeometries() override;
    void changeEvent(QEvent *event) override;

private:
    bool ExtendChannels(int step);

    ChannelSheet *sheet_;
    int channelAnchor_ = 0;          // where a selection of whole channels started
    bool movingCurrentCell_ = false; // SetCurrentCell at work
    QLabel *corner_;                 // header of column 0 over the corner of the two headers
};
