#include "MainWindowFixture.h"
#include "Monkey.h"

#include "editors/ChannelCellEditors.h"
#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "editors/frmMemoryMap.h"
#include "files/DataFile.h"
#include "shell/MainStatusBar.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

// The monkey over the whole program: the main window, every child window and
// dialog it opens. A short run belongs to the suite; set ZQP3_MONKEY_EVENTS
// for a long one (then an event queued after a burst must arrive within a
// second), and ZQP3_MONKEY_SEED to repeat a run. The serial ports point at
// devices that do not exist, so the clone and test mode windows open and fail
// as without a cable. The Exit tool is greyed out for the run: the monkey
// works on one main window from start to end.

namespace {

Monkey::Config ConfigFromEnvironment()
{
    Monkey::Config config;
    const QByteArray events = qgetenv("ZQP3_MONKEY_EVENTS");
    const bool longRun = !events.isEmpty();
    if (longRun) {
        config.events = events.toInt();
        config.answerBoundMs = 1000;
        config.hangBoundMs = 30000;
    }
    const QByteArray seed = qgetenv("ZQP3_MONKEY_SEED");
    if (!seed.isEmpty())
        config.seed = seed.toULongLong();
    else if (longRun)
        config.seed = std::random_device{}();
    else
        config.seed = 20261215; // the suite's run is the same every time
    return config;
}

// Restores an environment variable when the test ends.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (wasSet_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    bool wasSet_;
    QByteArray saved_;
};

// An open cell editor must lie over the cell it edits, and that cell must be
// in view: empty when so, else what is wrong.
QString ChannelEditorPlace(ChannelForm &form)
{
    const ChannelCellEditors *editors = form.cellEditors();
    ChannelGrid *grid = form.grid();
    QWidget *panel = grid->parentWidget();
    for (QWidget *editor : panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (editor == grid || !editor->isVisible()
            || !(qobject_cast<QLineEdit *>(editor) || qobject_cast<QComboBox *>(editor)))
            continue;
        if (!editors->IsOpen())
            return QStringLiteral("%1 is visible with no cell being edited").arg(editor->objectName());
        const int row = editors->EditRow();
        const int col = editors->EditCol();
        const QRect cell = grid->CellRect(row, col);
        const QRect view = grid->viewport()->geometry();
        if (!cell.translated(grid->pos()).contains(editor->geometry().center()))
            return QStringLiteral("%1 at (%2,%3) is not over its cell (row %4, column %5) at (%6,%7)")
                .arg(editor->objectName())
                .arg(editor->x())
                .arg(editor->y())
                .arg(row)
                .arg(col)
                .arg(cell.x() + grid->x())
                .arg(cell.y() + grid->y());
        if (!view.contains(cell.center()))
            return QStringLiteral("%1 edits row %2, column %3, which is out of view")
                .arg(editor->objectName())
                .arg(row)
                .arg(col);
    }
    return {};
}

QString MemoryMapEditorPlace(frmMemoryMap &map)
{
    auto *editor = map.findChild<QLineEdit *>(QStringLiteral("txtMemory"));
    auto *grid = map.findChild<QTableView *>(QStringLiteral("msgMemory"));
    if (!editor || !grid || !editor->isVisible())
        return {};
    const std::optional<MemoryMapCell> cell = map.EditedCell();
    if (!cell)
        return QStringLiteral("txtMemory is visible with no byte being edited");
    QRect rect = grid->visualRect(grid->model()->index(cell->row - 1, cell->col - 1));
    if (!grid->viewport()->rect().contains(rect.center()))
        return QStringLiteral("txtMemory edits row %1, column %2, which is out of view").arg(cell->row).arg(cell->col);
    rect.moveTopLeft(grid->viewport()->mapTo(&map, rect.topLeft()));
    if (!rect.contains(editor->geometry().center()))
        return QStringLiteral("txtMemory is not over its byte (row %1, column %2)").arg(cell->row).arg(cell->col);
    return {};
}

class MonkeyTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        previousFolder_ = QDir::currentPath();
        // "Untitled.dat" (Yes to Open's save question) lands in the working folder.
        QDir::setCurrent(folder_.path());
        dataHome_ = std::make_unique<ScopedEnvironment>(
            "XDG_DATA_HOME", QFile::encodeName(folder_.filePath(QStringLiteral("data"))));
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QApplication::setQuitOnLastWindowClosed(true);
        dataHome_.reset();
        QDir::setCurrent(previousFolder_);
    }

    // Empty when the program is in order, else what is wrong.
    QString CheckProgram()
    {
        MDIForm1 &window = *window_;
        if (!window.isVisible())
            return QStringLiteral("the main window is closed");
        const std::optional<QByteArray> encoded = datafile::EncodeImage(state_.RadioImage);
        if (!encoded)
            return QStringLiteral("the image does not encode");
        const std::optional<MemoryImage> decoded = datafile::DecodeImage(*encoded);
        if (!decoded || !(*decoded == state_.RadioImage))
            return QStringLiteral("the image does not decode to itself");
        // The title shows the file and the band; it carries no mark of its
        // own for unsaved changes, so it must simply be the state's title.
        // While a child window is maximised, the main window's title names
        // it after the program's title ("... - [Channel Information]"), as
        // every MDI program does.
        QString title = state_.BuildTitle();
        for (QMdiSubWindow *sub : window.mdiArea()->subWindowList()) {
            if (sub->isVisible() && sub->isMaximized() && window.windowTitle() != title)
                title = QMdiSubWindow::tr("%1 - [%2]").arg(title, sub->windowTitle());
        }
        if (window.windowTitle() != title)
            return QStringLiteral("the title \"%1\" does not agree with the state (\"%2\"; modified: %3)")
                .arg(window.windowTitle(), title, state_.IsModified() ? QStringLiteral("yes") : QStringLiteral("no"));
        if (window.channelForm()) {
            if (const QString problem = ChannelEditorPlace(*window.channelForm()); !problem.isEmpty())
                return problem;
        }
        if (window.memoryMap()) {
            if (const QString problem = MemoryMapEditorPlace(*window.memoryMap()); !problem.isEmpty())
                return problem;
        }
        return {};
    }

    QTemporaryDir folder_;
    QString previousFolder_;
    std::unique_ptr<ScopedEnvironment> dataHome_;
};

} // namespace

TEST_F(MonkeyTest, RandomEventsLeaveTheProgramWorking)
{
    MDIForm1 &window = Start();
    Bar().SetEnabled(QStringLiteral("miFile"), QStringLiteral("miExit"), false);
    // Opening the log's folder starts a file manager; and Write to Several
    // Radios lists none of this computer's serial devices, so the monkey can
    // only write to paths it types.
    Bar().SetEnabled(QStringLiteral("miClone"), QStringLiteral("miOpenLogFolder"), false);
    window.SetSerialDeviceSource([] { return QList<SerialDeviceInfo>{}; });
    // The hidden Test Mode entry is shown as the user shows it.
    QTest::mouseClick(window.MSBar(), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, QPoint(5, 5));
    ASSERT_TRUE(Bar().IsVisible(QStringLiteral("miSetup"), QStringLiteral("miTestMode")));

    const Monkey::Config config = ConfigFromEnvironment();
    Monkey monkey(config, [this] { return CheckProgram(); });
    // No event reaches the memory map (its gesture belongs to a hidden
    // button), so the monkey opens it now and then as the program's
    // --memory-map option does.
    monkey.AddExtra(QStringLiteral("open the memory map"), 400, [&window] {
        if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget())
            window.ShowMemoryMap();
    });
    QElapsedTimer clock;
    clock.start();
    const QString failure = monkey.Run();
    std::fprintf(stderr, "monkey: %d events in %.1f s, slowest answer %lld ms; windows and dialogs visited:\n  %s\n",
                 monkey.EventsSent(), clock.elapsed() / 1000.0, static_cast<long long>(monkey.SlowestAnswerMs()),
                 qPrintable(monkey.WindowsVisited().join(QStringLiteral("\n  "))));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(monkey.EventsSent(), config.events);
    EXPECT_EQ(CheckProgram(), QString());
    EXPECT_TRUE(window.isVisible());
}

// The monkey itself: a failed check ends the run at once and the report names
// the seed, the event and the events before it; the same seed sends the same
// events again.
TEST(MonkeyReport, AFailedCheckEndsTheRunWithWhatRepeatsIt)
{
    QWidget window;
    window.setObjectName(QStringLiteral("monkeyTarget"));
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(10, 10, 120, 24);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto run = [&window] {
        Monkey::Config config;
        config.seed = 77;
        config.events = 500;
        config.burst = 10;
        int checks = 0;
        Monkey monkey(config, [&checks] {
            return ++checks == 3 ? QStringLiteral("the edit broke") : QString();
        });
        for (QWidget *other : QApplication::topLevelWidgets()) {
            if (other != &window)
                monkey.Spare(other);
        }
        const QString failure = monkey.Run();
        EXPECT_EQ(monkey.EventsSent(), 30);
        return failure;
    };
    const QString failure = run();
    EXPECT_TRUE(failure.contains(QStringLiteral("event 30 of 500, seed 77: the edit broke"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("\n  #30 "))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("ZQP3_MONKEY_SEED=77 ZQP3_MONKEY_EVENTS=500"))) << failure.toStdString();
    EXPECT_EQ(run(), failure);
}
