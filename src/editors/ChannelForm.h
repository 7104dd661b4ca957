#pragma once

#include "childwindow/ChildWindow.h"
#include "model/GridTexts.h"

#include <QList>
#include <QString>

class ChannelCellEditors;
class ChannelGrid;
class ChannelSheet;
class ProgramState;
class QMdiSubWindow;
class QPushButton;

// The channel editor ("Channel Information"): a child window of the main
// window's MDI area showing the 128 channels of RadioImage in ChannelGrid,
// edited in place by ChannelCellEditors, with the buttons that move and
// delete channels.
// The grid is the edit buffer: RadioImage changes only in SaveCHData, and the
// grid is rebuilt from the image only in RefreshChannel.
//
// Closing it by its close box or Ctrl+W stores the grid, hides the window
// (its QMdiSubWindow when it has one) and emits Hidden(); the main window
// shows it again through its tool. Escape never closes it: the window shows
// the document itself, and Escape only cancels an open editor or a
// selection. Unload() closes it for real, without storing.
class ChannelForm : public ChildWindow, public GridTexts {
    Q_OBJECT

public:
    explicit ChannelForm(ProgramState &state, QWidget *parent = nullptr);
    ~ChannelForm() override;

    // Captions and headers in the current language, then every row from the
    // image.
    void RefreshChannel();
    // Commits an open cell editor, then stores rows 1 ... 128 into the image.
    void SaveCHData();
    // Commits the open cell editor, if any, and gives the grid the focus.
    void TransferFocus();

    // GridTexts: columns 1 and 2 of grid row 1 ... 128.
    QString ReceiveText(int row) const override;
    QString TransmitText(int row) const override;

    // Any cell by grid row (0 headers, 1 ... 128 channels) and column
    // (0 channel number, 1 ... 12). Writing changes only rows 1 ... 128,
    // columns 1 ... 12 (the batch fill writes channels this way).
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);

    // Stores the given grid rows (1 ... 128) into their channels of the image,
    // each exactly as SaveCHData stores it.
    void StoreRows(const QList<int> &rows);

    // The natural size: the grid's natural width plus room for the frame,
    // and 0.95 of the given height (the inner height of the MDI area), but
    // never so low that the buttons under the grid are cut off (on a small
    // screen the workspace then scrolls to them). Applies it to the
    // QMdiSubWindow holding this form, or to the form.
    void FitToArea(int areaInnerHeight);

    // The main window is closing: the window closes for real, without
    // storing (ChildWindow's Unload closes as the close box does).
    void Unload();

    ChannelGrid *grid() const { return ChannelGrid_; }
    const ChannelCellEditors *cellEditors() const { return cellEditors_; }

signals:
    // Emitted after a close by the close box (or Command1) has stored the grid
    // and hidden the window: the main window removes its tool's check mark.
    void Hidden();
    // The hidden Command1 button received the maintenance gesture (right
    // button with Shift, Ctrl and Alt held); the grid has been stored. The
    // owner shows the memory map.
    void MemoryMapRequested();
    // A committed cell, a move or a delete changed these grid rows; only the
    // grid has changed. stepTextId and channel name the change for an undo
    // step ("Edit channel %1", channel 5).
    void RowsEdited(int stepTextId, int channel, const QList<int> &rows);
    // The window's size changed and the grid and the buttons under it have
    // taken their new places.
    void GridLaidOut();

protected:
    // Captions and headers in the language, and every row from the image.
    void RefreshLanguage(int) override { RefreshChannel(); }
    QWidget *FirstFocus() const override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildWindow();
    void WatchSubWindow();
    void OnSubWindowActivated(QMdiSubWindow *window);

    void OnCurrentCellChanged(int row, int col);
    void EditCurrentCell();
    void OnGridCharacter(const QString &text);
    void MoveCurrentCell(int row, int col);

    void CmdCHUpClick();
    void CmdCHDownClick();
    void CmdCHDelClick();

    void UseFontThatFitsTheColumns();
    int NaturalGridWidth() const;
    int NaturalGridHeight() const;
    // The header and the fewest channel rows the grid keeps.
    int SmallestGridHeight() const;
    // The gap, the buttons and the margin under the grid.
    int RoomUnderGrid() const;
    int TwipsToPixels(int twips) const;

    ProgramState &state_;
    ChannelSheet *sheet_ = nullptr;

    QWidget *Picture1 = nullptr;
    ChannelGrid *ChannelGrid_ = nullptr;
    ChannelCellEditors *cellEditors_ = nullptr;
    QPushButton *CmdCHUp = nullptr;
    QPushButton *CmdCHDown = nullptr;
    QPushButton *CmdCHDel = nullptr;
    QPushButton *Command1 = nullptr;

    bool unloading_ = false;
    QMdiSubWindow *watchedSubWindow_ = nullptr;
    bool wasActive_ = false;
};
