#include "shell/PaintedPicture.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QWidget>

QImage PaintedPicture(QWidget &widget)
{
    if (widget.isWindow()) {
        // Updates asked for since the last paint are painted now.
        QCoreApplication::sendPostedEvents(&widget, QEvent::UpdateRequest);
        QBackingStore *store = widget.backingStore();
        QPaintDevice *device = store ? store->paintDevice() : nullptr;
        if (device && device->devType() == QInternal::Image) {
            const auto &painted = *static_cast<QImage *>(device);
            const qreal ratio = painted.devicePixelRatio();
            const QRect area(QPoint(0, 0), widget.size() * ratio);
            if (painted.rect().contains(area)) {
                QImage picture = painted.copy(area);
                picture.setDevicePixelRatio(ratio);
                // A store with an alpha channel under an opaque window: as
                // grab() gives it, without one.
                if (picture.hasAlphaChannel() && !widget.testAttribute(Qt::WA_TranslucentBackground))
                    picture.convertTo(QImage::Format_RGB32);
                return picture;
            }
        }
    }
    return widget.grab().toImage();
}
