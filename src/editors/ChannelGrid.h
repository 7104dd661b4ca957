#pragma once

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

    void SetColWidth(int col, int pixels);
    int ColWidth(int col) const;
    void SetRowHeight(int pixels);
    int HeaderRowHeight() const;

signals:
    void CurrentCellChanged(int row, int col);
    void LeftButtonReleased();
    void EnterPressed();
    void CharacterTyped(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void updateGeometries() override;
    void changeEvent(QEvent *event) override;

private:
    ChannelSheet *sheet_;
    QLabel *corner_; // header of column 0 over the corner of the two headers
};
