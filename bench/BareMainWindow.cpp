// zqp3-bench-bare-window FILE.png: the yardstick of the program's start-up. A
// Qt main window with what the program's main window has around its work
// (a menu bar with five menus, a toolbar, an MDI area and a status bar),
// shown, and its picture saved to FILE.png at the first moment it has been
// laid out and painted, as "zqp3 --screenshot FILE.png" does; then it ends.
#include "shell/FirstPaint.h"
#include "shell/PaintedPicture.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QImage>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zqp3-bench-bare-window FILE.png\n");
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[1]);

    QMainWindow window;
    QToolBar *tools = window.addToolBar(QStringLiteral("Tools"));
    for (const char *title : {"&File", "&Edit", "&Program", "&Setup", "&Help"}) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 1; i <= 4; ++i)
            menu->addAction(QStringLiteral("Item %1").arg(i));
        tools->addAction(menu->actions().constFirst());
    }
    window.setCentralWidget(new QMdiArea(&window));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    // The program's size: three quarters of the screen's height, half as wide again.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const int height = area.height() * 3 / 4;
        window.resize(std::min(height * 3 / 2, area.width()), height);
    }
    window.show();

    int status = 1;
    WhenFirstPainted([&window] { return &window; },
                     [&] {
                         status = PaintedPicture(window).save(target) ? 0 : 1;
                         if (status != 0)
                             std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
                         QCoreApplication::quit();
                     });
    app.exec();
    return status;
}
