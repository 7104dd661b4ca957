// Every child window opens wholly inside the main window's workspace (its
// title bar with the close box, its buttons), for a main window of 1280 x
// 1024 and of 1920 x 1080 pixels at the scale factor this run has, and at
// scale 1 of 900 x 600 (as a 1280 x 800 screen sizes it, where a window
// fills the workspace to the pixel).
#include "shell/MainWindowFixture.h"
#include "support/EveryWindow.h"

#include "files/DataFile.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

TEST_F(MainWindowFixture, EveryChildWindowOpensInsideTheWorkspace)
{
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
        : 1.0;
    QList<QSize> sizes{QSize(1280, 1024), QSize(1920, 1080)};
    if (scale == 1.0)
        sizes << QSize(900, 600);
    for (const QSize pixels : sizes) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2 at %3").arg(pixels.width()).arg(pixels.height()).arg(scale).toStdString());
        // The main window takes its size before it shows, as on a screen of
        // that size; the channel editor fits itself to the workspace then.
        // With the sample channels, as the pictures in docs/ are taken.
        ProgramState state;
        const datafile::ReadResult sample = datafile::ReadDataFile(QStringLiteral(ZQP3_SAMPLE_DATA));
        ASSERT_EQ(sample.status, datafile::ReadResult::Status::Ok);
        state.RadioImage = sample.image;
        window_ = std::make_unique<MDIForm1>(state);
        window_->resize(qRound(pixels.width() / scale), qRound(pixels.height() / scale));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        QApplication::processEvents();
        WaitForPortChecks();
        QMdiArea *area = window_->mdiArea();
        EveryWindow windows(*window_);
        int children = 0;
        for (int language : {0, 1}) {
            windows.SetLanguage(language);
            for (const QString &name : EveryWindow::Names()) {
                if (!EveryWindow::IsChildWindow(name))
                    continue;
                windows.Visit(name, [&](QWidget *top) {
                    auto *sub = qobject_cast<QMdiSubWindow *>(top->parentWidget());
                    ASSERT_NE(sub, nullptr) << name.toStdString();
                    ++children;
                    const QRect workspace(QPoint(0, 0), area->viewport()->size());
                    EXPECT_TRUE(workspace.contains(sub->geometry()))
                        << name.toStdString() << (language ? " (zh)" : " (en)") << ": window at " << sub->x()
                        << "," << sub->y() << " " << sub->width() << "x" << sub->height() << ", workspace "
                        << workspace.width() << "x" << workspace.height();
                });
            }
        }
        EXPECT_EQ(children, 2 * 6);
        window_.reset();
        QApplication::processEvents();
    }
}

} // namespace
