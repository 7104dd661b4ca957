// What a write's look at what it would change uses: frmRadioRead and
// frmDifferences, driven with real keys and clicks, and the simulated radio.
#include "../shell/ShellTestSupport.h"

#include "comparewindow/DifferenceList.h"
#include "comparewindow/DifferencePanel.h"
#include "comparewindow/frmDifferences.h"
#include "comparewindow/frmRadioRead.h"
#include "imagecompare/CompareRanges.h"
#include "imagecompare/WriteChanges.h"
#include "model/ImageGridTexts.h"
#include "support/RadioSim.h"
#include "support/SampleChannels.h"
#include "support/TestSettings.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RadioRead : public ::testing::Test {
protected:
    // A watcher whose window never appeared must not stay behind and act on a window of the next
    // test.
    void TearDown() override { CancelModalWatchers(); }
    TestSettings settings_;
};

TEST_F(RadioRead, BringsBackWhatAReadDoesAndChangesNothingInTheRadio)
{
    ProgramState radioState;
    radioState.BuildDefaultImage();
    // A programmed channel makes the radio's memory differ from the default image, so the
    // comparison below can tell bytes that were read from bytes that were not.
    EncodeChannel(radioState, 9, ProgrammedChannel());
    radioState.RadioImage[0xEE2] = 0x42; // not read
    const QByteArray memory = radioState.RadioImage.toByteArray();
    RadioSim radio({"--band-low", "4000", "--band-high", "4800"});
    radio.setMemory(memory);
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();

    QString reading;
    // Set up before the read, because ReadRadioForComparison returns only when its modal window is
    // finished. The label's text has to be copied while that window exists.
    WhenModal([&](QWidget *modal) { reading = modal->findChild<QLabel *>("lblReading")->text(); });
    const std::optional<RadioReadResult> read =
        ReadRadioForComparison(nullptr, QStringLiteral("COM2"), radio.devicePath(), 0);
    ASSERT_TRUE(read.has_value()) << radio.log().toStdString();
    EXPECT_EQ(reading, QStringLiteral("Reading the radio on COM2 (%1)…").arg(radio.devicePath()));
    EXPECT_EQ(read->band.low, 4000);
    EXPECT_EQ(read->band.high, 4800);
    // Inside the clone read ranges the result must hold the radio's bytes, elsewhere those of a
    // default image. The 0x42 set above must therefore not turn up in the result.
    const ImageOffsets readBack = OffsetsIn(CloneReadRanges());
    ProgramState fresh;
    fresh.BuildDefaultImage();
    for (int offset = 0; offset < MemoryImage::Size; ++offset) {
        const uint8_t expected =
            readBack[static_cast<size_t>(offset)] ? radioState.RadioImage[offset] : fresh.RadioImage[offset];
        ASSERT_EQ(read->image[offset], expected) << offset;
    }
    // The radio's memory is compared after the session has ended, so that a write late in the
    // session would show too.
    ASSERT_TRUE(radio.waitForSessionsEnded(1)) << radio.log().toStdString();
    EXPECT_EQ(radio.memory(), memory);
}

TEST_F(RadioRead, APortThatCannotBeOpenedIsSaidAndGivesNothing)
{
    // The answer is prepared first, since the call blocks on its message box. The box must name
    // the device path, not just the COM name.
    BoxSeen seen;
    AnswerBox(seen, QMessageBox::NoButton);
    const std::optional<RadioReadResult> read = ReadRadioForComparison(
        nullptr, QStringLiteral("COM1"), QStringLiteral("/dev/zqp3-no-such-device"), 0);
    EXPECT_FALSE(read.has_value());
    EXPECT_EQ(seen.count, 1);
    EXPECT_TRUE(seen.text.contains("/dev/zqp3-no-such-device")) << seen.text.toStdString();
}

// The radio stops answering part way; Retry starts over and the read then
// completes.
TEST_F(RadioRead, RetryAfterAFailureReadsToTheEnd)
{
    // The fault happens once, so the second attempt can run to the end.
    RadioSim radio({"--fault", "silence@20,once"});
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();
    BoxSeen seen;
    // Two stages: the progress window is the first modal window to appear, and only then is the
    // answer for the message box set up, with the progress window passed along.
    WhenModal([&](QWidget *progress) { AnswerBox(seen, QMessageBox::Retry, progress); });
    // Language 1 is passed here, and the box text is compared with the string table's entry for
    // the same language.
    const std::optional<RadioReadResult> read =
        ReadRadioForComparison(nullptr, QStringLiteral("COM1"), radio.devicePath(), 1);
    EXPECT_TRUE(read.has_value()) << radio.log().toStdString();
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.text, LoadText(1, TextId::CheckConnection));
}

// What a write would change, in the dialog a write can show before writing.
TEST_F(RadioRead, TheDifferencesDialogShowsAComparisonAndCloses)
{
    ProgramState radio;
    radio.BuildDefaultImage();
    EncodeChannel(radio, 1, ProgrammedChannel());
    ProgramState program;
    // Both images start out equal and only channel 1 is encoded anew, so the 12 differences listed
    // under Channels all belong to that channel.
    program.RadioImage = radio.RadioImage;
    EncodeChannel(program, 1, SimplexChannel());
    const ImageGridTexts grid(program);
    frmDifferences dialog(WriteChangesComparison(radio.RadioImage, QStringLiteral("COM1"), program.RadioImage,
                                                 grid, RadioBand{}),
                          0);
    dialog.setWindowTitle(QStringLiteral("Changes"));
    bool shown = false;
    // Runs inside exec() below. The click on CmdClose is what lets exec() return, and shown proves
    // that the checks in here were reached.
    WhenModal([&](QWidget *modal) {
        shown = modal == &dialog;
        const DifferenceList &list = *dialog.panel()->list();
        EXPECT_EQ(list.headerItem()->text(1), QStringLiteral("Radio"));
        EXPECT_EQ(list.headerItem()->text(2), QStringLiteral("To be written"));
        EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("Channels (12)"));
        EXPECT_EQ(list.topLevelItem(0)->child(0)->text(0), QStringLiteral("Channel 1: Rx Freq"));
        EXPECT_EQ(list.topLevelItem(0)->child(0)->text(2), QStringLiteral("446.00625"));
        QTest::mouseClick(dialog.findChild<QPushButton *>("CmdClose"), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(shown);
}

} // namespace
