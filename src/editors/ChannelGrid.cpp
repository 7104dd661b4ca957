/*
 * Shows the sheet in a table view and translates between the view's zero-based model indexes and
 * the grid's own addressing, in which row 0 and column 0 are the headers. Keys and mouse presses
 * either change the selection here or leave as signals for the window; none of these methods
 * writes a cell's text. Selecting whole channels rests on channelAnchor_, a grid row, or 0 for
 * none: a header press or SelectChannels sets it, a left press on the cells clears it, and
 * ExtendChannels spans from it to the current row.
 */
#include "editors/ChannelGrid.h"

#include "channels/ChannelSheet.h"
#include "editors/ChannelRowDrag.h"
#include "editors/EmptyCellDelegate.h"
#include "editors/FixedSizeHeader.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

ChannelGrid::ChannelGrid(ChannelSheet *sheet, QWidget *parent)
    : QTableView(parent), sheet_(sheet), corner_(new QLabel(this))
{
    // Both headers are replaced before anything else touches them, because settings made on the
    // view's built-in headers would go with those headers.
    setHorizontalHeader(new FixedSizeHeader(Qt::Horizontal, this));
    setVerticalHeader(new FixedSizeHeader(Qt::Vertical, this));
    // The window holding the grid sizes both headers from its twips. Until
    // then these stand in: a header without a fixed size measures the text
    // of every section each time the table lays itself out.
    horizontalHeader()->setFixedHeight(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("128")) + 8);
    // setModel also creates the selection model, so the connection to selectionModel() further
    // down has to come after it. Setting another model later would leave that connection on the
    // old selection model.
    setModel(sheet_);
    setItemDelegate(new EmptyCellDelegate(this));
    // The view never opens an editor by itself; the window decides when a cell is edited.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    // Both headers start out inert. The row header is made clickable only after this loop, which
    // would otherwise switch it off again.
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setDefaultAlignment(Qt::AlignCenter);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
    }
    // The row headers select channels and show which are selected.
    verticalHeader()->setSectionsClickable(true);
    verticalHeader()->setHighlightSections(true);
    // A press without Shift starts a new anchor; with Shift the old one stays, unless there is
    // none yet. Pressing header 5 and then Shift+pressing header 9 keeps 5 as the anchor.
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int index) {
        if (!(QApplication::keyboardModifiers() & Qt::ShiftModifier) || channelAnchor_ == 0)
            channelAnchor_ = index + 1;
    });
    // The context menu opens on the right button's press, here and on the
    // headers; the platform's own context menu event would open it twice.
    setContextMenuPolicy(Qt::PreventContextMenu);
    verticalHeader()->setContextMenuPolicy(Qt::PreventContextMenu);
    auto *drag = new ChannelRowDrag(*this);
    connect(drag, &ChannelRowDrag::Dropped, this, &ChannelGrid::ChannelsDropped);
    connect(drag, &ChannelRowDrag::ContextMenuWanted, this, &ChannelGrid::ContextMenuWanted);
    // Without this the style's own minimum section size would widen columns or rows that the
    // window sets smaller.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);

    corner_->setAlignment(Qt::AlignCenter);
    corner_->setAutoFillBackground(true);
    corner_->setBackgroundRole(QPalette::Button);
    corner_->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    // The corner label copies cell (0, 0) each time the sheet announces its headers, so it stays
    // blank until the first announcement.
    connect(sheet_, &QAbstractItemModel::headerDataChanged, this,
            [this] { corner_->setText(sheet_->TextMatrix(0, 0)); });

    // An invalid current index, as after a model reset, is not reported, so receivers get rows and
    // columns from 1 up.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            emit CurrentCellChanged(current.row() + 1, current.column() + 1);
    });
}

// Returns 0 when there is no current cell; callers test for that before using the row.
int ChannelGrid::Row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int ChannelGrid::Col() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() + 1 : 0;
}

void ChannelGrid::SetCurrentCell(int row, int col)
{
    // Row or column 0 becomes index -1, which the model answers with an invalid index, so header
    // cells and cells past the end are ignored.
    const QModelIndex at = model()->index(row - 1, col - 1);
    if (!at.isValid())
        return;
    // This also changes the selection. Callers that want a block or whole channels selected must
    // therefore select them after this call.
    setCurrentIndex(at);
    scrollTo(at);
}

// Collects the fully selected rows, then checks that no selected cell lies outside them. Channels
// 3 and 4 selected whole together with one cell of row 7 give an empty list.
QList<int> ChannelGrid::SelectedChannels() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row() + 1);
    // selectedRows promises no order, and the binary search below needs an ascending list.
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex &index : selectionModel()->selectedIndexes()) {
        if (!std::binary_search(rows.begin(), rows.end(), index.row() + 1))
            return {};
    }
    return rows;
}

QList<GridCell> ChannelGrid::SelectedCells() const
{
    QList<GridCell> cells;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        cells.append({index.row() + 1, index.column() + 1});
    // Ordered by row, then by column. The first entry is therefore in the top row but not always
    // in the leftmost column: (2, 5) comes before (3, 1).
    std::sort(cells.begin(), cells.end(), [](const GridCell &a, const GridCell &b) {
        return std::pair(a.row, a.col) < std::pair(b.row, b.col);
    });
    return cells;
}

void ChannelGrid::SelectChannels(const QList<int> &rows)
{
    QItemSelection selection;
    const int lastCol = model()->columnCount() - 1;
    for (int row : rows) {
        if (row >= 1 && row <= model()->rowCount())
            selection.select(model()->index(row - 1, 0), model()->index(row - 1, lastCol));
    }
    // When no given row exists, the current cell, the selection and the anchor all stay as they
    // were.
    if (selection.isEmpty())
        return;
    const int first = *std::min_element(rows.begin(), rows.end());
    SetCurrentCell(std::max(first, 1), std::max(Col(), 1));
    // Comes after SetCurrentCell, which would otherwise replace this selection with a single cell.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The anchor is the top row, which is also current. After channels 4, 5 and 6 are selected,
    // Shift+Down moves to row 5 and selects 4 and 5.
    channelAnchor_ = Row();
}

void ChannelGrid::SelectCells(int top, int left, int bottom, int right)
{
    const QModelIndex topLeft = model()->index(top - 1, left - 1);
    const QModelIndex bottomRight = model()->index(bottom - 1, right - 1);
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    // The current cell goes first, since moving it alters the selection that the next line sets.
    SetCurrentCell(top, left);
    selectionModel()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
}

bool ChannelGrid::ExtendChannels(int step)
{
    // Shift+Up and Shift+Down go on selecting whole channels once whole
    // channels are selected.
    if (SelectedChannels().isEmpty() || channelAnchor_ == 0)
        return false;
    // With anchor 5 and current row 7, a step of -1 gives row 6 and selects channels 5 and 6. At
    // row 1 or the last row the clamp holds the row in place.
    const int row = std::clamp(Row() + step, 1, model()->rowCount());
    const QModelIndex current = model()->index(row - 1, std::max(Col(), 1) - 1);
    // NoUpdate moves only the current cell; the selection is then rebuilt whole from the anchor,
    // which drops channels selected apart from that range.
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    const int lastCol = model()->columnCount() - 1;
    const int from = std::min(row, channelAnchor_) - 1;
    const int to = std::max(row, channelAnchor_) - 1;
    selectionModel()->select(QItemSelection(model()->index(from, 0), model()->index(to, lastCol)),
                             QItemSelectionModel::ClearAndSelect);
    scrollTo(current);
    return true;
}

QRect ChannelGrid::CellRect(int row, int col) const
{
    const int headerWidth = verticalHeader()->width();
    const int headerHeight = horizontalHeader()->height();
    // Header cells lie just left of and above the viewport and do not scroll. Other positions
    // include the scroll offset, so the rectangle of a cell scrolled out of sight lies outside the
    // viewport.
    const QPoint viewportOrigin = viewport()->geometry().topLeft();
    int left;
    int width;
    if (col == 0) {
        left = viewportOrigin.x() - headerWidth;
        width = headerWidth;
    } else {
        left = viewportOrigin.x() + columnViewportPosition(col - 1);
        width = columnWidth(col - 1);
    }
    int top;
    int height;
    if (row == 0) {
        top = viewportOrigin.y() - headerHeight;
        height = headerHeight;
    } else {
        top = viewportOrigin.y() + rowViewportPosition(row - 1);
        height = rowHeight(row - 1);
    }
    return QRect(left, top, width, height);
}

void ChannelGrid::SetColWidth(int col, int pixels)
{
    if (col == 0)
        verticalHeader()->setFixedWidth(pixels);
    else
        setColumnWidth(col - 1, pixels);
}

int ChannelGrid::ColWidth(int col) const
{
    return col == 0 ? verticalHeader()->width() : columnWidth(col - 1);
}

void ChannelGrid::SetRowHeight(int pixels)
{
    verticalHeader()->setDefaultSectionSize(pixels);
    horizontalHeader()->setFixedHeight(pixels);
}

int ChannelGrid::HeaderRowHeight() const { return horizontalHeader()->height(); }

void ChannelGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit EnterPressed();
        return;
    }
    // Only Shift and Ctrl are compared, so the arrows of the numeric keypad, which carry a
    // modifier of their own, still match.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (modifiers == Qt::ShiftModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        && ExtendChannels(event->key() == Qt::Key_Up ? -1 : 1))
        return;
    // Must stand before the test for printable text, because a space is printable and would be
    // sent on as a typed character.
    if (modifiers == Qt::ShiftModifier && event->key() == Qt::Key_Space) {
        // The current channel, whole; Shift+Up and Shift+Down go on from it.
        if (Row() > 0)
            SelectChannels({Row()});
        return;
    }
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Delete) {
        emit DeletePressed();
        return;
    }
    if (event->key() == Qt::Key_Menu) {
        const QModelIndex current = currentIndex();
        emit ContextMenuWanted(
            viewport()->mapToGlobal(current.isValid() ? visualRect(current).center() : QPoint()));
        return;
    }
    // Ctrl+A and the arrows give no printable text, so they pass this test and reach the view's
    // own handling.
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()) {
        // Typed characters go to the window's editors, never to the view's
        // own keyboard search.
        emit CharacterTyped(text);
        return;
    }
    QTableView::keyPressEvent(event);
}

void ChannelGrid::mousePressEvent(QMouseEvent *event)
{
    // The right button asks for the context menu over the selection, or
    // over the cell under the mouse when that is not selected; only the left
    // button picks a cell.
    if (event->button() == Qt::RightButton) {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid() && !selectionModel()->isSelected(at))
            SetCurrentCell(at.row() + 1, at.column() + 1);
        emit ContextMenuWanted(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // A press on the cells starts a cell selection, so Shift+Up and Shift+Down no longer extend
    // channels until a new anchor is set.
    channelAnchor_ = 0;
    QTableView::mousePressEvent(event);
}

void ChannelGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The view finishes its own selection first, so that the count below is the final one.
    QTableView::mouseReleaseEvent(event);
    // A click edits the cell; a click that selects (with Shift or Ctrl, or
    // dragged over several cells) does not.
    const bool selects = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        || selectionModel()->selectedIndexes().size() > 1;
    // A release below the last row or beyond the last column hits no cell and is not reported.
    if (event->button() == Qt::LeftButton && !selects && indexAt(event->position().toPoint()).isValid())
        emit LeftButtonReleased();
}

void ChannelGrid::changeEvent(QEvent *event)
{
    // Header views take the platform's header font unless told otherwise.
    if (event->type() == QEvent::FontChange) {
        horizontalHeader()->setFont(font());
        verticalHeader()->setFont(font());
        corner_->setFont(font());
    }
    QTableView::changeEvent(event);
}

void ChannelGrid::updateGeometries()
{
    // The base class places the headers first; the label then takes its size from them and is
    // raised above them.
    QTableView::updateGeometries();
    const int frame = frameWidth();
    corner_->setGeometry(frame, frame, verticalHeader()->width(), horizontalHeader()->height());
    corner_->raise();
}
