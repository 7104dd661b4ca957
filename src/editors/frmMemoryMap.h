#pragma once

#include "memorymap/MemoryMapCells.h"

#include <QWidget>

#include <optional>

class MemoryMapSheet;
class ProgramState;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QModelIndex;
class QPushButton;
class QTableView;

// The memory map: every byte of RadioImage as two hexadecimal digits in the
// grid msgMemory (256 rows of 16), a maintenance view that knows nothing of
// channels or settings. A cell is overwritten through the cell editor
// txtMemory laid over it; edits live in the grid until OK writes them into
// the image. Cancel, Escape while no cell is being edited and the close box
// close without writing. Every close releases the window, so the next
// opening starts from the image again.
class frmMemoryMap : public QWidget {
    Q_OBJECT

public:
    explicit frmMemoryMap(ProgramState &state, QWidget *parent = nullptr);
    ~frmMemoryMap() override;

    // Adds the window to the area as a child window with a fixed single
    // border and no minimise or maximise box, shows it and brings it to the
    // front with the grid focused.
    QMdiSubWindow *ShowIn(QMdiArea &area);

    // The image was put back (an undo): every cell shows it again; edits not
    // yet written with OK are dropped.
    void RefreshFromImage();

    // The cell under the open cell editor; nullopt while none is open.
    std::optional<MemoryMapCell> EditedCell() const
    {
        return editing_ ? std::optional<MemoryMapCell>(editCell_) : std::nullopt;
    }

signals:
    // OK has written the grid into RadioImage (the window closes next).
    void ImageWritten();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildWindow();
    void PlaceControls();
    void OnCurrentChanged(const QModelIndex &current);

    MemoryMapCell CurrentCell() const;
    void SetCurrentCell(MemoryMapCell cell);

    void EditCurrentCell(QChar firstDigit = QChar());
    bool OnGridKey(QKeyEvent *key);
    bool OnEditorKey(QKeyEvent *key);
    void CommitEdit();
    void CancelEdit();

    void cmdOKClick();
    void cmdCancelClick();
    QWidget *OuterWindow();
    int Twips(int twips) const;

    ProgramState &state_;
    MemoryMapSheet *sheet_ = nullptr;

    QTableView *msgMemory = nullptr;
    QLineEdit *txtMemory = nullptr;
    QLabel *lblAddr = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LblValue = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    bool editing_ = false;
    MemoryMapCell editCell_; // the cell under the open editor
};
