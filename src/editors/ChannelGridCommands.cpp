/*
 * Carries out the commands on the channel grid: clipboard, fill, insert, delete, move, sort and
 * find. An editing command takes its target from the grid's selection or current cell, lets a free
 * function change the sheet, and hands the rows that function returns to Report, which emits
 * Edited only when something changed. No method here calls the form's storing methods; the edits
 * stay in the grid. The context menu, Drop and DeleteKey first commit an open cell editor through
 * the form. StateChanged tells listeners that the selection or the delete mode may differ.
 */
#include "editors/ChannelGridCommands.h"

#include "channelblocks/CellEntry.h"
#include "channelblocks/ChannelClipboardText.h"
#include "channelblocks/ChannelFind.h"
#include "channelblocks/ClipboardHtml.h"
#include "channelblocks/DeleteModeSetting.h"
#include "channels/ChannelSheet.h"
#include "editors/ChannelFindBar.h"
#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "settings/SettingsStore.h"
#include "texts/StringIds.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int kLastRow = ProgramState::ChannelMax;
const QString kCaption = QStringLiteral("ZQ-P3");

// Both ends are included; a last row before the first gives an empty list.
QList<int> RowsFrom(int first, int last)
{
    QList<int> rows;
    for (int row = first; row <= last; ++row)
        rows.append(row);
    return rows;
}

QList<int> RowsOf(const QList<GridCell> &cells)
{
    QList<int> rows;
    for (const GridCell &cell : cells)
        rows.append(cell.row);
    return ChannelRows(rows);
}
} // namespace

// The form must already have its grid and its Picture1 widget, since the menu becomes a child of
// the one and the find bar a child of the other. The form is this object's parent and deletes it.
ChannelGridCommands::ChannelGridCommands(ProgramState &state, ChannelForm &form, QWidget &window)
    : QObject(&form),
      state_(state),
      form_(form),
      window_(window),
      contextMenu_(new QMenu(form.grid())),
      findBar_(new ChannelFindBar(state, form.findChild<QWidget *>(QStringLiteral("Picture1"))))
{
    contextMenu_->setObjectName(QStringLiteral("ChannelGridMenu"));
    ChannelGrid &grid = Grid();
    connect(&grid, &ChannelGrid::ContextMenuWanted, this, [this](const QPoint &globalPos) {
        // Commits an open cell editor before the menu appears, so the command chosen there finds
        // the typed text in the sheet.
        form_.TransferFocus();
        emit StateChanged(); // the tools follow the selection the click made
        contextMenu_->popup(globalPos);
    });
    connect(&grid, &ChannelGrid::ChannelsDropped, this, &ChannelGridCommands::Drop);
    connect(&grid, &ChannelGrid::DeletePressed, this, &ChannelGridCommands::DeleteKey);
    // Bound to the selection model the grid has now; giving the grid another model would cut this
    // connection.
    connect(grid.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ChannelGridCommands::StateChanged);
    connect(findBar_, &ChannelFindBar::FindNext, this, &ChannelGridCommands::FindNext);
    connect(findBar_, &ChannelFindBar::FindPrevious, this, &ChannelGridCommands::FindPrevious);
    connect(findBar_, &ChannelFindBar::Closed, this, [this] { Grid().setFocus(); });
    // A refresh sets the headers again, also after a language change.
    connect(&Sheet(), &QAbstractItemModel::headerDataChanged, findBar_, &ChannelFindBar::RefreshFace);
    // The window keeps room for the bar in either language.
    connect(&Sheet(), &QAbstractItemModel::headerDataChanged, this, &ChannelGridCommands::PlaceFindBar);
    // It stands beside the buttons, which follow the grid's height.
    connect(&form_, &ChannelForm::GridLaidOut, this, &ChannelGridCommands::PlaceFindBar);
    // Places the bar once at the start, without waiting for one of the signals above.
    PlaceFindBar();
}

ChannelGrid &ChannelGridCommands::Grid() const { return *form_.grid(); }

ChannelSheet &ChannelGridCommands::Sheet() const { return *form_.grid()->sheet(); }

void ChannelGridCommands::SetContextMenu(const QList<QAction *> &actions)
{
    // Clearing deletes only what the menu itself owns, such as its separators; actions with
    // another parent survive and can be added again.
    contextMenu_->clear();
    // A null entry in the list stands for a separator.
    for (QAction *action : actions) {
        if (action)
            contextMenu_->addAction(action);
        else
            contextMenu_->addSeparator();
    }
}

void ChannelGridCommands::ShowContextMenu()
{
    ChannelGrid &grid = Grid();
    const QModelIndex current = grid.currentIndex();
    // Without a current cell the menu opens at the top left corner of the viewport.
    const QPoint at = current.isValid() ? grid.visualRect(current).center() : QPoint();
    emit StateChanged();
    contextMenu_->popup(grid.viewport()->mapToGlobal(at));
}

bool ChannelGridCommands::HasSelectedChannels() const { return !Grid().SelectedChannels().isEmpty(); }

bool ChannelGridCommands::DeleteMovesUp() const
{
    // While no mode has been stored yet this is false, because an empty optional never equals
    // MoveUp.
    return ReadDeleteMode(*OpenSettings()) == DeleteMode::MoveUp;
}

// One selected cell is enough to make its row a target; the channel need not be selected whole.
// Without a selection the current row is the target, and without a current row the list is empty.
QList<int> ChannelGridCommands::TargetRows() const
{
    const QList<int> rows = RowsOf(Grid().SelectedCells());
    if (!rows.isEmpty())
        return rows;
    return Grid().Row() > 0 ? QList<int>{Grid().Row()} : QList<int>{};
}

// Pasted channels start at the first target row, or at channel 1 when there is no target.
int ChannelGridCommands::PasteRow() const
{
    const QList<int> rows = TargetRows();
    return rows.isEmpty() ? 1 : rows.constFirst();
}

// The two lists can differ: named goes into the text of the step, while changed lists the rows
// that were altered. An empty changed list emits nothing, so no step arises from a command without
// effect.
void ChannelGridCommands::Report(int textId, const QList<int> &named, const QList<int> &changed)
{
    if (!changed.isEmpty())
        emit Edited(textId, ChannelRangeText(named), changed);
}

// ---- the clipboard --------------------------------------------------------

void ChannelGridCommands::Copy()
{
    auto *mime = new QMimeData;
    const QList<int> channels = Grid().SelectedChannels();
    QString text;
    if (!channels.isEmpty()) {
        text = ChannelsClipboardText(state_, Sheet(), channels);
    } else {
        QList<GridCell> cells = Grid().SelectedCells();
        if (cells.isEmpty() && Grid().Row() > 0)
            cells.append({Grid().Row(), Grid().Col()});
        // With nothing to copy, the clipboard keeps its contents; the data object has no owner yet
        // and is deleted here.
        if (cells.isEmpty()) {
            delete mime;
            return;
        }
        // The copy is the rectangle around the selected cells. Cells (2, 3) and (5, 1) give rows 2
        // to 5 and columns 1 to 3, including cells between them that are not selected.
        auto [top, bottom] = std::minmax_element(
            cells.begin(), cells.end(), [](const GridCell &a, const GridCell &b) { return a.row < b.row; });
        auto [left, right] = std::minmax_element(
            cells.begin(), cells.end(), [](const GridCell &a, const GridCell &b) { return a.col < b.col; });
        text = CellsClipboardText(Sheet(), top->row, left->col, bottom->row, right->col);
        // Remembers the leftmost column copied, which Paste uses when whole channels are selected.
        mime->setData(QString::fromLatin1(CellsMimeType), QByteArray::number(left->col));
    }
    // The same cells twice: as text, and as a table a spreadsheet takes as
    // its cells.
    mime->setText(text);
    mime->setHtml(ClipboardHtml(text));
    // The clipboard takes ownership of the data object, so it must not be deleted or used after
    // this.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void ChannelGridCommands::Cut()
{
    // Cutting works on whole channels only; with a block of cells selected it does nothing.
    const QList<int> channels = Grid().SelectedChannels();
    if (channels.isEmpty())
        return;
    Copy();
    // The copy above has to come first, while the channels still have their contents. The mode is
    // fixed, whatever the stored delete mode says. The leading :: picks the free function over the
    // member of the same name.
    Report(TextId::HistoryCutChannels, channels, ::DeleteChannels(Sheet(), channels, DeleteMode::LeaveEmpty));
}

void ChannelGridCommands::Paste()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const QString text = mime ? mime->text() : QString();
    if (IsChannelsText(text)) {
        PasteChannels(text);
        return;
    }
    // Cells go from the top left selected cell (or the current one) on. On
    // whole channels, cells copied in the grid go back into the columns they
    // came from.
    const QList<GridCell> selected = Grid().SelectedCells();
    // Both are 0 when the grid has no current cell; PasteCells turns that down.
    int top = Grid().Row();
    int left = Grid().Col();
    if (!selected.isEmpty()) {
        // SelectedCells is sorted by row first, so its first entry gives the top row, but the
        // leftmost column needs a search of its own.
        top = selected.constFirst().row;
        left = std::min_element(selected.begin(), selected.end(), [](const GridCell &a, const GridCell &b) {
                   return a.col < b.col;
               })->col;
    }
    // Whole channels start at the leftmost column, so cells copied from column 4 would land there;
    // the remembered number puts them back into column 4. It comes from the clipboard, so it
    // counts only if it parses and names an existing column.
    if (mime && mime->hasFormat(QString::fromLatin1(CellsMimeType)) && !Grid().SelectedChannels().isEmpty()) {
        bool ok = false;
        const int copiedFrom = mime->data(QString::fromLatin1(CellsMimeType)).toInt(&ok);
        if (ok && copiedFrom >= ChannelColumn::Receive && copiedFrom <= ChannelColumn::Alias)
            left = copiedFrom;
    }
    PasteCells(text, top, left, selected);
}

bool ChannelGridCommands::AskPastEnd(int rows, int first)
{
    // Ten rows from row 125 would end at 134, past 128, so the question is asked and names the 128
    // - 125 + 1 = 4 rows that fit. True means that the paste may go on.
    if (first + rows - 1 <= kLastRow)
        return true;
    QMessageBox box(
        QMessageBox::Question, kCaption,
        state_.LoadText(TextId::GridPastePastEnd)
            .arg(QString::number(rows), QString::number(first), QString::number(kLastRow - first + 1)),
        QMessageBox::Ok | QMessageBox::Cancel, &window_);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void ChannelGridCommands::PasteCells(const QString &text, int top, int left, const QList<GridCell> &selected)
{
    const QList<QStringList> block = CellsOfClipboardText(text);
    if (block.isEmpty() || top < 1 || left < ChannelColumn::Receive) {
        QMessageBox::information(&window_, kCaption, state_.LoadText(TextId::GridNothingToPaste));
        return;
    }
    // A single value over several selected cells fills them all. It cannot run past the end, so no
    // question is asked, and the user's selection is left as it is.
    const bool fillsSelection = block.size() == 1 && block.constFirst().size() == 1 && selected.size() > 1;
    if (!fillsSelection && !AskPastEnd(static_cast<int>(block.size()), top))
        return;
    // The block parsed above serves only the checks here; the paste itself gets the raw text.
    const CellPaste paste = PasteCellsText(state_, Sheet(), top, left, selected, text);
    if (!paste.pasted) {
        ShowProblems(TextId::GridPasteFailed, paste.problems);
        return;
    }
    // The step names all the rows the paste covers, while only those it altered count as changed.
    Report(TextId::HistoryPasteCells, RowsFrom(paste.top, paste.bottom), paste.changed);
    if (!fillsSelection)
        Grid().SelectCells(paste.top, paste.left, paste.bottom, paste.right);
}

void ChannelGridCommands::PasteChannels(const QString &text)
{
    const int count = PastedChannelCount(text);
    if (count == 0) {
        QMessageBox::information(&window_, kCaption, state_.LoadText(TextId::GridNothingToPaste));
        return;
    }
    // Only the first target row matters; how many rows are selected does not limit the number of
    // channels pasted.
    const int first = PasteRow();
    if (!AskPastEnd(count, first))
        return;
    const ChannelPaste paste = PasteChannelsText(state_, Sheet(), first, text);
    if (!paste.pasted) {
        ShowProblems(TextId::GridPasteFailed, paste.problems);
        return;
    }
    // The edit is reported and the new channels are selected before the warnings appear, because
    // the message box blocks until it is closed.
    Report(TextId::HistoryPasteChannels, paste.rows, paste.rows);
    Grid().SelectChannels(paste.rows);
    if (!paste.warnings.isEmpty()) {
        QMessageBox::warning(&window_, kCaption,
                             state_.LoadText(TextId::GridPasteChanges) + QStringLiteral("\n\n")
                                 + paste.warnings.join(QLatin1Char('\n')));
    }
}

void ChannelGridCommands::ShowProblems(int headlineId, const QStringList &problems)
{
    QMessageBox::critical(&window_, kCaption,
                          state_.LoadText(headlineId) + QStringLiteral("\n\n")
                              + problems.join(QLatin1Char('\n')));
}

// ---- cells and channels ---------------------------------------------------

void ChannelGridCommands::FillDown()
{
    const QList<GridCell> cells = Grid().SelectedCells();
    const CellEntries result = ::FillDown(state_, Sheet(), cells);
    // When the fill was not applied, each problem becomes one line of the message, in the current
    // language, and no edit is reported.
    if (!result.applied) {
        QStringList problems;
        for (const CellProblem &problem : result.problems)
            problems.append(CellProblemText(problem, state_.LanguageIndex));
        ShowProblems(TextId::GridPasteFailed, problems);
        return;
    }
    Report(TextId::HistoryFillDown, RowsOf(cells), result.changed);
}

// The current cell also moves to channel 1, because SelectChannels makes the first of its rows
// current.
void ChannelGridCommands::SelectAllChannels() { Grid().SelectChannels(RowsFrom(1, kLastRow)); }

void ChannelGridCommands::InsertChannel()
{
    const int at = Grid().Row();
    if (at < 1)
        return;
    // The last channel has no row below it to move into, so the user is asked first if it holds
    // anything. Cancel is the default.
    if (Sheet().IsProgrammed(kLastRow)) {
        QMessageBox box(QMessageBox::Question, kCaption,
                        state_.LoadText(TextId::GridInsertPushesOut)
                            .arg(Sheet().TextMatrix(kLastRow, ChannelColumn::Receive)),
                        QMessageBox::Yes | QMessageBox::Cancel, &window_);
        box.setDefaultButton(QMessageBox::Cancel);
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    Report(TextId::HistoryInsertChannel, {at}, InsertEmptyChannel(Sheet(), at));
    // The current cell stays on the row of the insertion, in its old column, or in column 1 if
    // there was none.
    Grid().SetCurrentCell(at, std::max(Grid().Col(), 1));
}

void ChannelGridCommands::DeleteChannels()
{
    const QList<int> rows = TargetRows();
    if (rows.isEmpty())
        return;
    std::optional<DeleteMode> mode = ReadDeleteMode(*OpenSettings());
    if (!mode) {
        // Asked once; the answer is remembered, and the Edit menu changes it.
        QMessageBox box(QMessageBox::Question, kCaption,
                        state_.LoadText(TextId::GridDeleteHow).arg(ChannelRangeText(rows)),
                        QMessageBox::NoButton, &window_);
        QPushButton *up = box.addButton(state_.LoadText(TextId::GridMoveUp), QMessageBox::AcceptRole);
        QPushButton *empty = box.addButton(state_.LoadText(TextId::GridLeaveEmpty), QMessageBox::AcceptRole);
        // Cancel is the default button, and closing the box counts as neither answer: nothing is
        // deleted and no mode is stored.
        box.setDefaultButton(box.addButton(QMessageBox::Cancel));
        box.exec();
        // The two answers are custom buttons, so the choice is read from the button clicked rather
        // than from the result of exec().
        if (box.clickedButton() == up)
            mode = DeleteMode::MoveUp;
        else if (box.clickedButton() == empty)
            mode = DeleteMode::LeaveEmpty;
        else
            return;
        // Stored before the deletion, and announced so that whatever shows the mode can follow.
        WriteDeleteMode(*OpenSettings(), *mode);
        emit StateChanged();
    }
    Report(TextId::HistoryDeleteChannels, rows, ::DeleteChannels(Sheet(), rows, *mode));
    // The list was checked for being empty above, so it has a first row to go to.
    Grid().SetCurrentCell(rows.constFirst(), std::max(Grid().Col(), 1));
}

void ChannelGridCommands::DeleteKey()
{
    // An open editor is committed first, so its text is in the sheet before anything is emptied or
    // deleted.
    form_.TransferFocus();
    // The key has two meanings: whole channels are deleted as by the command, with its question
    // about the mode, while a block of cells or the current cell is only emptied.
    if (HasSelectedChannels()) {
        DeleteChannels();
        return;
    }
    QList<GridCell> cells = Grid().SelectedCells();
    if (cells.isEmpty() && Grid().Row() > 0)
        cells.append({Grid().Row(), Grid().Col()});
    const CellsEmptied result = EmptyCells(state_, Sheet(), cells);
    Report(TextId::HistoryEmptyCells, RowsOf(cells), result.entries.changed);
    // The edit has been reported by now. What remains is to name the columns that were not
    // emptied, by their grid headers, in a status message instead of a dialog.
    if (result.left.isEmpty())
        return;
    QStringList names;
    for (int col : result.left)
        names.append(state_.LoadText(TextId::ChannelGridHeaders[static_cast<size_t>(col)]));
    emit StatusMessage(state_.LoadText(TextId::GridCellsLeft).arg(names.join(QStringLiteral(", "))));
}

void ChannelGridCommands::ToggleDeleteMovesUp()
{
    // While no mode is stored, DeleteMovesUp() is false, so the first toggle stores MoveUp.
    WriteDeleteMode(*OpenSettings(), DeleteMovesUp() ? DeleteMode::LeaveEmpty : DeleteMode::MoveUp);
    emit StateChanged();
}

void ChannelGridCommands::Drop(const QList<int> &rows, int before)
{
    form_.TransferFocus();
    QList<int> moved;
    // MoveChannels fills moved, and those rows are selected afterwards instead of the ones
    // dragged; the step is still named after the rows dragged.
    const QList<int> changed = MoveChannels(Sheet(), rows, before, &moved);
    Report(TextId::HistoryMoveChannels, rows, changed);
    Grid().SelectChannels(moved);
}

void ChannelGridCommands::Sort(SortKey key)
{
    QList<int> rows = Grid().SelectedChannels();
    // Sorting needs at least two whole channels. With none, one, or only a block of cells
    // selected, all the channels are sorted.
    if (rows.size() < 2)
        rows = RowsFrom(1, kLastRow);
    const int textId = key == SortKey::ReceiveFrequency ? TextId::HistorySortByFrequency
        : key == SortKey::Name                          ? TextId::HistorySortByName
                                                        : TextId::HistorySortByTone;
    Report(textId, rows, SortChannels(Sheet(), rows, key, state_.LanguageIndex));
}

// ---- find -----------------------------------------------------------------

void ChannelGridCommands::PlaceFindBar()
{
    const auto *del = form_.findChild<QPushButton *>(QStringLiteral("CmdCHDel"));
    if (!del)
        return;
    const int gap = del->height() / 2;
    // right() is the last pixel inside the button, hence the + 1. A button 24 high whose last
    // pixel is 299 gives 299 + 1 + 12 = 312.
    const int left = del->geometry().right() + 1 + gap;
    // Never narrower than its caption, text and buttons need; the window
    // grows to hold it where it was made narrower than the grid.
    const int width = std::max({Grid().geometry().right() - left, 24 * del->fontMetrics().averageCharWidth(),
                                findBar_->minimumSizeHint().width()});
    findBar_->setGeometry(left, del->y(), width, del->height());
    const int needed = left + findBar_->minimumSizeHint().width();
    // The minimum width is only ever raised, so after a change to a language with shorter texts
    // the window keeps the larger one.
    if (form_.minimumWidth() < needed)
        form_.setMinimumWidth(needed);
    if (QWidget *outer = form_.parentWidget(); outer && form_.width() < needed)
        outer->resize(outer->width() + needed - form_.width(), outer->height());
}

void ChannelGridCommands::ShowFind()
{
    // The bar is placed before it opens, so it appears at the current position of the buttons.
    PlaceFindBar();
    findBar_->Open();
}

void ChannelGridCommands::FindNext() { Find(true); }

void ChannelGridCommands::FindPrevious() { Find(false); }

void ChannelGridCommands::Find(bool next)
{
    const QString query = findBar_->Query().trimmed();
    // With nothing to search for, Find next and Find previous open the bar instead.
    if (query.isEmpty()) {
        ShowFind();
        return;
    }
    // The search starts from the current row, which is 0 when there is no current cell. A result
    // in row 0 means that nothing matched, and the current cell then stays where it is.
    const FoundChannel found =
        FindChannel(Sheet(), query, Grid().Row(), next ? FindDirection::Next : FindDirection::Previous);
    if (found.row == 0) {
        findBar_->SetStatus(state_.LoadText(TextId::GridFindNone).arg(query));
        return;
    }
    Grid().SetCurrentCell(found.row, std::max(Grid().Col(), 1));
    // An ordinary hit sets an empty status, which clears the message an earlier search left; only
    // a search that wrapped around says so.
    findBar_->SetStatus(!found.wrapped ? QString()
                                       : state_.LoadText(next ? TextId::GridFindWrappedToFirst
                                                              : TextId::GridFindWrappedToLast));
}
