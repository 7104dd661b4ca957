#include "shell/PaintedPicture.h"

#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Counts its paints and draws its count, so a stale picture shows.
class CountingWidget : public QWidget {
public:
    int paints = 0;
    int shown = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter painter(this);
        painter.fillRect(rect(), shown % 2 ? Qt::darkBlue : Qt::yellow);
        painter.drawText(rect(), Qt::AlignCenter, QString::number(shown));
    }
};

QImage Comparable(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }
} // namespace

// The picture comes from what was painted for the screen, without painting
// again, and is the picture grab() paints afresh, updates asked for after
// the last paint included.
TEST(PaintedPicture, IsWhatGrabPaintsWithoutPaintingAgain)
{
    QMainWindow window;
    auto *counting = new CountingWidget;
    window.setCentralWidget(counting);
    auto *status = new QLabel(QStringLiteral("first"));
    window.statusBar()->addWidget(status);
    window.resize(320, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(counting->paints > 0);

    const int paintsBefore = counting->paints;
    const QImage settled = PaintedPicture(window);
    EXPECT_EQ(counting->paints, paintsBefore) << "the window was painted again";

    // Changed after the last paint: the pending updates are painted first.
    counting->shown = 7;
    counting->update();
    status->setText(QStringLiteral("second, longer"));
    const QImage pending = PaintedPicture(window);
    EXPECT_EQ(counting->paints, paintsBefore + 1);
    EXPECT_NE(Comparable(pending), Comparable(settled));

    const QImage grabbed = window.grab().toImage();
    EXPECT_EQ(counting->paints, paintsBefore + 2);
    EXPECT_EQ(pending.size(), grabbed.size());
    EXPECT_FALSE(pending.hasAlphaChannel());
    EXPECT_EQ(Comparable(pending), Comparable(grabbed));

    // A widget inside a window is painted afresh, as grab() does.
    EXPECT_EQ(Comparable(PaintedPicture(*counting)), Comparable(counting->grab().toImage()));
}
