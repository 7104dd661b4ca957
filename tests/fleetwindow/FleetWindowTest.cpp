// Write to Several Radios from the main window's Clone menu, against
// simulated radios on pseudo-terminals, with the mouse and the keyboard.
#include "shell/MainWindowFixture.h"

#include "comparewindow/DifferencePanel.h"
#include "comparewindow/frmDifferences.h"
#include "files/DataFile.h"
#include "fleet/ProgrammingLog.h"
#include "fleetwindow/frmFleet.h"
#include "history/DataFolder.h"
#include "support/CsvLine.h"
#include "link/LinkFixtures.h"
#include "support/MountedFolders.h"
#include "support/RadioSim.h"
#include "support/TimingPriority.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

using namespace linktest;

namespace {

// A band that holds every channel ProgramChannels programs (136-500 MHz).
const QStringList WideBand{"--band-low", "1360", "--band-high", "5000"};

QStringList LogLines()
{
    QFile log(ProgrammingLogPath(AppDataFolder()));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

template <typename T> T *Control(frmFleet &dialog, const char *name)
{
    T *control = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

void ClickButton(frmFleet &dialog, const char *name)
{
    QPushButton *button = Control<QPushButton>(dialog, name);
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types a path into the path field and clicks Add.
void AddByHand(frmFleet &dialog, const QString &path)
{
    QLineEdit *edit = Control<QLineEdit>(dialog, "txtDevice");
    edit->setFocus();
    QTest::keyClicks(edit, path);
    ClickButton(dialog, "CmdAdd");
}

// Runs the event loop until every radio of the run has ended (QTest::qWaitFor
// would sleep between its turns and slow every exchange with the radios).
bool WaitUntilEnded(frmFleet &dialog)
{
    if (!dialog.isRunning())
        return true;
    QEventLoop loop;
    QObject::connect(&dialog, &frmFleet::RunFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return !dialog.isRunning();
}

enum Column { DeviceColumn, RadioIdColumn, ProgressColumn, StateColumn, ResultColumn };

// A row per radio: "device | progress | state | result".
QStringList Rows(frmFleet &dialog)
{
    QTableWidget *grid = Control<QTableWidget>(dialog, "grdRadios");
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const auto *bar = qobject_cast<QProgressBar *>(grid->cellWidget(row, ProgressColumn));
        rows << QStringList{grid->item(row, DeviceColumn)->text(),
                            bar ? QString::number(bar->value()) : QString(),
                            grid->item(row, StateColumn)->text(), grid->item(row, ResultColumn)->text()}
                    .join(" | ");
    }
    return rows;
}

// The radio id column, and the bytes of the id as a hex text.
QStringList RadioIds(frmFleet &dialog)
{
    QTableWidget *grid = Control<QTableWidget>(dialog, "grdRadios");
    QStringList ids;
    for (int row = 0; row < grid->rowCount(); ++row)
        ids << grid->item(row, RadioIdColumn)->text();
    return ids;
}
QString IdHex(const char *replyId)
{
    return QString::fromLatin1(QByteArray(replyId).leftJustified(14).toHex());
}

QString ResultToolTip(frmFleet &dialog, int row)
{
    return Control<QTableWidget>(dialog, "grdRadios")->item(row, ResultColumn)->toolTip();
}

QString Tally(frmFleet &dialog) { return Control<QLabel>(dialog, "lblTally")->text(); }

// Runs the event loop until `ended` holds for the radio of the row, checked
// whenever a radio of the fleet changes.
bool WaitForRadio(frmFleet &dialog, int row, const std::function<bool(const FleetRadio &)> &ended,
                  int timeoutMs = 30000)
{
    const auto done = [&] { return ended(dialog.fleet().radios().at(row)); };
    if (done())
        return true;
    QEventLoop loop;
    QObject::connect(&dialog.fleet(), &FleetWrite::radioChanged, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}
bool HasEnded(const FleetRadio &radio)
{
    return radio.state != FleetRadio::State::Writing && radio.state != FleetRadio::State::Verifying;
}

class FleetWindow : public MainWindowFixture {
protected:
    // Clone > Write to Several Radios..., handed to `use`; the window is
    // closed afterwards if `use` left it open (a check that failed part way).
    void WithFleet(const std::function<void(frmFleet &)> &use)
    {
        bool seen = false;
        WhenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<frmFleet *>(modal);
            if (!dialog) {
                ADD_FAILURE() << modal->metaObject()->className();
                modal->close();
                return;
            }
            seen = true;
            use(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        Click("miClone", "miFleetWrite");
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 30000));
        EXPECT_TRUE(seen);
    }

    // The main window with the channels of ProgramChannels opened from a data file.
    void StartWithDocument()
    {
        ProgramState document;
        ProgramChannels(document);
        dataFile_ = documents_.filePath("club.dat");
        ASSERT_TRUE(datafile::WriteDataFile(document.RadioImage, dataFile_).isEmpty());
        Start().OpenDataFile(dataFile_);
    }

    QTemporaryDir documents_;
    QString dataFile_;
};

// Three radios, one of them silent: two are written, one fails. Once the
// silent one answers on the same device path, Retry Failed writes it and
// only it. Every radio's end is a row of the programming log.
TEST_F(FleetWindow, TwoOfThreeAreWrittenAndRetryFailedWritesTheThirdOnceItAnswers)
{
    const MemoryImage radioBefore = RandomImage(41);
    std::vector<std::unique_ptr<RadioSim>> radios;
    QTemporaryDir links;
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        radios.push_back(std::make_unique<RadioSim>(i == 1 ? WideBand + QStringList{"--silent"} : WideBand));
        radios.back()->setMemory(radioBefore.toByteArray());
        ASSERT_TRUE(radios.back()->start()) << radios.back()->log().toStdString();
        // The device by a path of its own, as a symbolic link can give it.
        paths << links.filePath(QStringLiteral("radio%1").arg(i + 1));
        ASSERT_TRUE(QFile::link(radios.back()->devicePath(), paths.back()));
    }
    StartWithDocument();
    const QStringList logBefore = LogLines();
    MemoryImage written;

    WithFleet([&](frmFleet &dialog) {
        // The document as the window took it, the channel grid stored first.
        written = state_.RadioImage;
        EXPECT_EQ(dialog.windowTitle(), "Write to Several Radios");
        EXPECT_EQ(Control<QLabel>(dialog, "lblDataFile")->text(), "Data file: club.dat");
        EXPECT_TRUE(Control<QCheckBox>(dialog, "ChkVerify")->isChecked());
        EXPECT_FALSE(Control<QPushButton>(dialog, "CmdStart")->isEnabled()); // nothing checked yet
        for (const QString &path : paths)
            AddByHand(dialog, path);
        // The first radio again, by the device its link leads to: written once.
        AddByHand(dialog, radios[0]->devicePath());
        // Below the devices the system knows, checked.
        QListWidget *list = Control<QListWidget>(dialog, "lstDevices");
        QStringList checked;
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->checkState() == Qt::Checked)
                checked << list->item(row)->text();
        }
        EXPECT_EQ(checked, paths + QStringList{radios[0]->devicePath()});
        ClickButton(dialog, "CmdStart");
        EXPECT_TRUE(Control<QPushButton>(dialog, "CmdStop")->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(dialog, "CmdRetry")->isEnabled());
        ASSERT_TRUE(WaitUntilEnded(dialog));

        const QString verified = "Written and verified: every byte read back is the byte written.";
        EXPECT_EQ(Rows(dialog),
                  (QStringList{paths[0] + " | 100 | Written | " + verified,
                               paths[1] + " | 0 | Failed | no answer to the handshake (step 0) within 800 ms",
                               paths[2] + " | 100 | Written | " + verified}));
        EXPECT_EQ(RadioIds(dialog), (QStringList{IdHex("ZQP3-SIMULATED"), "", IdHex("ZQP3-SIMULATED")}));
        EXPECT_EQ(Tally(dialog), "Since this window opened: 2 written (2 verified), 1 failed.");
        EXPECT_TRUE(ResultToolTip(dialog, 1).contains("Likely cause: Nothing came back on " + paths[1]))
            << ResultToolTip(dialog, 1).toStdString();
        for (const int i : {0, 2}) {
            ASSERT_TRUE(radios[i]->waitForSessionsEnded(2)); // the write and the read that checks it
            ExpectRadioMemory(ImageFrom(radios[i]->memory()), ExpectedAfterWrite(radioBefore, written));
        }

        // The radio is switched on: a new device behind the same path.
        radios[1] = std::make_unique<RadioSim>(WideBand);
        radios[1]->setMemory(radioBefore.toByteArray());
        ASSERT_TRUE(radios[1]->start()) << radios[1]->log().toStdString();
        ASSERT_TRUE(QFile::remove(paths[1]));
        ASSERT_TRUE(QFile::link(radios[1]->devicePath(), paths[1]));
        ClickButton(dialog, "CmdRetry");
        ASSERT_TRUE(WaitUntilEnded(dialog));
        EXPECT_EQ(Rows(dialog),
                  (QStringList{paths[0] + " | 100 | Written | " + verified,
                               paths[1] + " | 100 | Written | " + verified,
                               paths[2] + " | 100 | Written | " + verified}));
        EXPECT_FALSE(Control<QPushButton>(dialog, "CmdRetry")->isEnabled());
        ASSERT_TRUE(radios[1]->waitForSessionsEnded(2));
        ExpectRadioMemory(ImageFrom(radios[1]->memory()), ExpectedAfterWrite(radioBefore, written));
        // The radios written the first time were left alone.
        EXPECT_EQ(radios[0]->sessionsEnded(), 2);
        EXPECT_EQ(radios[2]->sessionsEnded(), 2);
        ClickButton(dialog, "CmdClose");
    });

    const QStringList log = LogLines();
    ASSERT_EQ(log.size(), std::max<qsizetype>(logBefore.size(), 1) + 4) << log.join('\n').toStdString();
    EXPECT_EQ(log[0], QString(ProgrammingLogHeader));
    QFile file(dataFile_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString sha = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    QStringList seen;
    for (const QString &line : log.mid(log.size() - 4)) {
        const QStringList fields = CsvLineFields(line);
        ASSERT_EQ(fields.size(), 12) << line.toStdString();
        EXPECT_EQ(fields[5], "club.dat");
        EXPECT_EQ(fields[6], sha);
        seen << fields[1] + " " + fields[3] + " " + fields[4] + " " + fields[7] + " " + fields[8];
    }
    const QString answered =
        QString(QByteArray("ZQP3-SIMULATED").toHex()) + " 136.0-500.0 MHz written, verified yes";
    seen.sort();
    EXPECT_EQ(seen,
              (QStringList{paths[0] + " " + answered,
                           paths[1] + "   failed: no answer to the handshake (step 0) no",
                           paths[1] + " " + answered, paths[2] + " " + answered}));
}

// In Chinese: a radio from the system's list, checked with the mouse, whose
// band lacks some of the channels, is not written, and its row says why.
TEST_F(FleetWindow, AListedRadioWhoseBandLacksChannelsIsNotWrittenAndItsRowSaysWhy)
{
    WriteSetting(QStringLiteral("Language"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("Link/VerifyAfterWrite"), QStringLiteral("false"));
    const MemoryImage radioBefore = RandomImage(42);
    RadioSim radio({"--band-low", "4000", "--band-high", "4800"});
    radio.setMemory(radioBefore.toByteArray());
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();
    StartWithDocument();
    SerialDeviceInfo listed;
    listed.path = radio.devicePath();
    listed.description = "USB Serial";
    listed.vendorId = 0x1a86;
    listed.productId = 0x7523;
    listed.byIdNames = {"/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0"};
    window_->SetSerialDeviceSource([listed] { return QList<SerialDeviceInfo>{listed}; });
    const qsizetype logBefore = LogLines().size();

    WithFleet([&](frmFleet &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "向多台对讲机写入数据");
        EXPECT_FALSE(Control<QCheckBox>(dialog, "ChkVerify")->isChecked());
        QListWidget *list = Control<QListWidget>(dialog, "lstDevices");
        ASSERT_EQ(list->count(), 1);
        QListWidgetItem *item = list->item(0);
        EXPECT_EQ(item->text(),
                  radio.devicePath()
                      + " - USB Serial, 1a86:7523 (/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0)");
        EXPECT_EQ(item->checkState(), Qt::Unchecked);
        // A click on the item's check box.
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualItemRect(item);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
        ASSERT_EQ(item->checkState(), Qt::Checked);

        ClickButton(dialog, "CmdStart");
        ASSERT_TRUE(WaitUntilEnded(dialog));
        EXPECT_EQ(
            Rows(dialog),
            QStringList{radio.devicePath()
                        + " | 0 | 失败 | 4 个信道在电台频段 400.0\u2013480.0 MHz 之外；未写入任何数据。"});
        EXPECT_EQ(Tally(dialog), "本窗口打开以来：已写入 0 台（已校验 0 台），失败 1 台。");
        EXPECT_TRUE(ResultToolTip(dialog, 0).contains("电台频段之外的信道：2, 3, 19, 127"))
            << ResultToolTip(dialog, 0).toStdString();
        EXPECT_TRUE(Control<QPushButton>(dialog, "CmdRetry")->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(radio.waitForSessionsEnded(1));
    EXPECT_EQ(ImageFrom(radio.memory()), radioBefore);
    EXPECT_FALSE(radio.log().contains(" W ")) << radio.log().toStdString();
    const QStringList log = LogLines();
    ASSERT_EQ(log.size(), std::max<qsizetype>(logBefore, 1) + 1);
    const QStringList fields = CsvLineFields(log.back());
    ASSERT_EQ(fields.size(), 12);
    EXPECT_EQ(fields[1], radio.devicePath());
    EXPECT_EQ(fields[4], "400.0-480.0 MHz");
    // In English whatever the window's language; nothing reached the radio.
    EXPECT_EQ(fields[7], "failed: 4 channels outside the radio's band 400.0-480.0 MHz");
    EXPECT_EQ(fields.mid(8), (QStringList{"no", "", "", ""}));
}

// One cable after another while a slow radio runs on its own: row 2 is
// written again alone, by Write Again, by its key and by Enter, each time
// with the next radio on its cable, whose id the row then shows. The keys of
// a running radio and of rows that are not there do nothing, nor do digits
// typed as a path. The tally and the log count every write.
TEST_F(FleetWindow, ARowIsWrittenAgainAloneWhileAnotherRunsAndShowsTheNextRadiosId)
{
    // The slow one writes and reads back at the line's pace, some twenty seconds.
    RadioSim slow(WideBand + QStringList{"--pace", "--reply-id", "SLOW-ONE"});
    ASSERT_TRUE(slow.start()) << slow.log().toStdString();
    QTemporaryDir links;
    const QString cable = links.filePath("cable2");
    std::unique_ptr<RadioSim> onCable;
    const auto putOnCable = [&](const QStringList &args) {
        onCable = std::make_unique<RadioSim>(WideBand + args);
        ASSERT_TRUE(onCable->start()) << onCable->log().toStdString();
        QFile::remove(cable);
        ASSERT_TRUE(QFile::link(onCable->devicePath(), cable));
    };
    putOnCable({"--reply-id", "CLUB-01"});
    StartWithDocument();
    const qsizetype logBefore = LogLines().size();

    WithFleet([&](frmFleet &dialog) {
        AddByHand(dialog, slow.devicePath());
        AddByHand(dialog, cable);
        QPushButton *writeAgain = Control<QPushButton>(dialog, "CmdWriteAgain");
        EXPECT_FALSE(writeAgain->isEnabled()); // no rows yet
        ClickButton(dialog, "CmdStart");
        const auto slowRuns = [&] { return dialog.fleet().isRunning(0); };
        ASSERT_TRUE(WaitForRadio(dialog, 1, HasEnded));
        ASSERT_TRUE(slowRuns());
        EXPECT_EQ(RadioIds(dialog), (QStringList{"", IdHex("CLUB-01")}));
        EXPECT_EQ(Tally(dialog), "Since this window opened: 1 written (1 verified), 0 failed.");

        // The next radio on the cable: its row chosen with the mouse, Write Again.
        putOnCable({"--reply-id", "CLUB-02"});
        QTableWidget *grid = Control<QTableWidget>(dialog, "grdRadios");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(1, DeviceColumn)).center());
        ASSERT_EQ(grid->currentRow(), 1);
        ClickButton(dialog, "CmdWriteAgain");
        EXPECT_FALSE(writeAgain->isEnabled()); // while its radio runs
        ASSERT_TRUE(WaitForRadio(dialog, 1, HasEnded));
        ASSERT_TRUE(slowRuns());
        EXPECT_TRUE(writeAgain->isEnabled());
        EXPECT_EQ(RadioIds(dialog), (QStringList{"", IdHex("CLUB-02")}));
        EXPECT_EQ(Rows(dialog)[1],
                  cable
                      + " | 100 | Written | Written and verified: every byte read back is the byte written.");

        // A cable without a radio, by the key 2: it fails, and no id is known.
        putOnCable({"--silent"});
        QTest::keyClick(grid, Qt::Key_2);
        ASSERT_TRUE(WaitForRadio(dialog, 1, HasEnded));
        ASSERT_TRUE(slowRuns());
        EXPECT_EQ(RadioIds(dialog), (QStringList{"", ""}));
        EXPECT_EQ(Tally(dialog), "Since this window opened: 2 written (2 verified), 1 failed.");

        // The key of the running radio, and of a row that is not there.
        QTest::keyClick(grid, Qt::Key_1);
        QTest::keyClick(grid, Qt::Key_9);
        EXPECT_EQ(dialog.fleet().radios()[1].state, FleetRadio::State::Failed);

        // Enter on the row.
        putOnCable({"--reply-id", "CLUB-03"});
        QTest::keyClick(grid, Qt::Key_Up);
        QTest::keyClick(grid, Qt::Key_Down);
        ASSERT_EQ(grid->currentRow(), 1);
        QTest::keyClick(grid, Qt::Key_Return);
        ASSERT_TRUE(WaitForRadio(dialog, 1, HasEnded));
        ASSERT_TRUE(slowRuns());
        EXPECT_EQ(RadioIds(dialog), (QStringList{"", IdHex("CLUB-03")}));

        ASSERT_TRUE(WaitUntilEnded(dialog));
        EXPECT_EQ(RadioIds(dialog), (QStringList{IdHex("SLOW-ONE"), IdHex("CLUB-03")}));
        EXPECT_EQ(Tally(dialog), "Since this window opened: 4 written (4 verified), 1 failed.");
        // Digits typed as a path are the path's.
        QTest::keyClicks(Control<QLineEdit>(dialog, "txtDevice"), "/dev/pts/12");
        EXPECT_FALSE(dialog.isRunning());
        EXPECT_EQ(Tally(dialog), "Since this window opened: 4 written (4 verified), 1 failed.");
        ClickButton(dialog, "CmdClose");
    });
    // The slow radio was written once: its key did nothing while it ran.
    ASSERT_TRUE(slow.waitForSessionsEnded(2)); // the write and the read that checks it
    EXPECT_EQ(slow.sessionsEnded(), 2);

    const QStringList log = LogLines();
    ASSERT_EQ(log.size(), std::max<qsizetype>(logBefore, 1) + 5) << log.join('\n').toStdString();
    QStringList seen;
    for (const QString &line : log.mid(log.size() - 5)) {
        const QStringList fields = CsvLineFields(line);
        ASSERT_EQ(fields.size(), 12) << line.toStdString();
        seen << fields[3] + " " + fields[7];
    }
    EXPECT_EQ(
        seen,
        (QStringList{IdHex("CLUB-01") + " written, verified", IdHex("CLUB-02") + " written, verified",
                     " failed: no answer to the handshake (step 0)", IdHex("CLUB-03") + " written, verified",
                     IdHex("SLOW-ONE") + " written, verified"}));
}

// Check after a write: three cables, the first radio as the window wrote it,
// the second one's channel 5 changed since, the third silent. Each row says
// same, differs or failed, nothing is written to any radio, each check is a
// row of the programming log, and a double click (or Show Differences) shows
// the differences of a row. Write Again can follow on a row checked.
TEST_F(FleetWindow, CheckComparesEachRadioWithTheFileAsWrittenAndShowsARowsDifferences)
{
    QTemporaryDir links;
    std::vector<std::unique_ptr<RadioSim>> radios;
    QStringList cables;
    for (int i = 0; i < 3; ++i) {
        radios.push_back(std::make_unique<RadioSim>(i == 2 ? WideBand + QStringList{"--silent"} : WideBand));
        radios.back()->setMemory(RandomImage(50 + i).toByteArray());
        ASSERT_TRUE(radios.back()->start()) << radios.back()->log().toStdString();
        cables << links.filePath(QStringLiteral("cable%1").arg(i + 1));
        ASSERT_TRUE(QFile::link(radios.back()->devicePath(), cables.back()));
    }
    StartWithDocument();
    const qsizetype logBefore = LogLines().size();
    int differencesFound = 0;

    WithFleet([&](frmFleet &dialog) {
        for (const QString &cable : cables)
            AddByHand(dialog, cable);
        ClickButton(dialog, "CmdStart");
        ASSERT_TRUE(WaitUntilEnded(dialog));
        ASSERT_TRUE(radios[1]->waitForSessionsEnded(2)); // the write and the read that checks it
        // The radio on the second cable is changed by hand: channel 5's receive frequency.
        QByteArray changed = radios[1]->memory();
        changed[ProgramState::ChannelRecordOffset(5)] ^= 0x01;
        radios[1] = std::make_unique<RadioSim>(WideBand);
        radios[1]->setMemory(changed);
        ASSERT_TRUE(radios[1]->start()) << radios[1]->log().toStdString();
        ASSERT_TRUE(QFile::remove(cables[1]));
        ASSERT_TRUE(QFile::link(radios[1]->devicePath(), cables[1]));
        const QString tally = Tally(dialog);
        const qsizetype framesWritten = radios[0]->log().count(": W ");
        ASSERT_GT(framesWritten, 0);

        ClickButton(dialog, "CmdCheck");
        EXPECT_FALSE(Control<QPushButton>(dialog, "CmdStart")->isEnabled());
        EXPECT_TRUE(Control<QPushButton>(dialog, "CmdStop")->isEnabled());
        ASSERT_TRUE(WaitUntilEnded(dialog));
        ASSERT_TRUE(radios[0]->waitForSessionsEnded(3));
        ASSERT_TRUE(radios[1]->waitForSessionsEnded(1));
        EXPECT_EQ(radios[0]->log().count(": W "), framesWritten);
        EXPECT_FALSE(radios[1]->log().contains(": W ")) << radios[1]->log().toStdString();
        const int differences = dialog.check().radios()[1].differenceCount;
        differencesFound = differences;
        EXPECT_GE(differences, 1);
        EXPECT_EQ(Rows(dialog),
                  (QStringList{
                      cables[0] + " | 100 | Same | The radio holds what a write of the data file puts there.",
                      cables[1]
                          + QString(" | 100 | Differs | %1 difference%2 from what a write of the data "
                                    "file puts there: double-click the row or press Show Differences "
                                    "to see %3.")
                                .arg(differences)
                                .arg(differences == 1 ? "" : "s", differences == 1 ? "it" : "them"),
                      cables[2] + " | 0 | Failed | no answer to the handshake (step 0) within 800 ms"}));
        EXPECT_EQ(RadioIds(dialog), (QStringList{IdHex("ZQP3-SIMULATED"), IdHex("ZQP3-SIMULATED"), ""}));
        EXPECT_TRUE(ResultToolTip(dialog, 2).contains("Likely cause: Nothing came back on " + cables[2]))
            << ResultToolTip(dialog, 2).toStdString();
        EXPECT_EQ(Tally(dialog), tally); // a check writes nothing
        QTableWidget *grid = Control<QTableWidget>(dialog, "grdRadios");
        QPushButton *showDifferences = Control<QPushButton>(dialog, "CmdDifferences");
        grid->setCurrentCell(2, DeviceColumn);
        EXPECT_FALSE(showDifferences->isEnabled()); // nothing was read
        grid->setCurrentCell(1, DeviceColumn);
        EXPECT_TRUE(showDifferences->isEnabled());

        // A double click on the second row: the file as written against the radio.
        QString title;
        QList<int> channels;
        QTimer::singleShot(0, [&] {
            auto *shown = qobject_cast<frmDifferences *>(QApplication::activeModalWidget());
            if (!shown)
                return;
            title = shown->windowTitle();
            for (const ChannelDifference &channel : shown->panel()->differences().channels)
                channels << channel.channel;
            QTest::keyClick(shown, Qt::Key_Escape);
        });
        // As the window system delivers it: press, release, double click, release.
        const QPoint onRow = grid->visualItemRect(grid->item(1, ResultColumn)).center();
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, onRow);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, onRow);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, onRow);
        EXPECT_EQ(title, "Check of " + cables[1]);
        EXPECT_EQ(channels, QList<int>{5});

        // The changed radio written again from its row: the write's row again.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(grid, Qt::Key_2);
        ASSERT_TRUE(WaitUntilEnded(dialog));
        EXPECT_EQ(Rows(dialog)[1],
                  cables[1]
                      + " | 100 | Written | Written and verified: every byte read back is the byte written.");
        EXPECT_FALSE(showDifferences->isEnabled());
        ClickButton(dialog, "CmdClose");
    });
    // Three writes, three checks and the write again, in the order they ended.
    const QStringList log = LogLines();
    ASSERT_EQ(log.size(), std::max<qsizetype>(logBefore, 1) + 7) << log.join('\n').toStdString();
    QStringList seen;
    for (const QString &line : log.mid(log.size() - 7)) {
        const QStringList fields = CsvLineFields(line);
        ASSERT_EQ(fields.size(), 12) << line.toStdString();
        seen << fields[1] + " " + fields[7] + (fields[11].isEmpty() ? ", nothing sent" : ", sent");
    }
    const QString silent = cables[2] + " failed: no answer to the handshake (step 0), nothing sent";
    QStringList expected{cables[0] + " written, verified, sent",
                         cables[1] + " written, verified, sent",
                         silent,
                         cables[0] + " checked: same, nothing sent",
                         cables[1] + " checked: differs (" + QString::number(differencesFound)
                             + "), nothing sent",
                         silent,
                         cables[1] + " written, verified, sent"};
    seen.sort();
    expected.sort();
    EXPECT_EQ(seen, expected);
}

// Sixteen radios at the line's pace, one window: its event loop keeps turning
// while they run, as a timer that ticks every 10 ms counts (nothing waits
// for the line in the window's thread), and every radio is written.
TEST_F(FleetWindow, WithSixteenPacedRadiosTheEventLoopKeepsTurning)
{
    const TimingPriority priority;
    WriteSetting(QStringLiteral("Link/VerifyAfterWrite"), QStringLiteral("false"));
    std::vector<std::unique_ptr<RadioSim>> radios;
    for (int i = 0; i < 16; ++i) {
        radios.push_back(std::make_unique<RadioSim>(WideBand + QStringList{"--pace"}));
        ASSERT_TRUE(radios.back()->start()) << radios.back()->log().toStdString();
    }
    StartWithDocument();
    WithFleet([&](frmFleet &dialog) {
        for (const auto &radio : radios)
            AddByHand(dialog, radio->devicePath());
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(10);
        int ticks = 0;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        QElapsedTimer clock;
        clock.start();
        ticker.start();
        ClickButton(dialog, "CmdStart");
        ASSERT_TRUE(WaitUntilEnded(dialog));
        const qint64 elapsed = clock.elapsed();
        ticker.stop();
        const double due = elapsed / 10.0;
        std::printf("sixteen radios: %d of %.0f ticks in %lld ms\n", ticks, due,
                    static_cast<long long>(elapsed));
        ::testing::Test::RecordProperty("ticks_per_due", QString::number(ticks / due, 'f', 3).toStdString());
        EXPECT_GE(ticks, 0.9 * due);
        EXPECT_EQ(Tally(dialog), "Since this window opened: 16 written (0 verified), 0 failed.");
        for (const QString &row : Rows(dialog))
            EXPECT_TRUE(row.endsWith(" | 100 | Written | Written.")) << row.toStdString();
        ClickButton(dialog, "CmdClose");
    });
}

// Stop ends every session at its next frame with the end frame sent; Retry
// Failed starts the stopped radios again, and Escape while they run stops
// them and closes the window once they have ended.
TEST_F(FleetWindow, StopEndsEverySessionAndEscapeClosesOnceTheRadiosHaveEnded)
{
    std::vector<std::unique_ptr<RadioSim>> radios;
    for (int i = 0; i < 2; ++i) {
        radios.push_back(std::make_unique<RadioSim>(WideBand + QStringList{"--pace"}));
        ASSERT_TRUE(radios.back()->start()) << radios.back()->log().toStdString();
    }
    StartWithDocument();
    WithFleet([&](frmFleet &dialog) {
        for (const auto &radio : radios)
            AddByHand(dialog, radio->devicePath());
        // Unchecked: writing without the read back.
        QTest::mouseClick(Control<QCheckBox>(dialog, "ChkVerify"), Qt::LeftButton);
        ClickButton(dialog, "CmdStart");
        const auto writing = [&] {
            return std::all_of(dialog.fleet().radios().begin(), dialog.fleet().radios().end(),
                               [](const FleetRadio &radio) { return radio.percent > 0; });
        };
        ASSERT_TRUE(QTest::qWaitFor(writing, 20000));
        ClickButton(dialog, "CmdStop");
        ASSERT_TRUE(WaitUntilEnded(dialog));
        // Each row and each radio's log row say how far the write came.
        const QRegularExpression stopped(
            " \\| Stopped \\| Stopped at (\\d+)%; the radio may now hold part of "
            "the new data: write it again before using it\\.$");
        QStringList rowPercents;
        for (const QString &row : Rows(dialog)) {
            const QRegularExpressionMatch match = stopped.match(row);
            EXPECT_TRUE(match.hasMatch()) << row.toStdString();
            rowPercents << match.captured(1);
        }
        QStringList logPercents;
        const QRegularExpression logged("^failed: stopped at (\\d+)%$");
        for (const QString &line : LogLines().mid(1))
            for (const QString &field : CsvLineFields(line))
                if (const QRegularExpressionMatch match = logged.match(field); match.hasMatch())
                    logPercents << match.captured(1);
        rowPercents.sort();
        logPercents.sort();
        EXPECT_EQ(logPercents, rowPercents);
        // The end frame went out after the last write frame.
        for (const auto &radio : radios) {
            ASSERT_TRUE(radio->waitForLog("DONE"));
            const QString log = radio->log();
            EXPECT_GT(log.indexOf("DONE"), log.lastIndexOf(" W ")) << log.toStdString();
        }

        ClickButton(dialog, "CmdRetry");
        ASSERT_TRUE(QTest::qWaitFor(writing, 20000));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible()); // until every radio has ended
    });
    EXPECT_FALSE(OpenSettings()->value("Link/VerifyAfterWrite").toBool());
    for (const auto &radio : radios) {
        ASSERT_TRUE(radio->waitForLog("DONE", 2));
        const QString log = radio->log();
        EXPECT_GT(log.lastIndexOf("DONE"), log.lastIndexOf(" W ")) << log.toStdString();
    }
}

// A log that cannot be written: the radio is written all the same, and the
// window shows a warning icon and the log's path and reason.
TEST_F(FleetWindow, ALogThatCannotBeWrittenIsAWarningBesideTheRadios)
{
    WriteSetting(QStringLiteral("Link/VerifyAfterWrite"), QStringLiteral("false"));
    RadioSim radio(WideBand);
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();
    StartWithDocument();
    QTemporaryDir home;
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString folder = AppDataFolder();
    ReadOnlyFolder readOnly(folder);
    if (readOnly.problem().empty()) {
        WithFleet([&](frmFleet &dialog) {
            EXPECT_FALSE(Control<QLabel>(dialog, "imgWarning")->isVisible());
            AddByHand(dialog, radio.devicePath());
            ClickButton(dialog, "CmdStart");
            ASSERT_TRUE(WaitUntilEnded(dialog));
            EXPECT_EQ(Rows(dialog), QStringList{radio.devicePath() + " | 100 | Written | Written."});
            const QString reason = ::geteuid() == 0 ? "Read-only file system" : "Permission denied";
            QLabel *warning = Control<QLabel>(dialog, "lblWarning");
            EXPECT_TRUE(warning->isVisible());
            EXPECT_EQ(warning->text(),
                      "The programming log could not be written: " + ProgrammingLogPath(folder) + ": "
                          + reason);
            QLabel *icon = Control<QLabel>(dialog, "imgWarning");
            EXPECT_TRUE(icon->isVisible());
            EXPECT_FALSE(icon->pixmap().isNull());
            ClickButton(dialog, "CmdClose");
        });
        ASSERT_TRUE(radio.waitForSessionsEnded(1));
    }
    qputenv("XDG_DATA_HOME", dataHome);
    if (!readOnly.problem().empty())
        GTEST_SKIP() << readOnly.problem();
}

} // namespace
