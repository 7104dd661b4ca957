/*
 * Turns mouse events on the row header's viewport into either a drag of whole channels or a plain
 * selection. Press stores the selected rows and the pressed one, Move waits for the drag distance
 * and then shows the drop line, and Release reads that state before Stop clears it. A nonzero
 * pressedRow_ marks a press taken here; while it is 0, Move and Release leave the event to the
 * header. A handler that returns true keeps the event from the header.
 */
#include "editors/ChannelRowDrag.h"

#include "editors/ChannelGrid.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
constexpr int kLastChannel = 128;
constexpr int kLineWidth = 3;
} // namespace

ChannelRowDrag::ChannelRowDrag(ChannelGrid &grid)
    : QObject(&grid),
      grid_(grid),
      headerViewport_(grid.verticalHeader()->viewport()),
      line_(new QFrame(grid.viewport()))
{
    line_->setObjectName(QStringLiteral("ChannelDropLine"));
    line_->setFrameStyle(QFrame::NoFrame);
    line_->setAutoFillBackground(true);
    line_->setBackgroundRole(QPalette::Highlight);
    line_->hide();
    headerViewport_->installEventFilter(this);
}

bool ChannelRowDrag::eventFilter(QObject *watched, QEvent *event)
{
    // Compared by the pointer kept: the grid may be going away.
    if (watched != headerViewport_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: return Press(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove: return Move(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease: return Release(static_cast<QMouseEvent *>(event));
    default: return false;
    }
}

bool ChannelRowDrag::Press(QMouseEvent *event)
{
    // Header sections count from 0 and grid rows from 1; below the last section logicalIndexAt
    // gives -1, so row becomes 0 and the press is left alone.
    const int row = grid_.verticalHeader()->logicalIndexAt(event->position().toPoint()) + 1;
    if (row < 1)
        return false;
    const QList<int> selected = grid_.SelectedChannels();
    if (event->button() == Qt::RightButton) {
        if (!selected.contains(row))
            grid_.SelectChannels({row});
        emit ContextMenuWanted(event->globalPosition().toPoint());
        return true;
    }
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    if (event->button() != Qt::LeftButton || !plain || !selected.contains(row))
        return false;
    rows_ = selected;
    pressedRow_ = row;
    pressedAt_ = event->position().toPoint();
    dragging_ = false;
    return true;
}

bool ChannelRowDrag::Move(QMouseEvent *event)
{
    if (pressedRow_ == 0)
        return false;
    const QPoint pos = event->position().toPoint();
    // Once dragging_ is set the distance no longer counts, so moving back near the start does not
    // cancel the drag.
    if (!dragging_ && (pos - pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return true;
    dragging_ = true;
    // Beyond the top or bottom the list scrolls a row at a time.
    QScrollBar *scroll = grid_.verticalScrollBar();
    const int height = grid_.verticalHeader()->viewport()->height();
    if (pos.y() < 0)
        scroll->setValue(scroll->value() - 1);
    else if (pos.y() >= height)
        scroll->setValue(scroll->value() + 1);
    ShowLine(DropRow(pos));
    return true;
}

bool ChannelRowDrag::Release(QMouseEvent *event)
{
    if (pressedRow_ == 0)
        return false;
    if (event->button() != Qt::LeftButton)
        return true;
    const int pressed = pressedRow_;
    const bool dropped = dragging_;
    // Copied because Stop clears rows_, and Stop runs first so that receivers of Dropped find no
    // drag in progress.
    const QList<int> rows = rows_;
    const int before = DropRow(event->position().toPoint());
    Stop();
    if (dropped)
        emit Dropped(rows, before);
    else
        grid_.SelectChannels({pressed});
    return true;
}

int ChannelRowDrag::DropRow(const QPoint &pos) const
{
    const QHeaderView *header = grid_.verticalHeader();
    const int y = std::clamp(pos.y(), 0, std::max(0, header->viewport()->height() - 1));
    const int index = header->logicalIndexAt(y);
    if (index < 0)
        return kLastChannel + 1;
    const int top = header->sectionViewportPosition(index);
    // With a section 20 pixels high at index 4, an offset of 9 gives row 5 and an offset of 10
    // gives row 6.
    const bool lowerHalf = y - top >= header->sectionSize(index) / 2;
    return index + 1 + (lowerHalf ? 1 : 0);
}

void ChannelRowDrag::ShowLine(int before)
{
    const QHeaderView *header = grid_.verticalHeader();
    // For 129 there is no section, so the line goes to the bottom edge of section 127.
    const int index = std::min(before, kLastChannel) - 1;
    int y = header->sectionViewportPosition(index);
    if (before > kLastChannel)
        y += header->sectionSize(index);
    line_->setGeometry(0, y - kLineWidth / 2, grid_.viewport()->width(), kLineWidth);
    line_->show();
    line_->raise();
}

void ChannelRowDrag::Stop()
{
    pressedRow_ = 0;
    dragging_ = false;
    rows_.clear();
    line_->hide();
}
