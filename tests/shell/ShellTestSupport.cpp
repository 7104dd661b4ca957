/*
 * Drives the program's windows for the tests and supplies test serial lines and port variables. A
 * modal dialog usually blocks the code that opens it, so WhenModal has to be called first; its
 * timer then fires inside the dialog's own event loop. AnswerBox and AnswerFileDialog build on it
 * and record what they saw before they answer. The timers are kept in one shared list, which
 * CancelModalWatchers empties.
 */
#include "ShellTestSupport.h"

#include "shell/CommandBar.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// QPointer turns null when its timer is deleted, so finished watchers leave null entries and no
// dangling ones.
QList<QPointer<QTimer>> &watchers()
{
    static QList<QPointer<QTimer>> list;
    return list;
}
} // namespace

void CancelModalWatchers()
{
    for (const QPointer<QTimer> &timer : watchers()) {
        if (timer)
            timer->deleteLater();
    }
    watchers().clear();
}

void WhenModal(std::function<void(QWidget *)> answer, QWidget *ignore, int timeoutMs)
{
    auto *timer = new QTimer;
    watchers().append(timer);
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, ignore, deadline] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != ignore && modal->isVisible()) {
            // Stopped before answer runs, since answer may turn the event loop and another timeout
            // would answer again. deleteLater is used because this lambda belongs to the timer's
            // connection.
            timer->stop();
            timer->deleteLater();
            answer(modal);
            return;
        }
        if (deadline->hasExpired()) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window appeared";
            if (modal && modal != ignore)
                modal->close();
        }
    });
    timer->start();
}

void ClickTool(CommandBar &bar, const QString &band, const QString &tool)
{
    QAction *action = bar.Tool(band, tool);
    ASSERT_NE(action, nullptr) << band.toStdString() << "/" << tool.toStdString();
    if (band == QLatin1String("tlbAction")) {
        QWidget *button = bar.ToolBar()->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    QMenu *menu = bar.Band(band);
    ASSERT_NE(menu, nullptr) << band.toStdString();
    // The menu is shown and the event loop turned before actionGeometry is asked, so that the
    // entries have been laid out.
    menu->popup(QPoint(10, 10));
    QTest::qWait(1);
    const QRect where = menu->actionGeometry(action);
    ASSERT_TRUE(where.isValid() && action->isVisible()) << tool.toStdString() << " is not shown";
    QTest::mouseMove(menu, where.center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, where.center());
    // A click on a disabled entry leaves the menu open.
    menu->hide();
}

TestSerialDevice::TestSerialDevice()
{
    // The error text is not passed on; tests ask isOpen() before they use the device.
    std::string error;
    line_.open(error, PseudoTerminal::DeviceSide::Kept);
}

QByteArray TestSerialDevice::readWritten(int waitMs)
{
    return QByteArray::fromStdString(line_.readWritten(waitMs));
}

PortEnvironment::PortEnvironment(const QStringList &devices)
{
    for (int port = 1; port <= 4; ++port) {
        const QByteArray name = "ZQP3_COM" + QByteArray::number(port);
        // qgetenv returns an empty value for an unset variable as well as an empty one, so the
        // difference is kept for the destructor.
        wasSet_.append(qEnvironmentVariableIsSet(name.constData()));
        saved_.append(qgetenv(name.constData()));
        // With one device given, port 1 gets it and ports 2 to 4 get paths such as
        // /nonexistent/zqp3-test-port-2. An empty variable would not do, because the stored or
        // default name would then apply.
        const QString device = port <= devices.size() ? devices.at(port - 1) : QString();
        qputenv(name.constData(),
                device.isEmpty() ? QByteArray("/nonexistent/zqp3-test-port-") + QByteArray::number(port)
                                 : device.toLocal8Bit());
    }
}

PortEnvironment::~PortEnvironment()
{
    for (int port = 1; port <= 4; ++port) {
        const QByteArray name = "ZQP3_COM" + QByteArray::number(port);
        if (wasSet_.at(port - 1))
            qputenv(name.constData(), saved_.at(port - 1));
        else
            qunsetenv(name.constData());
    }
}

// seen is held by reference and filled in later, from the event loop, so it must outlive the
// answer.
void AnswerBox(BoxSeen &seen, QMessageBox::StandardButton button, QWidget *ignore)
{
    WhenModal(
        [&seen, button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr) << modal->metaObject()->className();
            ++seen.count;
            seen.caption = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.buttons = box->standardButtons();
            seen.defaultButton = box->standardButton(box->defaultButton());
            if (button == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Return);
            else
                QTest::mouseClick(box->button(button), Qt::LeftButton);
        },
        ignore);
}

void AnswerFileDialog(DialogSeen &seen, const QString &path,
                      const std::function<void(QWidget *)> &afterAccept)
{
    WhenModal([&seen, path, afterAccept](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        ++seen.count;
        seen.title = dialog->windowTitle();
        seen.filters = dialog->nameFilters();
        seen.fileMode = dialog->fileMode();
        seen.acceptMode = dialog->acceptMode();
        seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        // This is the object name inside Qt's own dialog widget; a native dialog would not offer
        // it.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        seen.presetName = edit->text();
        if (path.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        // The dialog is passed on so that a watcher set here can ignore it: it stays the active
        // modal window until the question opens.
        if (afterAccept)
            afterAccept(dialog);
        // Go to the file's folder, then type its name over the preset one.
        dialog->setDirectory(QFileInfo(path).absolutePath());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QFileInfo(path).fileName());
        // The completion list would take the Enter; Esc would clear the name.
        if (edit->completer() && edit->completer()->popup()->isVisible())
            edit->completer()->popup()->hide();
        QTest::keyClick(edit, Qt::Key_Return);
    });
}
