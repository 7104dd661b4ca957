#include "editors/ChannelGrid.h"

#include "channels/ChannelSheet.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

ChannelGrid::ChannelGrid(ChannelSheet *sheet, QWidget *parent)
    : QTableView(parent), sheet_(sheet), corner_(new QLabel(this))
{
    setModel(sheet_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setDefaultAlignment(Qt::AlignCenter);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
    }
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);

    corner_->setAlignment(Qt::AlignCenter);
    corner_->setAutoFillBackground(true);
    corner_->setBackgroundRole(QPalette::Button);
    corner_->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    connect(sheet_, &QAbstractItemModel::headerDataChanged, this,
            [this] { corner_->setText(sheet_->TextMatrix(0, 0)); });

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            emit CurrentCellChanged(current.row() + 1, current.column() + 1);
    });
}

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
    const QModelIndex at = model()->index(row - 1, col - 1);
    if (!at.isValid())
        return;
    setCurrentIndex(at);
    scrollTo(at);
}

QRect ChannelGrid::CellRect(int row, int col) const
{
    const int headerWidth = verticalHeader()->width();
    const int headerHeight = horizontalHeader()->height();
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
    // Only the left button picks a cell.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void ChannelGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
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
    QTableView::updateGeometries();
    const int frame = frameWidth();
    corner_->setGeometry(frame, frame, verticalHeader()->width(), horizontalHeader()->height());
    corner_->raise();
}
