#pragma once

#include "PseudoTerminal.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class CommandBar;
class QWidget;

// Helpers shared by the main window tests.

// Runs `answer` on the next modal window that shows (other than `ignore`),
// polling the event loop every few milliseconds. If none shows within
// timeoutMs the test fails, and the modal the test was waiting for (if any)
// is rejected so nothing hangs.
void WhenModal(std::function<void(QWidget *)> answer, QWidget *ignore = nullptr, int timeoutMs = 5000);

// What a message box showed, for the checks after it was answered.
struct BoxSeen {
    int count = 0;
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next message box (other than `ignore`) with a click on
// `button`, or with Enter (its default button) when `button` is NoButton,
// recording what it showed in `seen`.
void AnswerBox(BoxSeen &seen, QMessageBox::StandardButton button, QWidget *ignore = nullptr);

// What a file dialog showed, for the checks after it was answered.
struct DialogSeen {
    int count = 0;
    QString title, presetName;
    QStringList filters;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    bool confirmsOverwrite = false;
};

// Answers the next file dialog: types `path` into its name field and presses
// Enter, or presses Esc when `path` is empty. `afterAccept` runs just before
// the Enter (to arm the answer to a question the dialog then asks).
void AnswerFileDialog(DialogSeen &seen, const QString &path,
                      const std::function<void(QWidget *)> &afterAccept = {});

// Stops every WhenModal still waiting (a test that expects no modal window
// leaves one behind); the fixtures call it when a test ends.
void CancelModalWatchers();

// Clicks a tool with the mouse, as a user would: a toolbar button, or the
// entry in its drop-down menu (the menu is popped up first).
void ClickTool(CommandBar &bar, const QString &band, const QString &tool);

// A serial device for a test, open from construction; its device path can be
// handed to the program through ZQP3_COM<n>.
class TestSerialDevice {
public:
    TestSerialDevice();

    bool isOpen() const { return line_.isOpen(); }
    QString devicePath() const { return QString::fromStdString(line_.devicePath()); }
    // Everything written to the device so far (reads the master side).
    QByteArray readWritten(int waitMs = 200);

private:
    PseudoTerminal line_;
};

// Sets ZQP3_COM1 ... ZQP3_COM4 for the life of the object (a path per port;
// an empty entry means a path that does not exist) and restores them after.
class PortEnvironment {
public:
    explicit PortEnvironment(const QStringList &devices = {});
    ~PortEnvironment();

private:
    QList<QByteArray> saved_;
    QList<bool> wasSet_;
};
