#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

class ChannelGrid;
class QFrame;
class QMouseEvent;

// The channel grid's row headers as handles: a left press on a header of
// selected whole channels, moved further than the drag distance, drags those
// channels; a line between two rows shows where they will go, and the
// release there drops them. A press that is not moved selects just that
// channel, as a click on a header does. Other presses, and those with Shift
// or Ctrl, are the header's own (they select channels). A right press on a
// header selects its channel unless it is selected, and asks for the context
// menu.
class ChannelRowDrag : public QObject {
    Q_OBJECT

public:
    explicit ChannelRowDrag(ChannelGrid &grid);

signals:
    // rows: the dragged channels; before: the grid row they go before
    // (129: after channel 128).
    void Dropped(const QList<int> &rows, int before);
    void ContextMenuWanted(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Press(QMouseEvent *event);
    bool Move(QMouseEvent *event);
    bool Release(QMouseEvent *event);
    // The row the dragged channels would go before, for a point of the header.
    int DropRow(const QPoint &pos) const;
    void ShowLine(int before);
    void Stop();

    ChannelGrid &grid_;
    QObject *headerViewport_; // where the presses come from
    QFrame *line_;
    QList<int> rows_;    // pressed: the selected channels
    int pressedRow_ = 0; // 0: no press of ours
    QPoint pressedAt_;
    bool dragging_ = false;
};
