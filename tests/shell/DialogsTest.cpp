/*
 * Drives the model dialog and the About box through the main window's own commands and checks both
 * what they show and what they leave behind. A handler is registered with WhenModal before the
 * command that opens the dialog, and it does its work while the dialog is up; results are carried
 * out in captured locals and checked once the command has returned. The model tests share state_,
 * where the chosen model ends up as ModelCode and as bytes in RadioImage. Start() has to run first
 * in each test, except for settings written beforehand for it to read.
 */
#include "MainWindowFixture.h"

#include "editors/ChannelForm.h"
#include "texts/StringTable.h"
#include "shell/frmAbout.h"
#include "shell/frmModel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// Returns the item texts in list order, so one comparison covers the count, the wording and the
// order.
QStringList Entries(const QComboBox *combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.append(combo->itemText(i));
    return entries;
}

// In the order the band box lists them. Switching to VHF selects the first, and confirming that
// choice gives model code 1.
const QStringList kVhfBands = {QStringLiteral("136 - 150(MHz)"), QStringLiteral("136 - 174(MHz)"),
                               QStringLiteral("150 - 174(MHz)"), QStringLiteral("216 - 223(MHz)")};

class ModelDialogTest : public MainWindowFixture {
protected:
    // Opens the dialog through its tool and runs `use` on it while it is shown.
    void WithDialog(const std::function<void(frmModel &)> &use)
    {
        // An ASSERT inside the handler leaves only the handler, not the test. The flag stays false
        // if no modal window appeared or it was of another type, and the check at the end then
        // fails the test.
        bool ran = false;
        WhenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<frmModel *>(modal);
            ASSERT_NE(dialog, nullptr);
            ran = true;
            use(*dialog);
            // A body that leaves the dialog open, as after a declined question, still has to end
            // the modal state, so the second button closes it here. If the body already closed it,
            // nothing is clicked.
            if (dialog->isVisible())
                QTest::mouseClick(dialog->Command1[1], Qt::LeftButton);
        });
        Click("miProgram", "miModel");
        EXPECT_TRUE(ran);
    }

    // Needs Start() first, since it uses window_. The form is refreshed by hand because the byte
    // is written straight into the image. Tests use this to make a cleared image distinguishable
    // from an untouched one.
    void PutAChannelIntoTheImage()
    {
        state_.RadioImage.at(0, 0) = 0x12; // channel 1 no longer empty
        window_->channelForm()->RefreshChannel();
        ASSERT_FALSE(window_->channelForm()->ReceiveText(1).isEmpty());
    }
};

TEST_F(ModelDialogTest, OpensOnTheStoredModelAndOkWithoutChangeAsksNothing)
{
    Start();
    PutAChannelIntoTheImage();
    // Copied after the channel is put in, so the later comparison covers that byte as well.
    const MemoryImage before = state_.RadioImage;
    BoxSeen seen;
    WithDialog([&](frmModel &dialog) {
        EXPECT_EQ(dialog.windowTitle(), LoadText(0, 1368));
        EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Model :"));
        EXPECT_EQ(dialog.Label2->text(), QStringLiteral("Frequency :"));
        EXPECT_EQ(dialog.Command1[0]->text(), LoadText(0, 1156));
        EXPECT_EQ(dialog.Command1[1]->text(), LoadText(0, 1157));
        EXPECT_EQ(Entries(dialog.CboModel[0]),
                  (QStringList{QStringLiteral("ZQ-P3(VHF)"), QStringLiteral("ZQ-P3(UHF)")}));
        EXPECT_EQ(dialog.CboModel[0]->currentText(), QStringLiteral("ZQ-P3(UHF)"));
        EXPECT_EQ(dialog.CboModel[1]->count(), 9);
        EXPECT_EQ(dialog.CboModel[1]->currentText(), QStringLiteral("400 - 470(MHz)"));
        // No question is expected here. The answer is armed all the same, so that an unexpected
        // box would be counted in seen.
        AnswerBox(seen, QMessageBox::Ok, &dialog);
        QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    // Lets pending events run before the count is checked, so a late box would not be missed.
    QApplication::processEvents();
    EXPECT_EQ(seen.count, 0);
    EXPECT_EQ(state_.ModelCode, 4);
    EXPECT_TRUE(state_.RadioImage == before);
}

TEST_F(ModelDialogTest, ChoosingVhfRefillsBandsAndOkClearsTheImageWithTheNewModelBytes)
{
    MDIForm1 &window = Start();
    PutAChannelIntoTheImage();
    state_.CurrentFileName = QStringLiteral("/data/kept.dat");
    state_.BandLow = 120; // the confirmed change resets the band limits
    // Taken before the dialog runs, to show that confirming a model replaces RadioImage but leaves
    // BaselineImage alone.
    const MemoryImage baseline = state_.BaselineImage;
    Click("miProgram", "miCH-Information"); // hidden: the change shows it again
    BoxSeen seen;
    WithDialog([&](frmModel &dialog) {
        dialog.CboModel[0]->setFocus();
        // The list holds VHF at index 0 and UHF at index 1, so one step up from the stored UHF
        // model selects VHF and refills the band box.
        QTest::keyClick(dialog.CboModel[0], Qt::Key_Up);
        EXPECT_EQ(dialog.CboModel[0]->currentText(), QStringLiteral("ZQ-P3(VHF)"));
        EXPECT_EQ(Entries(dialog.CboModel[1]), kVhfBands);
        EXPECT_EQ(dialog.CboModel[1]->currentText(), QStringLiteral("136 - 150(MHz)"));
        // Must be armed before the click, because the question opens during the click and has to
        // be answered for the click to return.
        AnswerBox(seen, QMessageBox::Ok, &dialog);
        QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.caption, QStringLiteral("ZQ-P3"));
    EXPECT_EQ(seen.text, LoadText(0, 10000));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Cancel);

    EXPECT_EQ(state_.ModelCode, 1);
    // The low four bits hold the model code under a high half of F: code 1 gives 0xF1, and the
    // tests below get 0xF4 for 4 and 0xF5 for 5.
    EXPECT_EQ(state_.RadioImage.at(61, 2), 0xF1);
    EXPECT_EQ(state_.RadioImage.at(61, 6), 0xFE);
    // The channel byte was 0x12 before the dialog; 0xFF shows it was erased along with the rest of
    // the channel's text.
    EXPECT_EQ(state_.RadioImage.at(0, 0), 0xFF);
    EXPECT_TRUE(window.channelForm()->ReceiveText(1).isEmpty());
    EXPECT_TRUE(state_.BaselineImage == baseline);
    EXPECT_EQ(state_.CurrentFileName, QStringLiteral("/data/kept.dat"));
    // The lower limit in the title is 100, not the 120 set above, so the title was rebuilt after
    // the band limits were reset. The file name survives the change.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ZQ-P3[100 - 550 MHz]{ FileName: /data/kept.dat]"));
    EXPECT_TRUE(Checked("miProgram", "miCH-Information"));
    EXPECT_TRUE(window.channelSubWindow()->isVisible());
}

TEST_F(ModelDialogTest, UhfLastButOneBandIsCodeFive)
{
    Start();
    BoxSeen seen;
    WithDialog([&](frmModel &dialog) {
        dialog.CboModel[1]->setFocus();
        // Codes do not follow list positions: three steps down from the band of code 4 lead to
        // code 5, not 7.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(dialog.CboModel[1], Qt::Key_Down);
        EXPECT_EQ(dialog.CboModel[1]->currentText(), QStringLiteral("450 - 490(MHz)"));
        AnswerBox(seen, QMessageBox::Ok, &dialog);
        QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    });
    EXPECT_EQ(seen.count, 1);
    // Unlike the VHF choice, which gives 0xFE at (61, 6), this UHF band leaves 0xFF there.
    EXPECT_EQ(state_.ModelCode, 5);
    EXPECT_EQ(state_.RadioImage.at(61, 2), 0xF5);
    EXPECT_EQ(state_.RadioImage.at(61, 6), 0xFF);
}

TEST_F(ModelDialogTest, CancelInTheQuestionKeepsTheDialogAndAskingAgainWorks)
{
    Start();
    PutAChannelIntoTheImage();
    const MemoryImage before = state_.RadioImage;
    BoxSeen first;
    BoxSeen second;
    WithDialog([&](frmModel &dialog) {
        dialog.CboModel[0]->setFocus();
        QTest::keyClick(dialog.CboModel[0], Qt::Key_Up);
        AnswerBox(first, QMessageBox::Cancel, &dialog);
        QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        // Declining keeps the selection in the boxes but applies nothing: the stored code is still
        // 4 while the dialog shows VHF.
        EXPECT_EQ(state_.ModelCode, 4);
        EXPECT_EQ(dialog.CboModel[0]->currentText(), QStringLiteral("ZQ-P3(VHF)"));
        EXPECT_TRUE(state_.RadioImage == before);
        // Enter on the question means Cancel, its default button.
        WhenModal(
            [&](QWidget *modal) {
                ++second.count;
                QTest::keyClick(modal, Qt::Key_Return);
            },
            &dialog);
        // The second click must ask again, so a declined question may not be remembered as already
        // answered.
        QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(state_.ModelCode, 4);
    EXPECT_TRUE(state_.RadioImage == before);
}

TEST_F(ModelDialogTest, CodeFifteenFromTheStoreShowsCodeFourAndOkAsks)
{
    // Written before Start(), which reads the setting. The stored 255 arrives as model code 15,
    // for which the dialog has no entry of its own and shows the one for code 4.
    WriteSetting(QStringLiteral("Model"), QStringLiteral("255"));
    Start();
    ASSERT_EQ(state_.ModelCode, 15);
    BoxSeen seen;
    WithDialog([&](frmModel &dialog) {
        EXPECT_EQ(dialog.CboModel[0]->currentText(), QStringLiteral("ZQ-P3(UHF)"));
        EXPECT_EQ(dialog.CboModel[1]->currentText(), QStringLiteral("400 - 470(MHz)"));
        // Nothing is changed in the dialog, yet OK asks: what counts is the shown code 4 against
        // the stored 15, not whether the user touched a box.
        AnswerBox(seen, QMessageBox::Ok, &dialog);
        QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    });
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(state_.ModelCode, 4);
    EXPECT_EQ(state_.RadioImage.at(61, 2), 0xF4);
}

TEST_F(ModelDialogTest, CaptionsAndQuestionFollowTheLanguage)
{
    WriteSetting(QStringLiteral("Language"), QStringLiteral("1"));
    Start();
    BoxSeen seen;
    WithDialog([&](frmModel &dialog) {
        EXPECT_EQ(dialog.windowTitle(), LoadText(1, 1368));
        EXPECT_EQ(dialog.Label1->text(), LoadText(1, 1369) + QStringLiteral(" :"));
        EXPECT_EQ(dialog.Label2->text(), LoadText(1, 1370) + QStringLiteral(" :"));
        EXPECT_EQ(dialog.Command1[0]->text(), LoadText(1, 1156));
        EXPECT_EQ(dialog.Command1[1]->text(), LoadText(1, 1157));
        // Guards the checks above, which would also pass if both languages gave the same text.
        EXPECT_NE(dialog.windowTitle(), LoadText(0, 1368));
        dialog.CboModel[0]->setFocus();
        QTest::keyClick(dialog.CboModel[0], Qt::Key_Up);
        AnswerBox(seen, QMessageBox::Cancel, &dialog);
        QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    });
    ASSERT_EQ(seen.count, 1);
    // Compared with a literal rather than LoadText, so a wrong table entry is caught too.
    EXPECT_EQ(seen.text, QStringLiteral("数据将被清除，继续？"));
    EXPECT_EQ(seen.caption, QStringLiteral("ZQ-P3"));
    EXPECT_EQ(state_.ModelCode, 4);
}

TEST_F(ModelDialogTest, CancelButtonChangesNothing)
{
    Start();
    const MemoryImage before = state_.RadioImage;
    WithDialog([&](frmModel &dialog) {
        dialog.CboModel[0]->setFocus();
        QTest::keyClick(dialog.CboModel[0], Qt::Key_Up);
        // Discards the changed selection without a question. WithDialog then finds the dialog
        // hidden and does not click again.
        QTest::mouseClick(dialog.Command1[1], Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(state_.ModelCode, 4);
    EXPECT_TRUE(state_.RadioImage == before);
}

// Values copied out while the box is open, so that two openings can be compared afterwards. If the
// handler never filled it, modal stays false and the texts stay empty.
struct AboutSeen {
    QString caption, text, button;
    QSize size;
    bool modal = false;
};

// The About box's layout at 96 dots per inch (the offscreen screen's).
void ExpectAboutLayout(frmAbout &about)
{
    // The pixel sizes below hold only at this resolution, so the remaining checks are skipped at
    // any other.
    ASSERT_EQ(about.logicalDpiY(), 96);
    EXPECT_EQ(about.size(), QSize(326, 167));
    EXPECT_EQ(about.LblAbout->geometry(), QRect(48, 8, 251, 101));
    EXPECT_EQ(about.CmdClose->geometry(), QRect(240, 136, 73, 25));
    EXPECT_DOUBLE_EQ(about.LblAbout->font().pointSizeF(), 9.75);
    EXPECT_EQ(about.LblAbout->font().styleHint(), QFont::SansSerif);
    const QList<QFrame *> lines = about.findChildren<QFrame *>();
    // QLabel is itself a QFrame, so the search also returns the label; the shape picks out the
    // horizontal rule.
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [](QFrame *frame) { return frame->frameShape() == QFrame::HLine; });
    ASSERT_NE(line, lines.end());
    EXPECT_EQ((*line)->geometry(), QRect(0, 120, 326, 2));
    const QRect screen = about.screen()->geometry();
    // The centres may differ by up to 4 pixels in each direction.
    EXPECT_LE(std::abs(about.frameGeometry().center().x() - screen.center().x()), 4);
    EXPECT_LE(std::abs(about.frameGeometry().center().y() - screen.center().y()), 4);
}

TEST_F(MainWindowFixture, AboutBoxInBothLanguages)
{
    Start();
    // Opens the box from the given band, checks its layout and closes it. The two calls use
    // different bands, so both ways to the command are covered.
    auto openAbout = [&](const char *band) {
        AboutSeen seen;
        WhenModal([&](QWidget *modal) {
            auto *about = qobject_cast<frmAbout *>(modal);
            ASSERT_NE(about, nullptr);
            seen = {about->windowTitle(), about->LblAbout->text(), about->CmdClose->text(), about->size(),
                    about->isModal()};
            // Equal minimum and maximum sizes mean the box cannot be resized.
            EXPECT_EQ(about->minimumSize(), about->maximumSize());
            ExpectAboutLayout(*about);
            QTest::mouseClick(about->CmdClose, Qt::LeftButton);
            EXPECT_FALSE(about->isVisible());
        });
        Click(band, "miAbout");
        return seen;
    };

    const AboutSeen english = openAbout("tlbAction");
    EXPECT_TRUE(english.modal);
    EXPECT_EQ(english.caption, QStringLiteral("About ZQ-P3"));
    EXPECT_EQ(english.button, QStringLiteral("&OK"));
    const QStringList lines = english.text.split(QLatin1Char('\n'));
    // Stops the test before the indexing below could run past the end of the list.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("  ZQ-P3 software"));
    EXPECT_EQ(lines[1], QStringLiteral("   Version 1.06"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral("   Released 2010-9-18"));
    EXPECT_EQ(lines[4], QStringLiteral("   ") + LoadText(0, 1338) + QStringLiteral(" 2010"));
    EXPECT_EQ(lines[5], QStringLiteral("   ") + LoadText(0, 1339));
    // The two checks above take their expected text from LoadText itself and would accept whatever
    // it returns; this one looks at the text.
    EXPECT_FALSE(LoadText(0, 1338).startsWith(QLatin1Char('#')));

    // Switches language in the running window, so the next opening must pick up the new texts
    // without a restart.
    Click("miLanguage", "miChinese");
    const AboutSeen chinese = openAbout("miHelp");
    EXPECT_EQ(chinese.caption, LoadText(1, 1118) + QStringLiteral(" ZQ-P3"));
    EXPECT_EQ(chinese.caption, QStringLiteral("关于 ZQ-P3"));
    EXPECT_EQ(chinese.button, LoadText(1, 1156));
    const QStringList zh = chinese.text.split(QLatin1Char('\n'));
    ASSERT_EQ(zh.size(), 6);
    EXPECT_EQ(zh[0], QStringLiteral("  ZQ-P3 ") + LoadText(1, 1335));
    // The number works out to 1336, between the 1335 and 1337 used on the neighbouring lines.
    EXPECT_EQ(zh[1], QStringLiteral("   ") + LoadText(1, 2336 - 1000) + QStringLiteral("1.06"));
    EXPECT_EQ(zh[1], QStringLiteral("   版本1.06"));
    EXPECT_EQ(zh[3], QStringLiteral("   ") + LoadText(1, 1337) + QStringLiteral(" 2010-9-18"));
    EXPECT_EQ(zh[4], QStringLiteral("   ") + LoadText(1, 1338) + QStringLiteral(" 2010"));
    EXPECT_EQ(zh[5], QStringLiteral("   ") + LoadText(1, 1339));
    // The box keeps its size whatever the length of the translated text.
    EXPECT_EQ(chinese.size, english.size);
}

} // namespace
