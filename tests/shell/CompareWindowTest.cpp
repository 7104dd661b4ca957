// File > Compare...: the image against another data file and against the
// simulated radio, with real clicks and keys.
#include "MainWindowFixture.h"

#include "comparewindow/DifferenceList.h"
#include "comparewindow/DifferencePanel.h"
#include "comparewindow/frmCompare.h"
#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "files/DataFile.h"
#include "imagecompare/DifferenceTexts.h"
#include "model/ChannelCodec.h"
#include "options/OptionalFeatures.h"
#include "support/RadioSim.h"
#include "support/SampleChannels.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// The image of the program: two channels.
MemoryImage FirstImage() { return TwoChannelImage(5); }

// The other one: channel 5 at Low power, squelch 6, a tuning value.
MemoryImage SecondImage()
{
    // The changes go through the same decoding and encoding the program uses, on a scratch state,
    // so the image differs from the first in exactly one channel, one option and one loose byte.
    // The tests count on these three differences.
    ProgramState state;
    state.RadioImage = FirstImage();
    ChannelTexts channel5 = DecodeChannel(state, 5);
    channel5[ChannelColumn::Power] = QStringLiteral("Low");
    EncodeChannel(state, 5, channel5);
    OptionIndexes options = LoadOptionalFeatures(state.RadioImage);
    options[OptionSetting::SquelchLevel] = 6;
    StoreOptionalFeatures(options, state.RadioImage);
    // The list names this byte 0xAEE2, and the first image holds FF there.
    state.RadioImage[0xEE2] = 0x80;
    return state.RadioImage;
}

// What the list shows: per group its caption, then "what|first|second" per row.
QStringList Shown(const DifferenceList &list)
{
    QStringList shown;
    // A group without rows still adds its caption, which is how a test can see "Other bytes (0)".
    for (int g = 0; g < list.topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = list.topLevelItem(g);
        shown << group->text(0);
        for (int r = 0; r < group->childCount(); ++r) {
            const QTreeWidgetItem *row = group->child(r);
            shown << row->text(0) + '|' + row->text(1) + '|' + row->text(2);
        }
    }
    return shown;
}

// Adds to the main window fixture a folder for data files and short ways to open the compare
// window and reach its widgets by object name.
class CompareWindow : public MainWindowFixture {
protected:
    QString DataFile(const QString &name, const MemoryImage &image)
    {
        const QString file = dir_.filePath(name);
        // WriteDataFile() returns an error text, so an empty one means success. A failure is
        // recorded but the path is returned all the same, and the test runs on.
        EXPECT_TRUE(datafile::WriteDataFile(image, file).isEmpty());
        return file;
    }

    // Opens the first image and File > Compare...
    frmCompare &OpenCompare()
    {
        MDIForm1 &window = Start();
        window.OpenDataFile(DataFile("first.dat", FirstImage()));
        Click("miFile", "miCompare");
        EXPECT_TRUE(Checked("miFile", "miCompare"));
        frmCompare *form = window.compareForm();
        EXPECT_NE(form, nullptr);
        // The tests send real mouse and key events, so the window has to be on screen before the
        // first of them.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return *form;
    }

    template <typename T> T *Find(QWidget &in, const char *name)
    {
        // The search covers all levels below the given widget. A missing name is recorded as a
        // failure with that name, and null is returned.
        T *widget = in.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void ClickButton(QWidget &in, const char *name)
    {
        QTest::mouseClick(Find<QPushButton>(in, name), Qt::LeftButton);
    }

    // Each test gets its own folder, which is removed with its contents when the fixture goes.
    QTemporaryDir dir_;
};

TEST_F(CompareWindow, AnotherDataFileListsTheDifferencesAndLeadsToTheChannelCell)
{
    frmCompare &form = OpenCompare();
    // Kept to show that comparing changes nothing: the image must equal this copy afterwards and
    // must not count as modified.
    const MemoryImage before = state_.RadioImage;
    const QString second = DataFile("second.dat", SecondImage());

    QLineEdit *path = Find<QLineEdit>(form, "txtFile");
    QTest::mouseClick(path, Qt::LeftButton);
    QTest::keyClicks(path, second);
    ClickButton(form, "CmdCompare");

    DifferenceList &list = *form.panel()->list();
    EXPECT_EQ(Shown(list),
              QStringList({"Channels (1)", "Channel 5: TX Power|High|Low", "Optional features (1)",
                           "SQ Level|2|6", "Other bytes (1)", "Byte 0xAEE2|FF|80"}));
    EXPECT_EQ(list.headerItem()->text(1), QStringLiteral("This image"));
    EXPECT_EQ(list.headerItem()->text(2), QStringLiteral("Data file"));
    EXPECT_EQ(Find<QLabel>(form, "lblSummary")->text(), QStringLiteral("3 differences."));
    EXPECT_EQ(state_.RadioImage, before);
    EXPECT_FALSE(state_.IsModified());

    // A double click on the channel row takes the channel editor there.
    QTreeWidgetItem *row = list.topLevelItem(0)->child(0);
    // The rectangle is in viewport coordinates, so the mouse events below go to the viewport and
    // not to the list itself.
    const QRect rect = list.visualItemRect(row);
    // As the window system delivers it: press, release, double click, release.
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    ChannelForm *editor = window_->channelForm();
    EXPECT_EQ(editor->grid()->Row(), 5);
    EXPECT_EQ(editor->grid()->Col(), ChannelColumn::Power);
    EXPECT_EQ(state_.CurrentRow, 5);
    EXPECT_EQ(state_.CurrentCol, ChannelColumn::Power);
    EXPECT_EQ(window_->mdiArea()->activeSubWindow(), window_->channelSubWindow());
    EXPECT_TRUE(Checked("miProgram", "miCH-Information"));

    // The same comparison in Chinese, without comparing again.
    Click("miLanguage", "miChinese");
    // Only the first group is compared. It is enough to show that captions, column names and
    // values in the existing rows all change language.
    EXPECT_EQ(Shown(list).mid(0, 2),
              QStringList({QStringLiteral(u"信道（1）"), QStringLiteral(u"信道 5：发射功率|高|低")}));
    EXPECT_EQ(list.headerItem()->text(2), QStringLiteral(u"数据文件"));
    EXPECT_EQ(Find<QPushButton>(form, "CmdCompare")->text(), QStringLiteral(u"比较(&C)"));
    Click("miLanguage", "miEnglish");

    // Save... writes the list as text.
    window_->ShowCompare(); // back to the front
    const QString saved = dir_.filePath("differences.txt");
    DialogSeen seen;
    // The answer has to be prepared before the click, because the click does not return until the
    // file dialog has been closed. The same order holds wherever a message box or progress window
    // is expected.
    AnswerFileDialog(seen, saved);
    ClickButton(form, "CmdSave");
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptSave);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole file is compared, so line ends, indents and blank lines count too. A group caption
    // is followed by its rows, each indented by two blanks.
    EXPECT_EQ(
        QString::fromUtf8(file.readAll()),
        QStringLiteral("This image: %1\nData file: %2\n3 differences.\n\nChannels (1)\n"
                       "  Channel 5: TX Power: High -> Low\n\nOptional features (1)\n  SQ Level: 2 -> 6\n\n"
                       "Other bytes (1)\n  Byte 0xAEE2: FF -> 80\n")
            .arg(state_.CurrentFileName, second));

    ClickButton(form, "CmdClose");
    QApplication::processEvents();
    EXPECT_EQ(window_->compareForm(), nullptr);
    EXPECT_FALSE(Checked("miFile", "miCompare"));
}

TEST_F(CompareWindow, ChannelEditsAreComparedAndFilesThatCannotBeAreSaidSo)
{
    frmCompare &form = OpenCompare();
    // An edit still in the grid is stored before comparing.
    window_->channelForm()->SetTextMatrix(1, ChannelColumn::Alias, QStringLiteral("NEW"));
    QLineEdit *path = Find<QLineEdit>(form, "txtFile");
    QTest::mouseClick(path, Qt::LeftButton);
    QTest::keyClicks(path, DataFile("same.dat", FirstImage()));
    ClickButton(form, "CmdCompare");
    // The file still holds the first image, so the edit must be the first difference: NEW in the
    // program against CH1 in the file.
    EXPECT_EQ(Shown(*form.panel()->list()).mid(0, 2),
              QStringList({"Channels (1)", "Channel 1: Alias|NEW|CH1"}));

    struct Case {
        const char *what;
        QString path;
        QString caption;
        QString text;
    };
    QFile junk(dir_.filePath("junk.dat"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a data file");
    // Closing writes the buffered text to disk. Until then the program could find an empty file
    // here.
    junk.close();
    const Case cases[] = {
        {"no file named", QString(), "ZQ-P3", LoadText(0, TextId::CompareChooseFile)},
        {"not a data file", junk.fileName(), "Error", LoadText(0, TextId::IncorrectFileType)},
        {"no such file", dir_.filePath("missing.dat"), "ZQ-P3", "No such file or directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTest::mouseClick(path, Qt::LeftButton);
        // The field still holds the path of the case before. It is emptied with the keyboard, or
        // the next path would be typed onto the old one. The first case types nothing and so
        // leaves the field empty.
        QTest::keyClick(path, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(path, Qt::Key_Delete);
        QTest::keyClicks(path, c.path);
        BoxSeen seen;
        AnswerBox(seen, QMessageBox::NoButton);
        QTest::keyClick(path, Qt::Key_Return); // Enter in the file name compares
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_TRUE(seen.text.contains(c.text)) << seen.text.toStdString();
        // The list shown before stays.
        EXPECT_EQ(form.panel()->differences().count(), 1);
    }
}

TEST_F(CompareWindow, TheRadioIsReadIntoAScratchImageAndLeftAsItWas)
{
    const MemoryImage radioMemory = SecondImage();
    RadioSim radio;
    radio.setMemory(radioMemory.toByteArray());
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();
    // The old port environment is destroyed before the new one is built. Assigning directly would
    // create the new one while the old one still exists.
    ports_.reset();
    ports_ = std::make_unique<PortEnvironment>(QStringList{radio.devicePath()});

    frmCompare &form = OpenCompare();
    const MemoryImage before = state_.RadioImage;
    QRadioButton *fromRadio = Find<QRadioButton>(form, "optRadio");
    EXPECT_TRUE(fromRadio->text().contains(radio.devicePath())) << fromRadio->text().toStdString();
    // The click goes near the left edge, where the round indicator is. A radio button reacts only
    // over its indicator and text, so the middle of a wide one may miss.
    QTest::mouseClick(fromRadio, Qt::LeftButton, Qt::NoModifier, QPoint(8, fromRadio->height() / 2));
    ASSERT_TRUE(fromRadio->isChecked());

    bool sawProgress = false;
    // Set up before the click, since the progress window exists only while the click is being
    // handled. The flag stays false if no modal window with a progress bar appears.
    WhenModal([&](QWidget *modal) { sawProgress = modal->findChild<QProgressBar *>() != nullptr; });
    ClickButton(form, "CmdCompare"); // returns once the read is over
    EXPECT_TRUE(sawProgress);

    // The tuning value is not what a read brings back.
    DifferenceList &list = *form.panel()->list();
    EXPECT_EQ(Shown(list),
              QStringList({"Channels (1)", "Channel 5: TX Power|High|Low", "Optional features (1)",
                           "SQ Level|2|6", "Other bytes (0)"}));
    EXPECT_EQ(list.headerItem()->text(2), QStringLiteral("Radio"));
    EXPECT_EQ(state_.RadioImage, before);
    EXPECT_FALSE(state_.IsModified());
    // The memory and log are looked at only after the session has ended, so nothing the simulator
    // still has to handle can arrive after the checks.
    ASSERT_TRUE(radio.waitForSessionsEnded(1)) << radio.log().toStdString();
    EXPECT_EQ(radio.memory(), radioMemory.toByteArray());
    EXPECT_FALSE(radio.log().contains(": W ")) << radio.log().toStdString();
}

TEST_F(CompareWindow, AFailedOrCancelledReadComparesNothing)
{
    struct Case {
        const char *what;
        QStringList radioArgs;
        // Runs while the read is in progress and has to bring it to an end, because the click on
        // CmdCompare waits for that.
        std::function<void(QWidget *)> answer; // to the read's progress window
    };
    const Case cases[] = {
        {"a silent radio, then Cancel",
         {"--silent"},
         [](QWidget *progress) {
             // Static because the box is answered after this function has returned, when a local
             // variable would be gone.
             static BoxSeen seen;
             AnswerBox(seen, QMessageBox::Cancel, progress);
         }},
        // A paced read takes seconds; Escape in its window, once the radio
        // has answered a few frames, ends it at once.
        {"Escape during a read",
         {"--pace"},
         [](QWidget *modal) {
             auto *progress = modal->findChild<QProgressBar *>();
             EXPECT_TRUE(QTest::qWaitFor([progress] { return progress->value() >= 2; }, 10000));
             QTest::keyClick(modal, Qt::Key_Escape);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts its own simulator and opens a new window, so the empty list below
        // cannot be left over from the case before.
        RadioSim radio(c.radioArgs);
        ASSERT_TRUE(radio.start()) << radio.log().toStdString();
        ports_.reset();
        ports_ = std::make_unique<PortEnvironment>(QStringList{radio.devicePath()});
        frmCompare &form = OpenCompare();
        QTest::mouseClick(Find<QRadioButton>(form, "optRadio"), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));

        WhenModal(c.answer);
        ClickButton(form, "CmdCompare");
        EXPECT_EQ(form.panel()->list()->topLevelItemCount(), 0);
        EXPECT_EQ(Find<QLabel>(form, "lblSummary")->text(), LoadText(0, TextId::CompareNotRead));
        EXPECT_FALSE(Find<QPushButton>(form, "CmdSave")->isEnabled());
        EXPECT_FALSE(state_.IsModified());
        // The radio was told the session is over.
        EXPECT_TRUE(radio.waitForSessionsEnded(1) || c.radioArgs.contains("--silent"))
            << radio.log().toStdString();
        // Watchers that were not used up are dropped before the window goes, so that none acts on
        // a modal window of the next case. The reference form is no longer valid after the reset,
        // and OpenCompare() starts a new main window.
        CancelModalWatchers();
        window_.reset();
    }
}

} // namespace
