#pragma once

#include <QStyledItemDelegate>

// Paints the grid's cells as the style does, and leaves out the cells whose
// painting would show nothing: no text, no background of their own, neither
// selected nor current. Most of a new image's 128 channels are such cells,
// and the style's work for each of them is most of the grid's first paint.
class EmptyCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
