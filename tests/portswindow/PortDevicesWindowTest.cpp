/*
 * Drives the Port Devices dialog and a read from the radio through the main window, with mouse and
 * keys, against simulated serial devices. A port's device comes from its environment variable if
 * there is one, otherwise from its stored setting, and the tests follow that choice through the
 * dialog, the port menu and the clone dialog. Variables and settings are prepared before Start,
 * and the code that will operate a modal dialog is registered before the click that opens it.
 */
#include "shell/MainWindowFixture.h"

#include "clonewindow/frmClone.h"
#include "editors/ChannelForm.h"
#include "link/SerialPortNames.h"
#include "portswindow/frmPorts.h"
#include "shell/MainStatusBar.h"
#include "support/RadioSim.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Adds to the main window fixture the steps these tests share: running code inside the port
// dialog, typing a device, and reading from the radio while collecting the message shown. The
// helpers wait up to 15 seconds for modal windows to go away, so whatever runs inside a dialog
// also has to close it.
class PortDevicesWindow : public MainWindowFixture {
protected:
    // Opens Setup > Port Devices… with the mouse and hands the dialog to `use`.
    void WithPortDevices(const std::function<void(frmPorts &)> &use)
    {
        // An ASSERT in the lambda leaves just the lambda, not the test. The flag shows afterwards
        // whether the right dialog was ever reached.
        bool seen = false;
        WhenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<frmPorts *>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            seen = true;
            use(*dialog);
        });
        Click("miSetup", "miPortDevices");
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 15000));
        EXPECT_TRUE(seen);
    }

    static void TypeDevice(QComboBox *box, const QString &path)
    {
        // The old path is selected and deleted first, since typed keys would otherwise be added to
        // it.
        QLineEdit *edit = box->lineEdit();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, path);
    }

    // Read from Radio on the selected port; answers the clone dialog's
    // message and returns what it said (text, then informative text). With
    // closeAfter the dialog is then closed with its close box (a Begin that
    // could not open the port leaves it up).
    QStringList ReadFromRadio(QMessageBox::StandardButton answer, bool closeAfter = false)
    {
        QStringList said;
        WhenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<frmClone *>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            // The handler for the message box is registered from inside the clone dialog's own
            // handler, and before Begin is pressed, because the box appears as a result of that
            // click.
            WhenModal(
                [&](QWidget *box) {
                    auto *message = qobject_cast<QMessageBox *>(box);
                    ASSERT_NE(message, nullptr);
                    said << message->text() << message->informativeText();
                    // A box without the wanted button is answered with the Return key, so it
                    // doesn't stay open and hold up the test.
                    if (message->button(answer))
                        QTest::mouseClick(message->button(answer), Qt::LeftButton);
                    else
                        QTest::keyClick(message, Qt::Key_Return);
                    // The reject is queued so that it runs after this handler has returned, not in
                    // the middle of answering the message. With the dialog as context object, it
                    // is dropped if the dialog has been destroyed by then.
                    if (closeAfter)
                        QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
                },
                dialog, 15000);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("CmdBegin")), Qt::LeftButton);
        });
        Click("tlbAction", "miRead");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, 15000));
        // The list is empty if no message appeared. Callers read it with value(), which then gives
        // an empty text and a failed comparison instead of an access out of range.
        return said;
    }
};

// Choosing the simulated radio's device for COM2 enables COM2 at once, and a
// read through it brings the radio's channels.
TEST_F(PortDevicesWindow, ChoosingTheSimulatedRadiosDeviceForCom2EnablesItAndAReadWorks)
{
    MemoryImage radioMemory;
    {
        // The radio's memory is produced by the program's own channel form on a separate state.
        // The inner scope ends both before the main window exists, and just the copied image
        // remains.
        ProgramState scratch;
        ChannelForm form(scratch);
        form.RefreshChannel();
        form.SetTextMatrix(1, 1, QStringLiteral("438.5"));
        form.SaveCHData();
        radioMemory = scratch.RadioImage;
    }
    RadioSim radio;
    radio.setMemory(radioMemory.toByteArray());
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();
    qunsetenv("ZQP3_COM2"); // COM2 follows its setting; the fixture restores the variable

    MDIForm1 &window = Start();
    // COM2 has to start out disabled, or finding it enabled after OK would prove nothing.
    ASSERT_FALSE(Bar().IsEnabled(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort2")));

    WithPortDevices([&](frmPorts &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Port Devices"));
        // COM1 is set through its environment variable: shown, read-only, and said to win.
        EXPECT_FALSE(dialog.CboDevice(1)->isEnabled());
        EXPECT_FALSE(dialog.lblNote(1)->isHidden());
        EXPECT_TRUE(dialog.lblNote(1)->text().startsWith(
            QStringLiteral("Set by the environment variable ZQP3_COM1=")));
        EXPECT_TRUE(dialog.CboDevice(2)->isEnabled());
        EXPECT_TRUE(dialog.lblNote(2)->isHidden());
        EXPECT_EQ(dialog.CboDevice(2)->currentText(), QStringLiteral("/dev/ttyUSB1"));
        TypeDevice(dialog.CboDevice(2), radio.devicePath());
        // The state label already answers for the typed path, before OK is pressed.
        EXPECT_EQ(dialog.lblState(2)->text(), QStringLiteral("can open"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("CmdOk")), Qt::LeftButton);
    });
    EXPECT_EQ(Setting(QStringLiteral("Ports/COM2")), radio.devicePath());
    // The menu entries follow the result of the port checks, so these have to finish before the
    // entries are read.
    WaitForPortChecks();
    EXPECT_TRUE(Bar().IsEnabled(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort2")));
    EXPECT_FALSE(Bar().IsEnabled(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort3")));

    // The read uses the port selected in the menu; enabling COM2 doesn't select it.
    Click("miCommunicationPort", "miPort2");
    EXPECT_EQ(window.MSBar()->PortPanel()->toolTip(), radio.devicePath());
    const QStringList said = ReadFromRadio(QMessageBox::Ok);
    EXPECT_EQ(said.value(0), state_.LoadText(1332)) << radio.log().toStdString();
    // The form was given 438.5; the value comes back from the radio's bytes in the grid's form
    // with five decimals.
    EXPECT_EQ(window.channelForm()->ReceiveText(1), QStringLiteral("438.50000"));
}

// In Chinese; the environment wins; Cancel stores nothing.
TEST_F(PortDevicesWindow, TheEnvironmentVariableWinsAndCancelStoresNothing)
{
    WriteSetting(QStringLiteral("Language"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("Ports/COM4"), QStringLiteral("/dev/ttyACM0"));
    TestSerialDevice com3;
    qputenv("ZQP3_COM3", com3.devicePath().toLocal8Bit());
    // COM3 has a variable and COM4 just a stored setting, so the dialog shows one of each kind.
    qunsetenv("ZQP3_COM4");
    Start();
    EXPECT_TRUE(Bar().IsEnabled(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort3")));
    WithPortDevices([&](frmPorts &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("端口设备"));
        EXPECT_FALSE(dialog.CboDevice(3)->isEnabled());
        EXPECT_EQ(dialog.CboDevice(3)->currentText(), com3.devicePath());
        EXPECT_EQ(
            dialog.lblNote(3)->text(),
            QStringLiteral("已由环境变量 ZQP3_COM3=%1 设定，它优先于此处的选择。").arg(com3.devicePath()));
        EXPECT_EQ(dialog.lblState(3)->text(), QStringLiteral("可以打开"));
        EXPECT_EQ(dialog.CboDevice(4)->currentText(), QStringLiteral("/dev/ttyACM0"));
        TypeDevice(dialog.CboDevice(4), QStringLiteral("/dev/ttyZQP3-not-here"));
        EXPECT_EQ(dialog.lblState(4)->text(), QStringLiteral("无法打开：设备不存在"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("CmdCancel")), Qt::LeftButton);
    });
    // The path typed above is discarded: the setting still has the value written before Start. The
    // device COM3 gets from its variable isn't copied into the settings either.
    EXPECT_EQ(Setting(QStringLiteral("Ports/COM4")), QStringLiteral("/dev/ttyACM0"));
    EXPECT_TRUE(Setting(QStringLiteral("Ports/COM3")).isEmpty());
}

// The clone dialog's messages keep their text and add the likely cause and
// what to do: a port that cannot be opened, and a silent radio.
TEST_F(PortDevicesWindow, TheCloneDialogsMessagesNameTheCause)
{
    RadioSim radio({QStringLiteral("--silent")});
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();
    // The old environment has to be destroyed first. Without the reset, make_unique would set up
    // the new one before the assignment destroyed the old, whose cleanup would then run last.
    ports_.reset();
    // The position in the list is the port: the empty first text belongs to COM1, the radio's
    // device to COM2.
    ports_ = std::make_unique<PortEnvironment>(QStringList{QString(), radio.devicePath()});
    Start();

    // COM1 stands for a device that does not exist.
    const QStringList missing = ReadFromRadio(QMessageBox::Ok, true);
    const QString device1 = SerialPortDevice(1);
    // The reason after the colon isn't compared, nor is the advice after "What to do"; just the
    // fixed parts around them are.
    EXPECT_TRUE(missing.value(0).startsWith(QStringLiteral("cannot open %1: ").arg(device1)))
        << missing.value(0).toStdString();
    EXPECT_TRUE(missing.value(0).contains(
        QStringLiteral("\n\nLikely cause: There is no device %1.\nWhat to do: ").arg(device1)))
        << missing.value(0).toStdString();

    Click("miCommunicationPort", "miPort2");
    // The simulator runs and its port opens, but the handshake gets no reply. Unlike the port that
    // can't be opened, this needs no closeAfter: the clone dialog must be gone after Cancel, or
    // the wait in the helper fails.
    const QStringList silent = ReadFromRadio(QMessageBox::Cancel);
    EXPECT_EQ(silent.value(0), state_.LoadText(1331));
    EXPECT_EQ(silent.value(1),
              QStringLiteral("no answer to the handshake (step 0) within 800 ms\n\n"
                             "Likely cause: Nothing came back on %1: the radio is silent.\n"
                             "What to do: Check that the cable is pushed fully into the radio's jack, "
                             "that the radio is switched on and in its programming position, then try "
                             "again.")
                  .arg(radio.devicePath()));
}

} // namespace
