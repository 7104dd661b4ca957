/*
 * Compares an icon from SizedFilesIcon with a QIcon built by addFile from the same PNG files,
 * pixel by pixel, over several sizes and modes. WriteSquare makes the files in a temporary folder,
 * which has to last until the drawing is done because a file may be read that late.
 */
#include "shell/SizedFilesIcon.h"

#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QString WriteSquare(const QTemporaryDir &folder, int side, QColor colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the half outside the triangle has to be cleared.
    image.fill(Qt::transparent);
    for (int y = 0; y < side; ++y)
        for (int x = y; x < side; ++x) // a triangle, so scaling shows
            image.setPixelColor(x, y, colour);
    const QString path = folder.filePath(QStringLiteral("square-%1.png").arg(side));
    EXPECT_TRUE(image.save(path));
    return path;
}
} // namespace

// Decoding a file only when it is drawn changes nothing that is drawn: every
// size and mode comes out as an icon of the same files made by addFile.
TEST(SizedFilesIcon, DrawsEverySizeAndModeAsTheSameFilesAddedToAnIcon)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A different colour in each file shows which one a size was drawn from.
    const QList<SizedFile> files{{16, WriteSquare(folder, 16, Qt::red)},
                                 {32, WriteSquare(folder, 32, Qt::green)},
                                 {128, WriteSquare(folder, 128, Qt::blue)}};
    QIcon eager;
    for (const SizedFile &file : files)
        eager.addFile(file.path, QSize(file.size, file.size));
    const QIcon lazy = SizedFilesIcon(files);

    EXPECT_EQ(lazy.availableSizes(), eager.availableSizes());
    // Covers the file sizes themselves, sizes between them, and 8 and 256 beyond both ends.
    for (int side : {8, 16, 20, 24, 32, 48, 64, 128, 256}) {
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
            SCOPED_TRACE(testing::Message() << "size " << side << ", mode " << int(mode));
            const QImage expected = eager.pixmap(QSize(side, side), mode).toImage();
            const QImage drawn = lazy.pixmap(QSize(side, side), mode).toImage();
            EXPECT_EQ(drawn.size(), expected.size());
            // Both are brought to one format, so that a difference in storage alone does not
            // count.
            EXPECT_TRUE(drawn.convertToFormat(QImage::Format_ARGB32)
                        == expected.convertToFormat(QImage::Format_ARGB32));
        }
    }
    EXPECT_TRUE(SizedFilesIcon({}).isNull());
}
