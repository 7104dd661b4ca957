/*
 * Answers the size hint from the fixed thickness when minimum and maximum agree across the header,
 * and otherwise leaves it to QHeaderView.
 */
#include "editors/FixedSizeHeader.h"

FixedSizeHeader::FixedSizeHeader(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
}

QSize FixedSizeHeader::sizeHint() const
{
    if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
        return {minimumWidth(), defaultSectionSize()};
    if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight())
        return {defaultSectionSize(), minimumHeight()};
    return QHeaderView::sizeHint();
}
