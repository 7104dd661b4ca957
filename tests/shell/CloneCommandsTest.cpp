#include "MainWindowFixture.h"

#include "editors/ChannelForm.h"
#include "clonewindow/frmClone.h"
#include "support/RadioSim.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Read from Radio through the main window: the clone dialog opens on the
// selected port, and the end of the read reloads the grid, takes the
// baseline and rebuilds the title.
TEST_F(MainWindowFixture, ReadFromRadioOnTheSelectedPortRefreshesGridBaselineAndTitle)
{
    MemoryImage radioMemory;
    {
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
    ports_.reset();
    ports_ = std::make_unique<PortEnvironment>(QStringList{QString(), radio.devicePath()});

    MDIForm1 &window = Start();
    ASSERT_TRUE(Bar().IsEnabled(QStringLiteral("miCommunicationPort"), QStringLiteral("miPort2")));
    Click("miCommunicationPort", "miPort2");
    state_.CurrentFileName = QStringLiteral("before-read.dat"); // not yet in the title
    state_.RadioImage.at(18, 12) = 0x11;                        // modified, outside what a read brings
    ASSERT_TRUE(state_.IsModified());

    QStringList boxes;
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<frmClone *>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        EXPECT_EQ(state_.CloneDirection, 0);
        WhenModal(
            [&](QWidget *box) {
                boxes << static_cast<QMessageBox *>(box)->text();
                QTest::keyClick(box, Qt::Key_Return);
            },
            dialog, 15000);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("CmdBegin")), Qt::LeftButton);
    });
    Click("tlbAction", "miRead");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, 15000));

    EXPECT_EQ(boxes, QStringList{state_.LoadText(1332)}) << radio.log().toStdString();
    EXPECT_EQ(window.channelForm()->ReceiveText(1), QStringLiteral("438.50000"));
    EXPECT_FALSE(state_.IsModified());
    EXPECT_EQ(state_.RadioImage.at(18, 12), 0x11);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ZQ-P3[100 - 550 MHz]{ FileName: before-read.dat]"));
}

} // namespace
