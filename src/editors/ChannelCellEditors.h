#pragma once

#include <QFont>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

class ChannelGrid;
class ChannelSheet;
class ProgramState;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QWidget;

// The editors laid over a cell of the channel grid: the text box txtChannel
// (frequencies and alias) and the drop-down lists CboChannel(0) (tones),
// (1) (two choices) and (2) (three choices), with their key filters and their
// commits into the sheet. The editors live on the panel that holds the grid;
// the cell they edit is given, never read from the program state.
class ChannelCellEditors : public QObject {
    Q_OBJECT

public:
    // edge: 20 twips in pixels, the editors' inset or outset from the cell.
    ChannelCellEditors(ProgramState &state, ChannelSheet &sheet, ChannelGrid &grid, QWidget &panel, int edge);

    // The editors take the grid's font when one of them first opens after
    // this: the lists' many items are measured again with every new font.
    void SetFont(const QFont &font);

    // Opens the editor of cell (row, col), columns 1 ... 12, over the cell:
    // the text box for columns 1, 2 and 12, a list for the others. A tone
    // cell that is "" opens nothing.
    void Open(int row, int col);
    // Opens the editor of (row, col) as a typed character does: the text box
    // then holds just that character (upper case), the caret after it.
    void OpenTyped(int row, int col, QChar typed);

    bool IsOpen() const { return open_ != Editor::None; }
    // The cell under the open editor (the last one opened when none is open).
    int EditRow() const { return editRow_; }
    int EditCol() const { return editCol_; }
    // Commits the open editor, if any, and gives the grid the focus.
    void Commit();
    // Hides the open editor without committing it.
    void Discard();
    // Escape: the cell gets back the text it had when the editor opened, the
    // editor is hidden and the grid takes the focus.
    void Cancel();

signals:
    // Enter committed the editor; the current cell moves on to (row, col).
    void MoveOn(int row, int col);
    // A commit changed the texts of this grid row.
    void RowEdited(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Editor { None, Text, Tone, TwoChoice, ThreeChoice };

    QComboBox *OpenCombo() const;
    void CommitOpen(bool focusGrid);
    void PlaceCombo(QComboBox *combo);
    bool TextEditorKey(QKeyEvent *key);
    bool ComboKey(QKeyEvent *key);
    // Keys that leave a list whose drop-down is closed, uncommitted, and act
    // on the grid: Shift or Ctrl with an arrow, Shift+Space, Ctrl+Home,
    // Ctrl+End, Page Up and Page Down.
    static bool LeavesList(const QKeyEvent *key);
    void CommitTextEditor(bool focusGrid);
    void CommitCombo(bool focusGrid);
    void ApplyPendingFont();

    ProgramState &state_;
    ChannelSheet &sheet_;
    ChannelGrid &grid_;
    QWidget &panel_;
    const int edge_;

    QLineEdit *txtChannel = nullptr;
    std::array<QComboBox *, 3> CboChannel{};

    std::optional<QFont> pendingFont_;
    Editor open_ = Editor::None;
    QString remembered_; // the cell's text when the open editor opened
    int editRow_ = 1;    // the cell under the open editor
    int editCol_ = 1;
};
