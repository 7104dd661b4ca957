#include "shell/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// The radio on a 64 x 64 grid: antenna and knob on top, the body with its
// display, speaker slots and push-to-talk bar.
QPixmap DrawRadio(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(Qt::NoPen);

    const QColor body(0x26, 0x3A, 0x52);
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(19, 2, 7, 20), 3, 3); // antenna
    painter.setBrush(QColor(0xE8, 0x6A, 0x1C));
    painter.drawRoundedRect(QRectF(36, 9, 8, 8), 2, 2); // channel knob
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(14, 15, 36, 47), 7, 7); // body
    painter.setBrush(QColor(0x7F, 0xD6, 0xFF));
    painter.drawRoundedRect(QRectF(19, 21, 26, 13), 2, 2); // display
    painter.setBrush(QColor(0xC9, 0xD6, 0xE3));
    for (int slot = 0; slot < 4; ++slot)
        painter.drawRoundedRect(QRectF(20, 39 + 5 * slot, 24, 2.5), 1.2, 1.2); // speaker
    return pixmap;
}
} // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(DrawRadio(size));
    return icon;
}
