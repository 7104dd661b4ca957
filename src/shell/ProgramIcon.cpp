#include "shell/ProgramIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <map>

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

// Draws the radio at a size when it is first asked for: the window system
// asks for few of the sizes, and drawing all seven at start-up cost more
// than the main window's status bar.
class RadioIconEngine : public QIconEngine {
public:
    QIconEngine *clone() const override { return new RadioIconEngine(*this); }
    QString key() const override { return QStringLiteral("RadioIconEngine"); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        int side = kSizes.back();
        for (int each : kSizes) {
            if (each >= std::max(size.width(), size.height())) {
                side = each;
                break;
            }
        }
        QIcon &drawn = drawn_[side];
        if (drawn.isNull())
            drawn.addPixmap(DrawRadio(side));
        return drawn.pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : kSizes)
            sizes.append(QSize(side, side));
        return sizes;
    }

private:
    static constexpr std::array<int, 7> kSizes{16, 24, 32, 48, 64, 128, 256};
    std::map<int, QIcon> drawn_;
};
} // namespace

QIcon ProgramIcon() { return QIcon(new RadioIconEngine); }
