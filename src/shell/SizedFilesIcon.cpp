/*
 * Supplies an icon whose drawing is handed to one of several image files, chosen by the size asked
 * for. Each request goes through iconFor, which picks the file, creates its QIcon on first use and
 * keeps it in icons_ at the same index as in files_. Choosing the file relies on the list running
 * from small to large.
 */
#include "shell/SizedFilesIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {
class SizedFilesEngine : public QIconEngine {
public:
    explicit SizedFilesEngine(const QList<SizedFile> &files) : files_(files), icons_(size_t(files.size())) { }

    QIconEngine *clone() const override { return new SizedFilesEngine(*this); }
    QString key() const override { return QStringLiteral("SizedFilesEngine"); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is in logical pixels, the files in real ones: 24 logical pixels at a ratio
        // of 2 need a 48-pixel image.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        iconFor(rect.size() * ratio).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(size).pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return iconFor(size * scale).pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const SizedFile &file : files_)
            sizes.append(QSize(file.size, file.size));
        return sizes;
    }
    bool isNull() override { return files_.isEmpty(); }

private:
    const QIcon &iconFor(const QSize &wanted)
    {
        const int side = std::max(wanted.width(), wanted.height());
        size_t index = 0;
        // With files of 16, 32 and 128, a side of 24 passes 16 and stops at 32, while 200 ends at
        // 128 because the index never leaves the list.
        while (index + 1 < size_t(files_.size()) && files_[qsizetype(index)].size < side)
            ++index;
        if (icons_[index].isNull())
            icons_[index] = QIcon(files_[qsizetype(index)].path);
        return icons_[index];
    }

    QList<SizedFile> files_;
    std::vector<QIcon> icons_; // decoded on first use, one per file
};
} // namespace

QIcon SizedFilesIcon(const QList<SizedFile> &files)
{
    // An empty list must not reach the engine, since iconFor reads entry 0 without checking.
    return files.isEmpty() ? QIcon() : QIcon(new SizedFilesEngine(files));
}
