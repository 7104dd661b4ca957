/*
 * Drives the export, import and printing of the channel list from the menus as a user would,
 * dialogs included, and compares what comes out with the radio image and the grid.
 * StartOnChannels() writes a data file of 60 channels into a temporary folder and opens it;
 * channel 1 stays empty so that TypeIntoChannel1() can leave a cell half typed there. The dialogs
 * are modal, so a test sets up the answer first and then clicks the command. Files, pages and
 * message texts are read once the click has returned.
 */
#include "MainWindowFixture.h"

#include "channellist/ChannelCsvExport.h"
#include "channellist/ChannelListPrintout.h"
#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "files/DataFile.h"
#include "model/ChannelCodec.h"
#include "printout/frmPreview.h"
#include "support/FileBytes.h"
#include "support/PdfText.h"
#include "texts/StringTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Channel n from "n.nnnnn" texts in English, stored as the grid would.
void programChannel(ProgramState &state, int n, const QString &rx, const QString &alias = {})
{
    // Transmit is set equal to receive, so channels made here differ in frequency and name alone.
    ChannelTexts texts;
    texts[ChannelColumn::Receive] = rx;
    texts[ChannelColumn::Transmit] = rx;
    texts[ChannelColumn::Decode] = texts[ChannelColumn::Encode] = QStringLiteral("None");
    texts[ChannelColumn::Power] = QStringLiteral("High");
    texts[ChannelColumn::Bandwidth] = QStringLiteral("Wide");
    texts[ChannelColumn::ScanAdd] = QStringLiteral("Yes");
    texts[ChannelColumn::BeatShift] = texts[ChannelColumn::BusyLockout] = texts[ChannelColumn::Vox] =
        texts[ChannelColumn::OptionSignalling] = QStringLiteral("Off");
    texts[ChannelColumn::Alias] = alias;
    EncodeChannel(state, n, texts);
}

// The receive frequency of channel n of the 60 this test's data file holds.
QString frequencyOf(int n) { return FormatFreqUnits(43000000 + 12500 * int64_t{n}); }

class ChannelListWindowTest : public MainWindowFixture {
protected:
    // A fatal failure here keeps the test body from running, so no test works with paths into a
    // folder that was not made.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString Path(const char *name) const { return folder_.filePath(QString::fromLatin1(name)); }

    // Starts the window on a data file holding channels 2 ... 61.
    MDIForm1 &StartOnChannels()
    {
        // A state of its own builds the file; the window gets the channels by opening it.
        ProgramState scratch;
        // Channel n lies 12500 units above channel n - 1, so each frequency is unique and can be
        // looked for in a list or on a page: channel 2 is 43000000 + 25000 = 43025000.
        for (int n = 2; n <= 61; ++n)
            programChannel(scratch, n, frequencyOf(n), n == 2 ? QStringLiteral("TWO") : QString());
        const QString file = Path("club.dat");
        EXPECT_TRUE(datafile::WriteDataFile(scratch.RadioImage, file).isEmpty());
        MDIForm1 &window = Start();
        window.OpenDataFile(file);
        // Reading back the last channel catches a file that did not load before a test builds on
        // it.
        EXPECT_EQ(window.channelForm()->ReceiveText(61), frequencyOf(61));
        return window;
    }

    // Half-types a receive frequency into channel 1 of the grid: the editor
    // is still open when the next command is clicked.
    void TypeIntoChannel1(MDIForm1 &window, const QString &text)
    {
        ChannelForm &form = *window.channelForm();
        form.grid()->setFocus();
        // The first character goes to the grid and opens the cell editor, which takes the focus;
        // the rest are sent to whatever has the focus by then. No Return follows, so the edit is
        // left unfinished.
        QTest::keyClick(form.grid(), text.at(0).toLatin1());
        for (qsizetype i = 1; i < text.size(); ++i)
            QTest::keyClick(QApplication::focusWidget(), text.at(i).toLatin1());
        // With the focus back on the grid the editor would be closed, and the commands would no
        // longer meet an unfinished edit.
        ASSERT_NE(QApplication::focusWidget(), form.grid());
    }

    // Answers the print dialog as a user printing to a PDF file would: picks
    // "Print to File (PDF)", types the file name (keeps the one offered when
    // pdf is empty; `offered` gets it) and clicks Print.
    void AnswerPrintDialogWithPdf(const QString &pdf, QString *offered = nullptr)
    {
        // Both parameters are captured by value because the answer runs after this method has
        // returned; the string `offered` points to must still exist then.
        WhenModal([pdf, offered](QWidget *modal) {
            auto *dialog = qobject_cast<QPrintDialog *>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            if (!printers->currentText().contains(QStringLiteral("PDF"))) {
                printers->setFocus();
                QTest::keyClick(printers, Qt::Key_End); // the file entry is the last
            }
            ASSERT_TRUE(printers->currentText().contains(QStringLiteral("PDF")));
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            ASSERT_NE(name, nullptr);
            ASSERT_TRUE(name->isEnabled());
            // Read before the typing below replaces it.
            if (offered)
                *offered = name->text();
            if (!pdf.isEmpty()) {
                // Selecting all makes the typed path replace the offered name instead of being
                // added to it.
                QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(name, pdf);
            }
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
    }

    QTemporaryDir folder_;
};

TEST_F(ChannelListWindowTest, TheFileMenuOffersBothCommandsInBothLanguages)
{
    Start();
    // The first pass sees the captions the window starts with, the second those after a switch of
    // language while it is running.
    for (int language : {0, 1}) {
        if (language == 1)
            Click("miLanguage", "miChinese");
        EXPECT_EQ(Bar().Caption("miFile", "miExportChannels"), LoadText(language, 1750));
        EXPECT_EQ(Bar().Caption("miFile", "miImportChannels"), LoadText(language, 1751));
    }
    // Literal texts are needed as well: the loop takes its expected captions from the string table
    // and so would not notice a wrong entry there.
    EXPECT_EQ(LoadText(0, 1750), QStringLiteral("&Export Channels…"));
    EXPECT_EQ(LoadText(1, 1751), QStringLiteral(u"导入信道…(&I)"));
}

TEST_F(ChannelListWindowTest, ExportStoresTheGridAndWritesTheListThroughTheSaveDialog)
{
    MDIForm1 &window = StartOnChannels();
    // The editor is left open, so the export has to store the cell first for 146.52 to reach the
    // file.
    TypeIntoChannel1(window, QStringLiteral("146.52"));
    const QString csv = Path("club-list.csv");

    DialogSeen seen;
    AnswerFileDialog(seen, csv);
    Click("miFile", "miExportChannels");
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("CSV Files (*.csv)")});
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptSave);
    // The offered name is the data file's with another ending: club.dat gives club.csv.
    EXPECT_EQ(seen.presetName, QStringLiteral("club.csv"));
    EXPECT_TRUE(seen.confirmsOverwrite);

    const QByteArray written = readAll(csv);
    // By now state_ holds the typed channel too, so the file must equal a fresh export of it.
    EXPECT_EQ(written, ExportChannelCsv(state_.RadioImage));
    const QStringList lines = QString::fromUtf8(written).split('\n');
    // The heading, channels 1 to 61 and the empty piece after the last newline make 63.
    ASSERT_EQ(lines.size(), 1 + 61 + 1);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1,,146.520000,"))) << "the half-typed cell was stored";
    // The list has six decimals and frequencyOf() gives five, hence the added 0.
    EXPECT_TRUE(lines[2].startsWith("2,TWO," + frequencyOf(2) + "0,")) << lines[2].toStdString();

    // Cancelling the dialog writes nothing.
    QFile::remove(csv);
    AnswerFileDialog(seen, QString());
    Click("miFile", "miExportChannels");
    EXPECT_EQ(seen.count, 2);
    EXPECT_FALSE(QFile::exists(csv));

    // A folder where no file can be made: the system's reason.
    BoxSeen box;
    // Files cannot be created in /proc even by root, so this fails whatever rights the test runs
    // with. The callback sets up the answer to the message box that follows.
    AnswerFileDialog(seen, QStringLiteral("/proc/zqp3-channels.csv"),
                     [&](QWidget *dialog) { AnswerBox(box, QMessageBox::Ok, dialog); });
    Click("miFile", "miExportChannels");
    ASSERT_EQ(box.count, 1);
    EXPECT_EQ(box.caption, QStringLiteral("ZQ-P3"));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_FALSE(box.text.isEmpty());
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/zqp3-channels.csv")));
}

TEST_F(ChannelListWindowTest, ImportReloadsTheGridAndListsTheChangesMade)
{
    MDIForm1 &window = StartOnChannels();
    const QString title = window.windowTitle();
    const QString csv = Path("in.csv");
    // Channel 2 is in the data file and channel 100 is not, so one is changed and one added. The
    // name and the frequency 446.0031 are stored altered, which makes the message a warning.
    writeAll(csv,
             "Location,Frequency,Name,Power\n"
             "2,145.5,call,Low\n"
             "100,446.0031,,Mid\n");

    DialogSeen seen;
    BoxSeen box;
    AnswerFileDialog(seen, csv, [&](QWidget *dialog) { AnswerBox(box, QMessageBox::Ok, dialog); });
    Click("miFile", "miImportChannels");
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("CSV Files (*.csv)")});
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(seen.fileMode, QFileDialog::ExistingFile);

    ASSERT_EQ(box.count, 1);
    EXPECT_EQ(box.caption, QStringLiteral("ZQ-P3"));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(
        box.text,
        QStringLiteral("2 channels imported.\n\nNotes:\n"
                       "59 channels of the data file are not in the list and were kept\n"
                       "the list has no column Duplex, Offset, Tone, rToneFreq, cToneFreq, DtcsCode, "
                       "DtcsPolarity, RxDtcsCode, CrossMode, Mode, Skip, BeatShift, BCL, VOX, Option: the "
                       "channels the data file holds keep what they hold there, new channels get the "
                       "defaults\n\n"
                       "Changes made while importing:\n\n"
                       "line 2: Name: \"call\" is stored as \"CALL\"\n"
                       "line 3: Frequency: \"446.0031\" is stored as \"446.00500\""));

    ChannelForm &form = *window.channelForm();
    EXPECT_EQ(form.TextMatrix(2, ChannelColumn::Receive), QStringLiteral("145.50000"));
    EXPECT_EQ(form.TextMatrix(2, ChannelColumn::Power), QStringLiteral("Low"));
    EXPECT_EQ(form.TextMatrix(2, ChannelColumn::Alias), QStringLiteral("CALL"));
    EXPECT_EQ(form.TextMatrix(100, ChannelColumn::Receive), QStringLiteral("446.00500"));
    EXPECT_EQ(form.TextMatrix(3, ChannelColumn::Receive), frequencyOf(3)) << "channels not named stay";
    // An import changes the data and not the file it belongs to: the title stays, while the state
    // counts as modified.
    EXPECT_EQ(window.windowTitle(), title);
    EXPECT_TRUE(state_.IsModified());

    // Only notes: the summary informs.
    writeAll(csv, "Location,Frequency\n5,150\n");
    AnswerFileDialog(seen, csv, [&](QWidget *dialog) { AnswerBox(box, QMessageBox::Ok, dialog); });
    Click("miFile", "miImportChannels");
    EXPECT_EQ(form.TextMatrix(5, ChannelColumn::Receive), QStringLiteral("150.00000"));
    ASSERT_EQ(box.count, 2);
    // No value was altered this time, so the icon is the milder one. The first import had brought
    // the data to 61 channels; without channel 5 that leaves 60 not in the list.
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("1 channel imported.\n\nNotes:\n"
                                                   "60 channels of the data file are not in the list")))
        << box.text.toStdString();

    // A whole list of every channel, nothing changed on the way: no message.
    writeAll(csv, ExportChannelCsv(state_.RadioImage));
    AnswerFileDialog(seen, csv);
    Click("miFile", "miImportChannels");
    EXPECT_EQ(box.count, 2);
}

TEST_F(ChannelListWindowTest, AFailedImportShowsItsProblemsAndChangesNothing)
{
    MDIForm1 &window = StartOnChannels();
    Click("miLanguage", "miChinese");
    TypeIntoChannel1(window, QStringLiteral("146.52"));
    const QString csv = Path("bad.csv");
    writeAll(csv,
             "Location,Frequency,Duplex\n"
             "3,145.5,\n"
             "3,600,off\n");

    DialogSeen seen;
    BoxSeen box;
    AnswerFileDialog(seen, csv, [&](QWidget *dialog) { AnswerBox(box, QMessageBox::Ok, dialog); });
    Click("miFile", "miImportChannels");
    const MemoryImage stored = state_.RadioImage; // the grid was stored before the import
    ASSERT_EQ(box.count, 1);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.text,
              QStringLiteral(u"信道列表未导入，数据没有改变。发现以下问题：\n\n"
                             u"第 3 行: Location: 信道 3 已在第 2 行设置\n"
                             u"第 3 行: Frequency: 600 MHz 超出频段 100–550 MHz\n"
                             u"第 3 行: Duplex: 对讲机不能关闭发射"));
    EXPECT_TRUE(state_.RadioImage == stored);
    // The typed cell keeps its value although the import was refused.
    EXPECT_EQ(window.channelForm()->TextMatrix(1, ChannelColumn::Receive), QStringLiteral("146.52000"));
    EXPECT_EQ(window.channelForm()->TextMatrix(3, ChannelColumn::Receive), frequencyOf(3));
}

TEST_F(ChannelListWindowTest, PrintGoesThroughThePrintDialogToAPdfWithEveryChannel)
{
    MDIForm1 &window = StartOnChannels();
    TypeIntoChannel1(window, QStringLiteral("146.52"));
    const QString pdf = Path("club.pdf");
    AnswerPrintDialogWithPdf(pdf);
    Click("tlbAction", "miPrint");
    ASSERT_TRUE(QFile::exists(pdf));

    const QStringList pages = PdfPages(pdf);
    // The checks below are about a list that runs over several pages, so a single page ends the
    // test.
    ASSERT_GE(pages.size(), 2) << "61 channels do not fit one page";
    const QString all = pages.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("146.52000"))) << "the half-typed cell was stored";
    for (int n = 2; n <= 61; ++n)
        EXPECT_TRUE(all.contains(frequencyOf(n))) << n;
    for (int page = 0; page < pages.size(); ++page) {
        // Adds the page index to the message of a failing check, which would otherwise not tell
        // the pages apart.
        SCOPED_TRACE(page);
        EXPECT_TRUE(pages[page].contains(QStringLiteral("File: club.dat")));
        EXPECT_TRUE(pages[page].contains(BuildChannelListPrintout(state_).modelLine)); // the image's model
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size())));
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Rx Freq")));
    }
    // Positions in the joined text stand for the order on paper.
    EXPECT_LT(all.indexOf(frequencyOf(2)), all.indexOf(frequencyOf(61)));
    // The optional features follow the channels.
    EXPECT_LT(all.indexOf(frequencyOf(61)), all.indexOf(QStringLiteral("Optional Features")));
    EXPECT_TRUE(pages.constLast().contains(QStringLiteral("Battery Save")));
    EXPECT_TRUE(pages.constLast().contains(QStringLiteral("VOX inhibit on Receive")));

    // The same in Chinese.
    Click("miLanguage", "miChinese");
    // A second file name, so the pages read back cannot be the English ones.
    const QString chinese = Path("club-zh.pdf");
    AnswerPrintDialogWithPdf(chinese);
    Click("tlbAction", "miPrint");
    const QStringList chinesePages = PdfPages(chinese);
    ASSERT_EQ(chinesePages.size(), pages.size());
    EXPECT_TRUE(chinesePages[0].contains(QStringLiteral(u"文件：club.dat")));
    EXPECT_TRUE(chinesePages[0].contains(QStringLiteral(u"第 1 页，共 %1 页").arg(pages.size())));
    EXPECT_TRUE(chinesePages.join('\n').contains(frequencyOf(61)));
}

TEST_F(ChannelListWindowTest, PrintPreviewShowsThePagesPrintWouldPrint)
{
    StartOnChannels();
    const QString pdf = Path("preview.pdf");
    AnswerPrintDialogWithPdf(pdf);
    Click("tlbAction", "miPrint");
    // The real print run supplies the number to compare with, so no page count is fixed here.
    const qsizetype printed = PdfPages(pdf).size();
    ASSERT_GE(printed, 2);

    QString title;
    // -1 is no possible page count, so the comparison at the end fails if the preview did not
    // open.
    int pages = -1;
    // The locals are captured by reference, which works because they outlive the click below,
    // during which the preview is open.
    WhenModal([&](QWidget *modal) {
        auto *preview = qobject_cast<frmPreview *>(modal);
        ASSERT_NE(preview, nullptr) << modal->metaObject()->className();
        title = preview->windowTitle();
        // Pending events run first, so that the preview can lay out its pages before they are
        // counted.
        QApplication::processEvents();
        pages = preview->previewWidget()->pageCount();
        // Escape closes the modal preview; without it the click that opened it would wait on.
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    Click("miFile", "miPrintPreview");
    EXPECT_EQ(title, QStringLiteral("Print Preview"));
    EXPECT_EQ(pages, printed);
}

} // namespace

// The PDF is offered beside the data file under its name, and its text is
// searchable: no ligatures ("Off", not "O\uFB00").
TEST_F(ChannelListWindowTest, PrintToPdfOffersTheDataFilesNameBesideItAndWritesPlainText)
{
    StartOnChannels();
    QString offered;
    // The empty path leaves the offered name as it is, and the print goes to that file.
    AnswerPrintDialogWithPdf(QString(), &offered);
    Click("tlbAction", "miPrint");
    EXPECT_EQ(offered, Path("club.pdf"));
    ASSERT_TRUE(QFile::exists(Path("club.pdf")));
    const QString text = PdfPages(Path("club.pdf")).join(QLatin1Char('\n'));
    // Several columns of the channels hold Off, so the word must be on the pages. U+FB00 is the
    // single character that an ff ligature would leave in the text, and a search for Off would
    // miss it.
    EXPECT_TRUE(text.contains(QStringLiteral("Off"))) << text.left(400).toStdString();
    EXPECT_FALSE(text.contains(QChar(0xFB00)));
}
