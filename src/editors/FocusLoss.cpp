/*
 * Tells popup and window-activation focus losses from those with other reasons.
 */
#include "editors/FocusLoss.h"

#include <QFocusEvent>

bool IsFocusLossOfTheWindow(const QFocusEvent *event)
{
    return event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
}
