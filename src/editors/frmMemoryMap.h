#pragma once

#include "childwindow/ChildWindow.h"
#include "memorymap/MemoryMapCells.h"

#include <optional>

class MemoryMapSheet;
class ProgramState;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;

// The memory map: every byte of RadioImage as two hexadecimal digits in the
// grid msgMemory (256 rows of 16), a maintenance view that knows nothing of
// channels or settings. A cell is overwritten through the cell editor
// txtMemory laid over it; edits live in the grid until OK writes them into
// the image. Cancel, Escape while no cell is being edited, Ctrl+W and the
// close box close without writing (ChildWindow). Every close releases the
// window, so the next opening starts from the image again.
class frmMemoryMap : public ChildWindow {
    Q_OBJECT

public:
    explicit frmMemoryMap(ProgramState &state, QWidget *parent = nullptr);
    ~frmMemoryMap() override;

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
    void RefreshLanguage(int languageIndex) override;
    QSize DesignedSize() const override;
    QWidget *FirstFocus() const override;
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
