#pragma once

#include <QImage>

class QWidget;

// The picture of a window as it stands on the screen: what its backing store
// holds once every pending update has been painted, so that nothing is
// painted a second time for it. A widget inside a window, or a window whose
// backing store is not an image, is painted afresh (QWidget::grab).
QImage PaintedPicture(QWidget &widget);
