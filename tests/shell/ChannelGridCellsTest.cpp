// The channel grid's cells with real key and mouse events: the list editors
// give way to the grid's keys and Escape leaves the cell as it was, cells
// paste by position as a spreadsheet pastes them, channel lists paste in
// any separator, Copy offers a table besides the text, Shift+Space, Ctrl+Home
// and Ctrl+End, the Delete key, the grid's height following the window, and
// a round trip through a real spreadsheet program (gnumeric's ssconvert).
#include "ChannelGridFixture.h"

#include "channelblocks/DeleteModeSetting.h"
#include "editors/ChannelFindBar.h"
#include "editors/EmptyCellDelegate.h"
#include "files/DataFile.h"
#include "shell/MainStatusBar.h"
#include "support/ChannelRecords.h"
#include "support/CliRun.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

namespace {
using namespace channelgridtest;

// The sample's channel list, as Export Channels wrote it.
const QString kSampleCsv = QStringLiteral(ZQP3_SAMPLE_CSV);

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The rows and cells of a tab-separated text without quotes.
QList<QStringList> TabCells(const QString &text)
{
    QList<QStringList> rows;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}

// The rows and cells of an HTML table, as plain texts.
QList<QStringList> HtmlCells(const QString &html)
{
    QList<QStringList> rows;
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<td>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (auto r = row.globalMatch(html); r.hasNext();) {
        const QString inside = r.next().captured(1);
        QStringList cells;
        for (auto c = cell.globalMatch(inside); c.hasNext();)
            cells.append(QTextDocumentFragment::fromHtml(c.next().captured(1)).toPlainText());
        rows.append(cells);
    }
    return rows;
}

class ChannelGridCellsTest : public ChannelGridFixture {
protected:
    // The main window on a copy of the sample, so that Save writes the copy.
    void StartOnCopy()
    {
        copy_ = dir_.filePath(QStringLiteral("copy.dat"));
        ASSERT_TRUE(QFile::copy(kSample, copy_));
        MDIForm1 &window = Start();
        window.OpenDataFile(copy_);
        opened_ = state_.RadioImage;
        window.mdiArea()->setActiveSubWindow(window.channelSubWindow());
        Grid().setFocus();
        QApplication::processEvents();
    }
    MemoryImage SavedImage()
    {
        const datafile::ReadResult saved = datafile::ReadDataFile(copy_);
        EXPECT_EQ(saved.status, datafile::ReadResult::Status::Ok);
        return saved.image;
    }

    QComboBox *List(int index)
    {
        return Form().findChild<QComboBox *>(QStringLiteral("CboChannel%1").arg(index));
    }
    QString Cell(int row, int col) { return Form().TextMatrix(row, col); }
    void Paste(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        Keys(Qt::Key_V, Qt::ControlModifier);
    }
    QString StatusNote() { return window_->MSBar()->currentMessage(); }

    // Gnumeric's ssconvert turns the file `in` into tab-separated text.
    QString ThroughSpreadsheet(const QString &in)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("ssconvert"));
        if (program.isEmpty()) {
            ADD_FAILURE() << "ssconvert is missing: scripts/install-deps.sh installs gnumeric";
            return {};
        }
        const QString out = in + QStringLiteral(".out.txt");
        QProcess ssconvert;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), dir_.path()); // its caches stay here
        ssconvert.setProcessEnvironment(environment);
        ssconvert.start(program,
                        {QStringLiteral("-T"), QStringLiteral("Gnumeric_stf:stf_assistant"),
                         QStringLiteral("-O"), QStringLiteral("separator=\"\t\""), in, out});
        EXPECT_TRUE(ssconvert.waitForFinished(120000));
        EXPECT_EQ(ssconvert.exitCode(), 0) << ssconvert.readAllStandardError().toStdString();
        return QString::fromUtf8(ReadAll(out));
    }

    QTemporaryDir dir_;
    QString copy_;
};

// ---- the list editors -----------------------------------------------------

TEST_F(ChannelGridCellsTest, EscapeClosesAListAndTheArrowThenMovesWithoutChangingTheSavedImage)
{
    StartOnCopy();
    const QString decode = Cell(2, Decode);
    ClickCell(2, Decode);
    QComboBox *tones = List(0);
    ASSERT_TRUE(tones->isVisible());
    Keys(Qt::Key_Escape);
    EXPECT_FALSE(tones->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &Grid());
    Keys(Qt::Key_Escape);
    Keys(Qt::Key_Down);
    EXPECT_EQ(Grid().Row(), 3);
    EXPECT_EQ(Cell(2, Decode), decode);
    Keys(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(SavedImage(), opened_);
}

TEST_F(ChannelGridCellsTest, EachListGivesBackItsCellOnEscapeAndStillCommitsOnEnterAndOnAClickElsewhere)
{
    StartOnSample();
    struct Case {
        int col;
        int list;
    };
    for (const Case &c : {Case{Decode, 0}, Case{Bandwidth, 1}, Case{Power, 2}}) {
        SCOPED_TRACE(c.col);
        const QString before = Cell(3, c.col);
        ClickCell(3, c.col);
        ASSERT_TRUE(List(c.list)->isVisible());
        Keys(Qt::Key_Down);
        ASSERT_NE(List(c.list)->currentText(), before); // the list moved
        Keys(Qt::Key_Escape);
        EXPECT_FALSE(List(c.list)->isVisible());
        EXPECT_EQ(Cell(3, c.col), before);
        EXPECT_EQ(QApplication::focusWidget(), &Grid());

        // Enter commits what the list shows.
        ClickCell(3, c.col);
        Keys(Qt::Key_Down);
        const QString chosen = List(c.list)->currentText();
        Keys(Qt::Key_Return);
        EXPECT_EQ(Cell(3, c.col), chosen);
        Undo();
        EXPECT_EQ(Cell(3, c.col), before);

        // So does a click on another cell.
        ClickCell(3, c.col);
        Keys(Qt::Key_Down);
        ClickCell(6, Receive);
        EXPECT_EQ(Cell(3, c.col), chosen);
        Keys(Qt::Key_Escape);
        Undo();
    }
    EXPECT_EQ(state_.RadioImage, opened_);
}

TEST_F(ChannelGridCellsTest, TheGridsKeysLeaveAnOpenListUncommittedAndActOnTheGrid)
{
    StartOnSample();
    // Click, then Shift+Down: two cells selected, no tone changed.
    ClickCell(2, Decode);
    ASSERT_TRUE(List(0)->isVisible());
    Keys(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_FALSE(List(0)->isVisible());
    EXPECT_EQ(Grid().SelectedCells(), (QList<GridCell>{{2, Decode}, {3, Decode}}));
    EXPECT_EQ(state_.RadioImage, opened_);

    // A value chosen and then left by a grid key is not kept.
    ClickCell(4, Power);
    Keys(Qt::Key_Up); // Low becomes Mid in the list only
    Keys(Qt::Key_PageDown);
    EXPECT_FALSE(List(2)->isVisible());
    EXPECT_GT(Grid().Row(), 4);
    EXPECT_EQ(Grid().Col(), Power);
    ClickCell(5, Bandwidth);
    Keys(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Grid().Row(), 1);
    ClickCell(6, ScanAdd);
    Keys(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(Grid().SelectedChannels(), (QList<int>{6}));
    ClickCell(7, BeatShift);
    Keys(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_FALSE(List(2)->isVisible());
    EXPECT_EQ(state_.RadioImage, opened_);
    EXPECT_EQ(UndoCaption(), "&Undo Open sample-channels.dat");
}

// ---- selection and the Delete key ----------------------------------------

TEST_F(ChannelGridCellsTest, ShiftSpaceSelectsChannelsCtrlHomeAndEndGoToTheEndsAndDeleteDeletesThem)
{
    StartOnSample();
    WriteDeleteMode(*OpenSettings(), DeleteMode::MoveUp);
    GoToCell(2, Alias);
    Keys(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(Grid().SelectedChannels(), (QList<int>{2}));
    EXPECT_FALSE(Form().findChild<QLineEdit *>(QStringLiteral("txtChannel"))->isVisible());
    Keys(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Grid().SelectedChannels(), (QList<int>{2, 3}));
    Keys(Qt::Key_Delete);
    EXPECT_EQ(RxOf(1, 3), (QStringList{kSampleRx.at(0), kSampleRx.at(3), kSampleRx.at(4)}));
    EXPECT_EQ(UndoCaption(), "&Undo Delete channels 2–3");
    Undo();
    EXPECT_EQ(state_.RadioImage, opened_);

    Keys(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Grid().Row(), 128);
    Keys(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Grid().Row(), 1);
}

TEST_F(ChannelGridCellsTest, DeleteOnCellsEmptiesThoseThatMayBeEmptyAndSaysWhyTheOthersWereLeft)
{
    StartOnSample();
    // Tx Freq, Dec., Enc. and TX Power of channel 2, a repeater.
    GoToCell(2, Transmit);
    for (int i = 0; i < 3; ++i)
        Keys(Qt::Key_Right, Qt::ShiftModifier);
    const QString decode = Cell(2, Decode);
    Keys(Qt::Key_Delete);
    // No transmit frequency of its own (nor encode tone): stored, the channel
    // transmits on its receive frequency, as after typing nothing there.
    EXPECT_EQ(Cell(2, Transmit), kSampleRx.at(1));
    EXPECT_EQ(Cell(2, Encode), "None");
    EXPECT_EQ(Cell(2, Decode), decode);
    EXPECT_EQ(Cell(2, Receive), kSampleRx.at(1));
    EXPECT_EQ(StatusNote(),
              "Delete left Dec., TX Power as they were: a tone or a choice always holds one of "
              "its entries (Delete on Rx Freq empties the whole channel).");
    EXPECT_EQ(UndoCaption(), "&Undo Empty cells in channels 2");

    GoToCell(5, Alias);
    Keys(Qt::Key_Delete);
    EXPECT_EQ(Cell(5, Alias), "");
    GoToCell(6, Receive);
    Keys(Qt::Key_Delete);
    EXPECT_EQ(RowTexts(6), ChannelTexts{});
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(state_.RadioImage, opened_);
}

// ---- cells in, cells out --------------------------------------------------

TEST_F(ChannelGridCellsTest, HeaderlessCellsPasteByPositionAndEachPasteUndoesInOneStep)
{
    StartOnSample();
    // A 3x2 block from a spreadsheet, its numbers as numbers: Rx and Tx of
    // three empty channels.
    GoToCell(20, Receive);
    Paste("146.5\t146.5\r\n446.1\t441.1\r\n162.4\t162.4\r\n");
    EXPECT_EQ(RxOf(20, 22), (QStringList{"146.50000", "446.10000", "162.40000"}));
    EXPECT_EQ(Cell(21, Transmit), "441.10000");
    EXPECT_EQ(Cell(21, Power), "High"); // a new channel's defaults
    EXPECT_EQ(Grid().SelectedCells().size(), 6);
    EXPECT_EQ(UndoCaption(), "&Undo Paste cells in channels 20–22");
    Undo();
    EXPECT_EQ(state_.RadioImage, opened_);

    // A single column fills downward: tones as a spreadsheet gives them back.
    GoToCell(1, Decode);
    Paste("67\n0100.0\nD023N\n");
    EXPECT_EQ(Cell(1, Decode), "67.0");
    EXPECT_EQ(Cell(2, Decode), "100.0");
    EXPECT_EQ(Cell(3, Decode), "D023N");
    EXPECT_EQ(Cell(4, Decode), "None");
    EXPECT_EQ(UndoCaption(), "&Undo Paste cells in channels 1–3");
    Undo();
    EXPECT_EQ(state_.RadioImage, opened_);

    // One value on a selection fills every selected cell.
    GoToCell(1, Power);
    for (int i = 0; i < 3; ++i)
        Keys(Qt::Key_Down, Qt::ShiftModifier);
    Paste("low\n");
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(Cell(row, Power), "Low") << row;
    EXPECT_EQ(Cell(5, Power), "Low"); // as it was
    EXPECT_EQ(Cell(1, Bandwidth), "Wide");
    EXPECT_EQ(UndoCaption(), "&Undo Paste cells in channels 1–4");
    Undo();
    EXPECT_EQ(state_.RadioImage, opened_);
}

TEST_F(ChannelGridCellsTest, ABadCellOrABlockTooWideChangesNothingAndIsListedByRowAndColumn)
{
    StartOnSample();
    const QString undo = UndoCaption();
    GoToCell(3, Power);
    BoxSeen seen;
    AnswerBox(seen, QMessageBox::Ok);
    Paste("Low\tWide\nHuge\tNarrow\n");
    ASSERT_EQ(seen.count, 1);
    EXPECT_TRUE(seen.text.contains("channel 4, TX Power: \"Huge\" is not one of: High, Mid, Low"))
        << seen.text.toStdString();
    EXPECT_EQ(state_.RadioImage, opened_);

    GoToCell(3, OptionSignalling);
    AnswerBox(seen, QMessageBox::Ok);
    Paste("Off\tA\tB\n");
    ASSERT_EQ(seen.count, 2);
    EXPECT_TRUE(seen.text.contains("The pasted block is 3 columns wide; from OPTION on only 2 fit."))
        << seen.text.toStdString();
    EXPECT_EQ(state_.RadioImage, opened_);
    EXPECT_EQ(UndoCaption(), undo);
}

TEST_F(ChannelGridCellsTest, ChannelListLinesWithCommasOrSemicolonsPasteAsTheCommandLineImportsThem)
{
    // Lines of the sample's list, each moved one channel on: the list says
    // channel 2 is what channel 1 was, and so on.
    const QStringList sample = QString::fromUtf8(ReadAll(kSampleCsv)).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(sample.size(), 11);
    QString csv = sample.at(0) + '\n';
    for (int n = 1; n <= 10; ++n) {
        QString line = sample.at(n % 10 + 1);
        line.replace(QRegularExpression("^\\d+,"), QString::number(n) + ',');
        csv += line + '\n';
    }
    for (const QChar separator : {QChar(','), QChar(';')}) {
        SCOPED_TRACE(QString(separator).toStdString());
        QString lines = csv;
        lines.replace(',', separator);
        const QString list = dir_.filePath("list.csv");
        ASSERT_TRUE(WriteAll(list, lines.toUtf8()));
        const QString out = dir_.filePath("out.dat");
        QFile::remove(out);
        const CliRun run = RunCli({"import-csv", list, kSample, out});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const datafile::ReadResult imported = datafile::ReadDataFile(out);
        ASSERT_EQ(imported.status, datafile::ReadResult::Status::Ok);

        StartOnSample();
        ASSERT_NE(imported.image, opened_);
        ClickHeader(1);
        Paste(lines);
        EXPECT_EQ(state_.RadioImage, imported.image);
        EXPECT_EQ(UndoCaption(), "&Undo Paste channels 1–10");
        Exit();
    }
}

TEST_F(ChannelGridCellsTest, AnOffsetWithoutDuplexGivesItsDirectionByItsSignAndAnUnsignedOneIsRefused)
{
    StartOnSample();
    ClickHeader(30);
    Paste("Location\tFrequency\tOffset\n1\t146.94\t-0.600\n2\t444.0\t+5.0\n3\t146.52\t0\n");
    EXPECT_EQ(RxOf(30, 32), (QStringList{"146.94000", "444.00000", "146.52000"}));
    EXPECT_EQ(Cell(30, Transmit), "146.34000");
    EXPECT_EQ(Cell(31, Transmit), "449.00000");
    EXPECT_EQ(Cell(32, Transmit), "146.52000");
    Undo();

    BoxSeen seen;
    AnswerBox(seen, QMessageBox::Ok);
    Paste("Location,Frequency,Offset\n1,146.94,0.600\n");
    ASSERT_EQ(seen.count, 1);
    EXPECT_TRUE(seen.text.contains("line 2: Offset: \"0.600\" has no sign: without a Duplex column the "
                                   "offset's sign gives the direction"))
        << seen.text.toStdString();
    EXPECT_EQ(state_.RadioImage, opened_);

    // With Duplex, an offset that says the same direction is taken.
    ClickHeader(30);
    Paste("Frequency;Duplex;Offset\n146.94;-;-0.600\n");
    EXPECT_EQ(Cell(30, Transmit), "146.34000");
}

TEST_F(ChannelGridCellsTest, CopyOffersTheSameCellsAsTextAndAsAnHtmlTable)
{
    StartOnSample();
    auto offered = [] {
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        EXPECT_TRUE(mime->hasText());
        EXPECT_TRUE(mime->hasHtml());
        EXPECT_TRUE(mime->formats().contains("text/html"));
        return std::pair(TabCells(mime->text()), HtmlCells(mime->html()));
    };
    ClickHeader(1);
    ClickHeader(3, Qt::ShiftModifier);
    Keys(Qt::Key_C, Qt::ControlModifier);
    auto [text, table] = offered();
    ASSERT_EQ(text.size(), 4);
    EXPECT_EQ(text.at(1).at(1), "CALL");
    EXPECT_EQ(table, text);

    GoToCell(7, Decode);
    Keys(Qt::Key_Right, Qt::ShiftModifier);
    Keys(Qt::Key_Down, Qt::ShiftModifier);
    Keys(Qt::Key_C, Qt::ControlModifier);
    std::tie(text, table) = offered();
    EXPECT_EQ(text, (QList<QStringList>{{"67.0", "67.0"}, {"None", "None"}}));
    EXPECT_EQ(table, text);
}

TEST_F(ChannelGridCellsTest, ChannelsAndCellsComeBackThroughASpreadsheetAsTheSameImage)
{
    StartOnSample();
    struct Round {
        const char *what;
        bool channels;
    };
    QString names;
    for (int row = 1; row <= 10; ++row)
        names += Cell(row, Alias) + '\n';
    for (const Round &round : {Round{"channels", true}, Round{"cells", false}}) {
        SCOPED_TRACE(round.what);
        // Channels 1 ... 10 whole, or their cells from Rx Freq to OPTION (with
        // Alias too the rows would be whole channels).
        if (round.channels) {
            ClickHeader(1);
            ClickHeader(10, Qt::ShiftModifier);
        } else {
            GoToCell(1, Receive);
            for (int i = 0; i < 9; ++i)
                Keys(Qt::Key_Down, Qt::ShiftModifier);
            for (int i = 0; i < 10; ++i)
                Keys(Qt::Key_Right, Qt::ShiftModifier);
        }
        Keys(Qt::Key_C, Qt::ControlModifier);
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        const QString html = dir_.filePath(QStringLiteral("%1.html").arg(round.what));
        const QString tsv = dir_.filePath(QStringLiteral("%1.tsv").arg(round.what));
        ASSERT_TRUE(WriteAll(html, mime->html().toUtf8()));
        ASSERT_TRUE(WriteAll(tsv, mime->text().toUtf8()));
        const QString copied = mime->text();

        for (const QString &file : {html, tsv}) {
            SCOPED_TRACE(file.toStdString());
            const QString back = ThroughSpreadsheet(file);
            ASSERT_FALSE(back.isEmpty());
            EXPECT_NE(back, copied); // numbers came back as numbers: 145.5
            EXPECT_TRUE(back.contains("145.5\t")) << back.toStdString();

            // Channels 1 ... 10 emptied, then the spreadsheet's text pasted.
            ClickHeader(1);
            ClickHeader(10, Qt::ShiftModifier);
            Keys(Qt::Key_X, Qt::ControlModifier);
            ASSERT_EQ(Rx(1), "");
            if (round.channels) {
                ClickHeader(1);
                Paste(back);
            } else {
                GoToCell(1, Receive);
                Paste(back);
                GoToCell(1, Alias); // the names the block left out
                Paste(names);
            }
            EXPECT_EQ(state_.RadioImage, opened_);
        }
    }
}

// ---- the grid's height ----------------------------------------------------

TEST_F(ChannelGridCellsTest, TheGridGrowsAndShrinksWithTheChannelEditor)
{
    StartOnSample();
    QMdiSubWindow *sub = window_->channelSubWindow();
    auto *up = Form().findChild<QPushButton *>(QStringLiteral("CmdCHUp"));
    auto visibleRows = [this] { return Grid().rowAt(Grid().viewport()->height() - 1) + 1; };
    auto buttonsUnderTheGrid = [&] {
        EXPECT_GT(up->y(), Grid().geometry().bottom());
        EXPECT_LE(up->geometry().bottom(), Form().height());
    };
    sub->resize(sub->width(), 250);
    QApplication::processEvents();
    const int small = visibleRows();
    EXPECT_GE(small, 4);
    buttonsUnderTheGrid();

    sub->showMaximized();
    QApplication::processEvents();
    const int maximised = visibleRows();
    EXPECT_GT(maximised, small);
    buttonsUnderTheGrid();
    // The find bar stays beside the buttons.
    Keys(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(window_->gridCommands()->findBar()->y(), up->y());
    Keys(Qt::Key_Escape);

    sub->showNormal();
    sub->resize(sub->width(), 250);
    QApplication::processEvents();
    EXPECT_EQ(visibleRows(), small);
}

} // namespace

// Leaving the empty cells unpainted changes nothing that is drawn: on the
// sample (ten channels), with a block selected across filled and empty rows
// and the current cell on an empty channel, the grid looks as it does when
// the style paints every cell.
TEST_F(ChannelGridCellsTest, EmptyCellsLeftUnpaintedLookAsTheStylePaintsThem)
{
    StartOnSample();
    ASSERT_NE(dynamic_cast<EmptyCellDelegate *>(Grid().itemDelegate()), nullptr);
    ClickCell(9, Receive);
    ClickCell(12, Decode, Qt::ShiftModifier);
    Grid().selectionModel()->setCurrentIndex(Grid().model()->index(13, Receive - 1), QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(Rx(14).isEmpty());
    ASSERT_TRUE(Grid().hasFocus());
    const QImage leftOut = Grid().grab().toImage();

    QAbstractItemDelegate *own = Grid().itemDelegate();
    QStyledItemDelegate everyCell;
    Grid().setItemDelegate(&everyCell);
    const QImage painted = Grid().grab().toImage();
    Grid().setItemDelegate(own);
    EXPECT_EQ(leftOut, painted);
}
