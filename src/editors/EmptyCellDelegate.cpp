/*
 * Skips painting for a cell neither selected nor focused whose model gives no text, background,
 * decoration or check state; other cells go to the base delegate.
 */
#include "editors/EmptyCellDelegate.h"

#include <QStyle>

void EmptyCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool marked = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    if (!marked) {
        const bool shown = !index.data(Qt::DisplayRole).toString().isEmpty() || index.data(Qt::BackgroundRole).isValid()
            || index.data(Qt::DecorationRole).isValid() || index.data(Qt::CheckStateRole).isValid();
        if (!shown)
            return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}
