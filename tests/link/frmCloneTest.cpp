// The clone dialog on the offscreen platform, against the simulated radio.
// Message boxes are answered by a timer that sends keys to the active modal
// widget, as a user would.
#include "link/LinkFixtures.h"
#include "clonewindow/OutOfBandQuestion.h"
#include "clonewindow/frmClone.h"
#include "comparewindow/DifferencePanel.h"
#include "imagecompare/DifferenceTexts.h"
#include "fleet/ProgrammingLog.h"
#include "history/DataFolder.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"
#include "link/Handshake.h"
#include "settings/SettingsStore.h"
#include "support/CsvLine.h"
#include "support/MountedFolders.h"
#include "support/RadioSim.h"
#include "support/TestSettings.h"
#include "PseudoTerminal.h"

#include "files/DataFile.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>

using namespace linktest;

namespace {

// A snapshot copied out of the box before its key is sent, so the tests can check it after exec()
// has returned and the box is gone. The last three fields need ModalAnswerer::watch(); without it
// percentText is empty, sinceProgress is -1 and beginEnabled is false.
struct SeenBox {
    QString title;
    QString text;
    QString informative;
    QMessageBox::Icon icon;
    qint64 at;            // ms since the answerer started
    QString percentText;  // the dialog's progress text at that moment
    qint64 sinceProgress; // ms since the session last reported progress (Begin, Retry, an answer)
    bool beginEnabled;    // CmdBegin's state at that moment
};

// Answers every message box that becomes the active modal widget with the key
// `decide` returns for it.
class ModalAnswerer {
public:
    // Starts polling at once, so an answerer must exist before the dialog's exec() is entered. A
    // modal exec() runs its own event loop, which still delivers timer events; that is how a poll
    // gets in while the code that opened the box is blocked.
    explicit ModalAnswerer(std::function<Qt::Key(const SeenBox &)> decide) : decide_(std::move(decide))
    {
        clock_.start();
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    // In order of appearance. OutOfBandQuestion windows are not recorded here but in the counters
    // below, so a test that expects one message box can assert a size of 1 even when that question
    // came first.
    QList<SeenBox> seen;
    QPointer<QLabel> percentLabel;
    // The question about channels outside the band: its rows as
    // "channel | frequency | what happens", and the button clicked.
    bool writeTheRest = true;
    // Rows add up over the questions answered, so the list fits one question only while
    // outOfBandQuestions is 1.
    QStringList outOfBandRows;
    int outOfBandQuestions = 0;

    // Follows the dialog: its progress text, CmdBegin and the session's
    // progress reports, so a box can be timed from the frame that failed.
    void watch(frmClone &dialog)
    {
        // Label and button are kept in QPointers, so a box that outlives the dialog's widgets
        // reads as empty text and a disabled button instead of a dangling pointer.
        percentLabel = dialog.findChild<QLabel *>(QStringLiteral("lblPercent"));
        beginButton_ = dialog.findChild<QPushButton *>(QStringLiteral("CmdBegin"));
        // Naming timer_ as the context ends the connection with the answerer, whose `this` the
        // lambda holds; the tests declare the dialog first, so the session outlives the answerer.
        // Reports of verifySession() and previewSession() are not followed, so sinceProgress
        // counts from the main session's last report.
        QObject::connect(&dialog.session(), &CloneSession::progressChanged, &timer_,
                         [this] { lastProgressAt_ = clock_.elapsed(); });
    }

private:
    void poll()
    {
        // A window stays the active modal widget for a while after its button was clicked, and the
        // timer may fire again in that time. Comparing with the last one handled keeps a question
        // from being counted and clicked twice.
        if (auto *question = qobject_cast<OutOfBandQuestion *>(QApplication::activeModalWidget());
            question && question != handledQuestion_) {
            // Marked before the click, because the click can run code that enters the event loop
            // and polls again.
            handledQuestion_ = question;
            ++outOfBandQuestions;
            QTableWidget *table = question->channelTable();
            for (int row = 0; row < table->rowCount(); ++row)
                outOfBandRows << table->item(row, 0)->text() + " | " + table->item(row, 1)->text() + " | "
                        + table->item(row, 2)->text();
            QTest::mouseClick(writeTheRest ? question->writeRestButton() : question->cancelButton(),
                              Qt::LeftButton);
            return;
        }
        // The same once-only rule as for the question above: null means that no message box is on
        // top, and the box already answered is skipped until another takes its place.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == handled_)
            return;
        handled_ = box;
        const qint64 now = clock_.elapsed();
        // Everything is read while the box is still open, so the dialog's text and button state
        // are those the user would see behind it. The age is -1 as long as no progress was
        // reported, which a check for at least 0 tells apart from a report in the same
        // millisecond.
        SeenBox record{box->windowTitle(),
                       box->text(),
                       box->informativeText(),
                       box->icon(),
                       now,
                       percentLabel ? percentLabel->text() : QString(),
                       lastProgressAt_ < 0 ? -1 : now - lastProgressAt_,
                       beginButton_ && beginButton_->isEnabled()};
        seen << record;
        // decide_ runs before the key goes out, with the box still on the screen. Tests use this
        // to sample other state at the moment of the message, such as the number of refreshes or
        // the diagnostic log.
        QTest::keyClick(box, decide_(record));
    }
    std::function<Qt::Key(const SeenBox &)> decide_;
    QTimer timer_;
    QElapsedTimer clock_;
    // QPointer turns null when the box is destroyed. A plain pointer could match a later box
    // allocated at the same address, which would then be left unanswered.
    QPointer<QMessageBox> handled_;
    QPointer<OutOfBandQuestion> handledQuestion_;
    QPointer<QPushButton> beginButton_;
    qint64 lastProgressAt_ = -1;
};

// Finds a widget of the dialog by object name. A function that returns a value cannot use
// ASSERT_NE, so a missing or renamed control is reported by name here and null goes back to the
// caller.
template <typename T> T *Control(frmClone &dialog, const char *name)
{
    T *control = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Shows the dialog modally, clicks Begin with the mouse and returns exec()'s
// result. A watchdog closes it after `limitMs` so a hang fails the test.
int RunDialog(frmClone &dialog, int limitMs = 20000, bool clickBegin = true)
{
    // Queued before exec() and run by exec()'s event loop, so the click reaches a dialog that is
    // shown and modal. Tests that pass clickBegin = false queue their own first action in the same
    // way.
    QTimer::singleShot(0, &dialog, [&dialog, clickBegin] {
        if (clickBegin)
            QTest::mouseClick(Control<QPushButton>(dialog, "CmdBegin"), Qt::LeftButton);
    });
    bool watchdogFired = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // A message box on top runs an event loop inside the dialog's. It is closed first, since
    // rejecting the dialog alone would leave exec() waiting for the inner loop to return.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        watchdogFired = true;
        if (auto *box = QApplication::activeModalWidget(); box && box != &dialog)
            box->close();
        dialog.reject();
    });
    watchdog.start(limitMs);
    const int result = dialog.exec();
    // The watchdog's reject() gives the same result as Cancel. Without this check a hang would
    // pass in the tests that expect QDialog::Rejected.
    EXPECT_FALSE(watchdogFired) << "the dialog did not end by itself";
    return result;
}

// Return presses the default button: OK on a plain message, Retry on the Retry/Cancel question.
// Against a fault that lasts, this would retry until the watchdog fires, so such tests answer with
// Escape.
Qt::Key Accept(const SeenBox &) { return Qt::Key_Return; }

// A simulated radio started with a random memory and the given options, and
// a program state holding ProgramChannels to write to it.
struct RadioToWrite {
    // The memory is loaded before the simulator starts, so the first frame already meets known
    // bytes. `options` go to the simulator unchanged; band limits are in tenths of a MHz, so
    // "4000" is 400.0 MHz.
    RadioToWrite(unsigned seed, const QStringList &options) : memoryBefore(RandomImage(seed)), sim(options)
    {
        sim.setMemory(memoryBefore.toByteArray());
        // ASSERT_TRUE cannot be used in a constructor, so the outcome is stored and each test
        // asserts `started` before it opens a dialog.
        started = sim.start();
        ProgramChannels(state);
        state.CloneDirection = 1;
    }

    // The reference for the checks after a session: compared as it is where nothing may be
    // written, or as the base onto which the expected write is laid.
    const MemoryImage memoryBefore;
    RadioSim sim;
    ProgramState state;
    bool started = false;
};

} // namespace

TEST(frmClone, ReadCompletesAndRefreshesTheProgramState)
{
    // The radio and the program state start from different random images. A byte the read should
    // bring in but did not, or one it should have left alone, then shows up in the comparison with
    // ExpectedAfterRead.
    const MemoryImage radio = RandomImage(11);
    RadioSim sim;
    sim.setMemory(radio.toByteArray());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();

    ProgramState state;
    state.RadioImage = RandomImage(12);
    const MemoryImage before = state.RadioImage;
    state.CloneDirection = 0;
    // Start limits that differ from the 100 and 550 expected after the read; otherwise the checks
    // in the refresh handler would pass without the dialog having set anything.
    state.BandLow = 136;
    state.BandHigh = 174;
    frmClone dialog(state, state.CloneDirection, nullptr, sim.devicePath());
    EXPECT_EQ(dialog.windowTitle(), "Read data from radio");
    EXPECT_EQ(Control<QPushButton>(dialog, "CmdBegin")->text(), "Read");
    EXPECT_EQ(Control<QPushButton>(dialog, "CmdCancel")->text(), "&Cancel");
    EXPECT_EQ(Control<QLabel>(dialog, "lblPercent")->text(), "Completion percentage:  0%");
    // A read counts 130 steps and a write 116. The percentages in these tests derive from these
    // totals, for example 4 of 130 steps is shown as 3%.
    EXPECT_EQ(Control<QProgressBar>(dialog, "prgPercent")->maximum(), 130);
    // Command1 belongs to the diagnostic mode and is shown when ZQP3_CLONE_DIAGNOSTIC is set.
    // isVisibleTo() is asked because the dialog itself is not on the screen yet, so isVisible()
    // would be false for its other controls too.
    EXPECT_FALSE(Control<QPushButton>(dialog, "Command1")->isVisibleTo(&dialog));
    int refreshes = 0;
    // Checked inside the signal and not after exec(), because the order matters: whoever reloads
    // the grid on readRefresh must already find the new baseline and band limits in the state.
    QObject::connect(&dialog, &frmClone::readRefresh, [&] {
        ++refreshes;
        EXPECT_EQ(state.BaselineImage, state.RadioImage); // taken before the grid reloads
        EXPECT_EQ(state.BandLow, 100);
        EXPECT_EQ(state.BandHigh, 550);
    });

    // Starts at -1 so that a message that never came differs from one that came before any
    // refresh, which would store 0.
    int refreshesAtMessage = -1;
    ModalAnswerer answerer([&](const SeenBox &) {
        refreshesAtMessage = refreshes;
        return Qt::Key_Return;
    });
    answerer.watch(dialog);
    QPushButton *begin = Control<QPushButton>(dialog, "CmdBegin");
    int beginEnabledDuringSession = 0;
    // Adds one for each progress report that finds Begin enabled. The sum has to stay 0, since a
    // click on Begin in that time could start a second session on the same port.
    QObject::connect(&dialog.session(), &CloneSession::progressChanged, &dialog,
                     [&] { beginEnabledDuringSession += begin->isEnabled(); });
    EXPECT_EQ(RunDialog(dialog), QDialog::Accepted);
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].title, "ZQ-P3");
    EXPECT_EQ(answerer.seen[0].text, "Reading completed!");
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Information);
    EXPECT_EQ(answerer.seen[0].percentText, "Completion percentage:  100%");
    EXPECT_EQ(beginEnabledDuringSession, 0);
    EXPECT_TRUE(answerer.seen[0].beginEnabled);
    // "DONE" leaves right after the last answer; the message follows 30 ms
    // later, once it has left the line, without waiting for an answer to it
    // (the radio sends none, so a wait would end in the Retry/Cancel
    // question instead).
    EXPECT_GE(answerer.seen[0].sinceProgress, 30);
    // The upper limit tells the plain completion message from one that came after waiting for an
    // answer that the radio does not send.
    EXPECT_LT(answerer.seen[0].sinceProgress, 2000);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(refreshesAtMessage, 1) << "the grid and title are refreshed before the message";
    EXPECT_EQ(state.RadioImage, ExpectedAfterRead(before, radio));
    EXPECT_EQ(state.BaselineImage, state.RadioImage);
    // exec() can return before the simulator has worked through its input, so its end of the
    // session is awaited instead of checked at once.
    EXPECT_TRUE(sim.waitForSessionsEnded(1));
}

// ProgramChannels has channels 2 and 19 outside 400-480 MHz and channels 3
// and 127 transmitting outside it: the dialog asks once before writing.
TEST(frmClone, ChannelsOutsideTheBandAreListedAndWrittenOnlyWithConsent)
{
    TestSettings isolated; // "Verify after writing" at its default, on
    // Each answer gets a radio, state and dialog of its own, so nothing written in one pass can
    // hide a mistake in the other.
    for (const bool writeTheRest : {false, true}) {
        SCOPED_TRACE(writeTheRest ? "Write the rest" : "Cancel");
        const MemoryImage radioBefore = RandomImage(13);
        RadioSim sim({"--band-low", "4000", "--band-high", "4800"});
        sim.setMemory(radioBefore.toByteArray());
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();

        ProgramState state;
        ProgramChannels(state);
        state.CloneDirection = 1;
        state.BandLow = 400;
        // Copies for the checks at the end. RadioImage is zeroed once the dialog is open, so the
        // image that should reach the radio can no longer be read from the state.
        const MemoryImage imageBefore = state.RadioImage;
        const MemoryImage baselineBefore = state.BaselineImage;
        const ImageGridTexts grid(state);
        frmClone dialog(state, state.CloneDirection, &grid, sim.devicePath());
        EXPECT_EQ(dialog.windowTitle(), "Write data to radio");
        EXPECT_EQ(Control<QPushButton>(dialog, "CmdBegin")->text(), "Write");
        EXPECT_EQ(Control<QProgressBar>(dialog, "prgPercent")->maximum(), 116);
        EXPECT_TRUE(Control<QCheckBox>(dialog, "ChkVerify")->isChecked());
        // Changes after the dialog opened do not reach the radio.
        state.RadioImage.fill(0x00);
        int refreshes = 0;
        QObject::connect(&dialog, &frmClone::readRefresh, [&] { ++refreshes; });

        ModalAnswerer answerer(Accept);
        answerer.watch(dialog);
        answerer.writeTheRest = writeTheRest;
        EXPECT_EQ(RunDialog(dialog), writeTheRest ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(answerer.outOfBandQuestions, 1);
        // The limits themselves are inside the band. Channel 127 receives on 400.00000 and is
        // kept, while its transmit frequency 399.00000 is below 400.0, so it becomes simplex.
        // Channel 2 receives on 481.00000, above 480.0, and is left out altogether. Channel 3
        // receives inside at 470.00000 but transmits at 490.00000.
        EXPECT_EQ(answerer.outOfBandRows,
                  (QStringList{"2 | 481.00000 | left out (the radio gets an empty channel)",
                               "3 | 470.00000 / 490.00000 | transmits on its receive frequency",
                               "19 | 136.90000 | left out (the radio gets an empty channel)",
                               "127 | 400.00000 / 399.00000 | transmits on its receive frequency"}));
        if (writeTheRest) {
            ASSERT_EQ(answerer.seen.size(), 1);
            EXPECT_EQ(
                answerer.seen[0].text,
                "Writing completed!\nChannels left out: 2; made simplex: 2 (outside the radio's band "
                "400.0\u2013480.0 MHz).\nThe radio was written and verified: every byte read back is the "
                "byte written.");
            EXPECT_EQ(answerer.seen[0].percentText, "Verifying:  100%");
            ASSERT_TRUE(sim.waitForSessionsEnded(2)); // the write and the read that checks it
            // The expected data is the image saved before the fill with zeros. This proves that
            // the dialog works on the copy it took when it was created.
            ExpectWrittenRadio(ImageFrom(sim.memory()), radioBefore, imageBefore);
            // The programming log's newest row is this radio's: a document
            // never saved, the channels the band filter changed, the image sent.
            QFile log(ProgrammingLogPath(AppDataFolder()));
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            // trimmed() removes the final line break; without it the last section after '\n' would
            // be empty instead of the newest row.
            const QString last = QString::fromUtf8(log.readAll()).trimmed().section('\n', -1);
            const QStringList fields = CsvLineFields(last);
            ASSERT_EQ(fields.size(), 12) << last.toStdString();
            EXPECT_EQ(fields[1], sim.devicePath());
            // Columns 4 to 10: the radio's band, the document's name, the hash of its file (empty,
            // as it was never saved), the result, the verify column, the channels left out and
            // those made simplex.
            EXPECT_EQ(fields.mid(4, 7),
                      (QStringList{"400.0-480.0 MHz", "Untitled.dat (unsaved changes)", "",
                                   "written, verified", "yes", "2 19", "3 127"}));
            // The length is checked and not the value: 64 characters is what a SHA-256 digest
            // takes in hex, 32 bytes at two digits each.
            EXPECT_EQ(fields[11].size(), 64);
        } else {
            // Cancelling the question ends the dialog without a further message, but the radio
            // still gets its end frame, which the next check waits for.
            EXPECT_TRUE(answerer.seen.isEmpty());
            ASSERT_TRUE(sim.waitForSessionsEnded(1)) << "Cancel sent no DONE\n" << sim.log().toStdString();
            EXPECT_EQ(ImageFrom(sim.memory()), radioBefore);
            // Unchanged memory alone would not show this, as a frame that writes the bytes already
            // there leaves no trace. The simulator's log is searched for write frames as well.
            EXPECT_FALSE(sim.log().contains(" W ")) << sim.log().toStdString();
        }
        EXPECT_EQ(refreshes, 0);
        // The state still holds the zeros this test put there, so neither a write nor a cancelled
        // one copies the dialog's working image back into the program state.
        EXPECT_EQ(state.RadioImage, [] {
            MemoryImage zero;
            zero.fill(0);
            return zero;
        }());
        EXPECT_EQ(state.BaselineImage, baselineBefore);
        EXPECT_EQ(state.BandLow, 400);
    }
}

TEST(frmClone, AnUnusableBandWritesNothingAndSaysWhy)
{
    TestSettings isolated;
    // Limits in tenths of a MHz again: 34451 and 45692 are the 3445.1 and 4569.2 MHz named in the
    // message. The dialog must refuse the band before it asks about single channels, hence the
    // check for no such question below.
    RadioToWrite radio(16, {"--band-low", "34451", "--band-high", "45692"});
    ASSERT_TRUE(radio.started) << radio.sim.log().toStdString();
    frmClone dialog(radio.state, radio.state.CloneDirection, nullptr, radio.sim.devicePath());
    // Escape picks Cancel. Retry would meet the same band again and the question would come back
    // without end.
    ModalAnswerer answerer([](const SeenBox &) { return Qt::Key_Escape; });
    EXPECT_EQ(RunDialog(dialog), QDialog::Rejected);
    EXPECT_EQ(answerer.outOfBandQuestions, 0);
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].title, "Error");
    EXPECT_TRUE(answerer.seen[0].informative.startsWith("The radio reported the band 3445.1\u20134569.2 MHz"))
        << answerer.seen[0].informative.toStdString();
    EXPECT_TRUE(answerer.seen[0].informative.contains("Retry starts over with the handshake"));
    ASSERT_TRUE(radio.sim.waitForSessionsEnded(1));
    EXPECT_EQ(ImageFrom(radio.sim.memory()), radio.memoryBefore);
    EXPECT_FALSE(radio.sim.log().contains(" W ")) << radio.sim.log().toStdString();
}

TEST(frmClone, VerifyNamesTheBytesTheRadioDidNotKeep)
{
    TestSettings isolated;
    // The simulator is told to keep a wrong byte at two addresses, one in a channel and one among
    // the settings. Image offset 0 is address 0xA000 and a channel takes 14 bytes, so channel 5
    // starts at 0xA000 + 4 * 14 = 0xA038 and 0xA03A is its third byte.
    RadioSim sim(
        {"--band-low", "4000", "--band-high", "4800", "--wrong-byte", "0xA03A", "--wrong-byte", "0xAE95"});
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    ProgramChannels(state);
    state.CloneDirection = 1;
    frmClone dialog(state, state.CloneDirection, nullptr, sim.devicePath());
    ModalAnswerer answerer(Accept);
    // Although each write frame went out, bytes that differ on reading back make the dialog end as
    // Rejected, with a critical box in place of the completion message.
    EXPECT_EQ(RunDialog(dialog), QDialog::Rejected);
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);
    const QString text = answerer.seen[0].text;
    EXPECT_TRUE(text.startsWith("The radio was written, but reading it back found 2 bytes"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\n0xA03A (channel 5): wrote 0x")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n0xAE95 (squelch): wrote 0x")) << text.toStdString();
}

TEST(frmClone, CancelDuringTheVerifyLeavesTheRadioAsWrittenAndSaysItWasNotVerified)
{
    TestSettings isolated;
    RadioToWrite radio(17, {"--band-low", "4000", "--band-high", "4800"});
    ASSERT_TRUE(radio.started) << radio.sim.log().toStdString();
    const MemoryImage imageBefore = radio.state.RadioImage;
    frmClone dialog(radio.state, radio.state.CloneDirection, nullptr, radio.sim.devicePath());
    // Cancel, clicked as the verify pass has read its fifth channel.
    QTimer cancelDuringVerify;
    // verifySession() is null until the write is over and the check begins, so it is tested before
    // its progress is read. The timer is stopped ahead of the click so that Cancel is pressed
    // once.
    QObject::connect(&cancelDuringVerify, &QTimer::timeout, [&] {
        if (dialog.verifySession() && dialog.verifySession()->progressValue() >= 5) {
            cancelDuringVerify.stop();
            QTest::mouseClick(Control<QPushButton>(dialog, "CmdCancel"), Qt::LeftButton);
        }
    });
    cancelDuringVerify.start(1);
    ModalAnswerer answerer(Accept);
    EXPECT_EQ(RunDialog(dialog), QDialog::Rejected);
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Warning);
    // Checked by its end, since this message may begin with details of the write itself, such as
    // the channels changed for the band.
    EXPECT_TRUE(answerer.seen[0].text.endsWith("The radio was written, but not verified."))
        << answerer.seen[0].text.toStdString();
    // Two sessions: the write, and the check that was cut short. The cancelled check must be
    // closed with an end frame too, or the simulator would not count it as ended.
    ASSERT_TRUE(radio.sim.waitForSessionsEnded(2));
    ExpectWrittenRadio(ImageFrom(radio.sim.memory()), radio.memoryBefore, imageBefore);
}

// The log names the document's file and hashes that file; when the image the
// window writes is not what the file holds, the name says so.
TEST(frmClone, TheLogSaysWhenTheDocumentDiffersFromItsFile)
{
    TestSettings isolated;
    QTemporaryDir dir;
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited after saving" : "as saved");
        // The band 136.0-500.0 MHz takes in the frequencies that other tests see refused, such as
        // 136.90000 and 490.00000. The image is then sent as it is, and the file name is what
        // differs between the two passes.
        RadioToWrite radio(19, {"--band-low", "1360", "--band-high", "5000"});
        ASSERT_TRUE(radio.started) << radio.sim.log().toStdString();
        radio.state.CurrentFileName = dir.filePath("club.dat");
        // WriteDataFile returns an error text, and an empty one means that the file was written.
        ASSERT_TRUE(datafile::WriteDataFile(radio.state.RadioImage, radio.state.CurrentFileName).isEmpty());
        QFile file(radio.state.CurrentFileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Hashed from the bytes on disk, not from the image in memory, because that is what the
        // log promises to identify.
        const QString sha = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        if (edited)
            radio.state.RadioImage[0xE95] ^= 0x01; // a setting changed in the window
        // Created after the edit, since the dialog takes its copy of the image at this point and a
        // later change would not be noticed.
        frmClone dialog(radio.state, radio.state.CloneDirection, nullptr, radio.sim.devicePath());
        ModalAnswerer answerer(Accept);
        EXPECT_EQ(RunDialog(dialog), QDialog::Accepted);
        QFile log(ProgrammingLogPath(AppDataFolder()));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QStringList fields =
            CsvLineFields(QString::fromUtf8(log.readAll()).trimmed().section('\n', -1));
        ASSERT_EQ(fields.size(), 12);
        EXPECT_EQ(fields[5], edited ? "club.dat (unsaved changes)" : "club.dat");
        // The hash is that of the saved file in both passes. For the edited document it therefore
        // does not describe what was sent; the note beside the name in column 5 tells the reader
        // so.
        EXPECT_EQ(fields[6], sha);
    }
}

// The write stands; the user is told, with a warning, that it is not in the
// log, where the log is and why.
TEST(frmClone, ALogThatCannotBeWrittenIsAWarningNamingItsPathAndWhy)
{
    TestSettings isolated;
    QTemporaryDir home;
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // Set before AppDataFolder() is called, so that the log path, the folder made read-only and
    // the dialog's own log all lie under the temporary home.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString folder = AppDataFolder();
    ReadOnlyFolder readOnly(folder);
    // The body is wrapped in an if rather than skipped right away, because GTEST_SKIP returns from
    // the test and the environment variable has to be put back first.
    if (readOnly.problem().empty()) {
        RadioToWrite radio(20, {"--band-low", "1360", "--band-high", "5000"});
        ASSERT_TRUE(radio.started) << radio.sim.log().toStdString();
        const MemoryImage image = radio.state.RadioImage;
        frmClone dialog(radio.state, radio.state.CloneDirection, nullptr, radio.sim.devicePath());
        ModalAnswerer answerer(Accept);
        EXPECT_EQ(RunDialog(dialog), QDialog::Accepted);
        // The log warning comes before the completion message, and neither replaces the other: the
        // result is still Accepted because the radio was written and verified.
        ASSERT_EQ(answerer.seen.size(), 2);
        EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Warning);
        // Root is not held back by folder permissions, so for that user the folder has to be on a
        // read-only mount, and the system then gives a different reason.
        const QString reason = ::geteuid() == 0 ? "Read-only file system" : "Permission denied";
        EXPECT_EQ(answerer.seen[0].text,
                  "The programming log could not be written: " + ProgrammingLogPath(folder) + ": " + reason);
        EXPECT_TRUE(answerer.seen[1].text.startsWith("Writing completed!"))
            << answerer.seen[1].text.toStdString();
        ASSERT_TRUE(radio.sim.waitForSessionsEnded(2));
        ExpectRadioMemory(ImageFrom(radio.sim.memory()), ExpectedAfterWrite(radio.memoryBefore, image));
    }
    // A variable that was not set before becomes an empty one here, which the XDG base directory
    // rules treat like an unset one.
    qputenv("XDG_DATA_HOME", dataHome);
    if (!readOnly.problem().empty())
        GTEST_SKIP() << readOnly.problem();
}

TEST(frmClone, WriteWithNoChannelsPutsTheRadioInVfoMode)
{
    RadioSim sim;
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    state.BuildDefaultImage(); // all channels empty; 0xAE91 set so the change shows
    state.RadioImage[0xE91] = 0x01;
    state.CloneDirection = 1;
    frmClone dialog(state, state.CloneDirection, nullptr, sim.devicePath()); // texts decoded from the image
    ModalAnswerer answerer(Accept);
    EXPECT_EQ(RunDialog(dialog), QDialog::Accepted);
    ASSERT_TRUE(sim.waitForSessionsEnded(1));
    const MemoryImage radio = ImageFrom(sim.memory());
    // The 0x01 set above must arrive as 0x00, while the byte before it at 0xE90 arrives as it was,
    // so the write changes this one and does not clear the range around it.
    EXPECT_EQ(radio[0xE91], 0x00);
    EXPECT_EQ(radio[0xE90], state.RadioImage[0xE90]);
    EXPECT_EQ(radio[0xED3], 0x09);
    EXPECT_EQ(radio[0xED4], 0x0A);
    EXPECT_EQ(radio[0xED5], 0x1B);
    // The adjustment for an empty channel list is made in the dialog's working copy, so the user's
    // document keeps its own setting.
    EXPECT_EQ(state.RadioImage[0xE91], 0x01);
}

TEST(frmClone, AOneTimeFaultAsksRetryOrCancelAndRetryCompletes)
{
    const MemoryImage radio = RandomImage(14);
    // "silence@5,once" leaves step 5 unanswered the first time and answers it after that. Four
    // steps are done by then, and 4 * 100 / 130 gives the 3% expected in the question.
    RadioSim sim({"--fault", "silence@5,once"});
    sim.setMemory(radio.toByteArray());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    const MemoryImage before = state.RadioImage;
    frmClone dialog(state, state.CloneDirection, nullptr, sim.devicePath());

    ModalAnswerer answerer(Accept); // Retry is the question's default button
    answerer.watch(dialog);
    // Begin and Retry both start at 0%, with CmdBegin disabled.
    QLabel *percent = Control<QLabel>(dialog, "lblPercent");
    QPushButton *begin = Control<QPushButton>(dialog, "CmdBegin");
    QStringList starts;
    // Value 0 is reported when a run starts. Before the Retry the label read 3%, so finding 0%
    // here shows that the label is reset before this slot runs, and that the old figure does not
    // linger into the second run.
    QObject::connect(&dialog.session(), &CloneSession::progressChanged, &dialog, [&](int value) {
        if (value == 0)
            starts << percent->text() + (begin->isEnabled() ? " Begin enabled" : "");
    });
    EXPECT_EQ(RunDialog(dialog), QDialog::Accepted);
    ASSERT_EQ(answerer.seen.size(), 2);
    EXPECT_EQ(answerer.seen[0].title, "Error");
    EXPECT_EQ(answerer.seen[0].text, "Check Connection. Retry or Cancel?");
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(answerer.seen[0].informative.startsWith("no answer"))
        << answerer.seen[0].informative.toStdString();
    EXPECT_EQ(answerer.seen[0].percentText, "Completion percentage:  3%"); // 4 of 130 answered
    EXPECT_TRUE(answerer.seen[0].beginEnabled);
    // Silence: the question comes once the 800 ms after the frame have passed.
    EXPECT_GE(answerer.seen[0].sinceProgress, 800);
    EXPECT_LT(answerer.seen[0].sinceProgress, 2000);
    EXPECT_EQ(starts.join(" | ").toStdString(), "Completion percentage:  0% | Completion percentage:  0%");
    EXPECT_EQ(answerer.seen[1].text, "Reading completed!");
    EXPECT_EQ(answerer.seen[1].percentText, "Completion percentage:  100%");
    // The repeated run must give the same image as one without a fault; nothing from the broken
    // first run may remain.
    EXPECT_EQ(state.RadioImage, ExpectedAfterRead(before, radio));
}

TEST(frmClone, CancelAfterAFaultEndsTheSessionAndAReadKeepsWhatCameIn)
{
    struct Case {
        const char *fault;
        int direction;
        const char *reason;
    };
    // The number after '@' is the step at which the fault strikes. Direction 0 is a read and 1 a
    // write. The reason is the start of the text shown under the question, so each kind of fault
    // is tied to its own wording.
    const Case cases[] = {
        {"wrong-ack@40", 0, "wrong answer"}, {"short@7", 0, "incomplete answer"},
        {"close@60", 0, "port error"},       {"garbage@20", 1, "wrong answer"},
        {"close@3", 1, "port error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        const MemoryImage radio = RandomImage(15);
        RadioSim sim({"--band-low", "4000", "--band-high", "4800", "--fault", c.fault});
        sim.setMemory(radio.toByteArray());
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        ProgramState state;
        // In the write cases these channels lie partly outside 400-480 MHz, so the question about
        // them comes before the fault. The answerer accepts it and does not add it to `seen`.
        ProgramChannels(state);
        state.CloneDirection = c.direction;
        state.BandLow = 136;
        const MemoryImage imageBefore = state.RadioImage;
        const MemoryImage baselineBefore = state.BaselineImage;
        frmClone dialog(state, state.CloneDirection, nullptr, sim.devicePath());
        int refreshes = 0;
        QObject::connect(&dialog, &frmClone::readRefresh, [&] { ++refreshes; });
        // Escape means Cancel. Unlike the fault of the previous test these are not limited to one
        // time, so Return could bring the question back.
        ModalAnswerer answerer([](const SeenBox &) { return Qt::Key_Escape; });
        answerer.watch(dialog);
        const bool lineGone = QByteArray(c.fault).startsWith("close");
        // Holding the device open keeps its number taken once the simulator has
        // closed the line, so a simulator of a test running beside this one
        // cannot get the same device and answer the Cancel.
        const int holdDevice = lineGone ? ::open(qPrintable(sim.devicePath()), O_RDWR | O_NOCTTY) : -1;
        EXPECT_EQ(RunDialog(dialog), QDialog::Rejected);
        if (holdDevice >= 0)
            ::close(holdDevice);
        // Where the line is gone, Cancel cannot send "DONE" and says why.
        ASSERT_EQ(answerer.seen.size(), lineGone ? 2u : 1u);
        if (lineGone) {
            EXPECT_EQ(answerer.seen[1].icon, QMessageBox::Warning);
            EXPECT_TRUE(answerer.seen[1].text.startsWith("cannot open " + sim.devicePath()))
                << answerer.seen[1].text.toStdString();
        }
        EXPECT_EQ(answerer.seen[0].title, "Error");
        EXPECT_TRUE(answerer.seen[0].informative.startsWith(c.reason))
            << answerer.seen[0].informative.toStdString();
        EXPECT_TRUE(answerer.seen[0].beginEnabled);
        // At least 0 means that progress was reported before the box came; the value is -1 if it
        // never was.
        EXPECT_GE(answerer.seen[0].sinceProgress, 0);
        EXPECT_LT(answerer.seen[0].sinceProgress, 2000); // from the frame that met the fault
        if (c.direction == 0) {
            const int step = QByteArray(c.fault).split('@')[1].toInt();
            // Channels answered before the fault came in; the rest is as it was.
            MemoryImage expected = imageBefore;
            // With the fault at step 7, channels 1 to 6 have come in, 6 * 14 = 84 bytes. Channel 7
            // and whatever follows must still hold the bytes from before the read.
            for (int n = 1; n < step; ++n)
                for (int k = 0; k < 14; ++k)
                    expected[ProgramState::ChannelRecordOffset(n) + k] =
                        radio[ProgramState::ChannelRecordOffset(n) + k];
            EXPECT_EQ(state.RadioImage, expected);
            // A partly read image becomes the baseline as well, so after the cancelled read it
            // does not count as an unsaved edit.
            EXPECT_EQ(state.BaselineImage, state.RadioImage);
            EXPECT_EQ(state.BandLow, 100);
            EXPECT_EQ(refreshes, 1);
        } else {
            // A failed write leaves image, baseline and band limits alone and asks for no refresh,
            // since nothing has come in from the radio.
            EXPECT_EQ(state.RadioImage, imageBefore);
            EXPECT_EQ(state.BaselineImage, baselineBefore);
            EXPECT_EQ(state.BandLow, 136);
            EXPECT_EQ(refreshes, 0);
        }
        // A simulator that closed its line has no session left to finish. It ends as a process
        // instead, and this is awaited.
        if (lineGone) {
            EXPECT_TRUE(sim.waitForExit());
        } else {
            EXPECT_TRUE(sim.waitForSessionsEnded(1)) << "Cancel sent no DONE\n" << sim.log().toStdString();
        }
    }
}

TEST(frmClone, TheCloseBoxDuringAReadSendsAndRefreshesNothing)
{
    // Pacing slows the simulated line, so the read is still under way when the dialog is closed at
    // step 2.
    RadioSim sim({"--pace"});
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    state.RadioImage = RandomImage(17);
    const MemoryImage baselineBefore = state.BaselineImage;
    frmClone dialog(state, state.CloneDirection, nullptr, sim.devicePath());
    int refreshes = 0;
    QObject::connect(&dialog, &frmClone::readRefresh, [&] { ++refreshes; });
    QObject::connect(&dialog.session(), &CloneSession::progressChanged, &dialog, [&](int value) {
        if (value == 2)
            dialog.close();
    });
    // The close box differs from Cancel, which sends the end frame and, for a read, refreshes the
    // program. Here the port is simply closed and the state stays as it was.
    EXPECT_EQ(RunDialog(dialog, 5000), QDialog::Rejected);
    EXPECT_FALSE(dialog.session().isPortOpen());
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(state.BaselineImage, baselineBefore);
    // The radio reads the line in order: once it has seen the line close,
    // it would have seen a "DONE" sent before.
    QElapsedTimer wait;
    // The simulator's log trails behind the dialog. qWait() keeps events flowing while the loop
    // waits, and the 3 s limit turns a missing line into a failed check instead of a hang.
    wait.start();
    while (!sim.log().contains("the application closed the line") && wait.elapsed() < 3000)
        QTest::qWait(20);
    EXPECT_TRUE(sim.log().contains("the application closed the line")) << sim.log().toStdString();
    EXPECT_FALSE(sim.log().contains("DONE")) << sim.log().toStdString();
}

TEST(frmClone, CancelBeforeBeginSendsDoneAndARefreshesTheRead)
{
    // One simulator serves both directions, so its log gathers the two end frames that are counted
    // after the loop.
    RadioSim sim;
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    for (const int direction : {0, 1}) {
        ProgramState state;
        state.RadioImage = RandomImage(16);
        state.CloneDirection = direction;
        state.BandHigh = 174;
        frmClone dialog(state, state.CloneDirection, nullptr, sim.devicePath());
        int refreshes = 0;
        QObject::connect(&dialog, &frmClone::readRefresh, [&] { ++refreshes; });
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(Control<QPushButton>(dialog, "CmdCancel"), Qt::LeftButton);
        });
        EXPECT_EQ(RunDialog(dialog, 5000, false), QDialog::Rejected);
        EXPECT_EQ(refreshes, direction == 0 ? 1 : 0);
        // The random image differs from the fresh baseline, so the two are equal just when Cancel
        // took the image over as the new baseline, which it does for a read and not for a write.
        EXPECT_EQ(state.BaselineImage == state.RadioImage, direction == 0);
        EXPECT_EQ(state.BandHigh, direction == 0 ? 550 : 174);
    }
    // The radio heard "DONE" twice, outside a session.
    QElapsedTimer wait;
    wait.start();
    while (sim.log().count("DONE frame outside a session") < 2 && wait.elapsed() < 2000)
        QTest::qWait(20);
    // The wait ends at two or more, so this exact count also catches an end frame sent twice.
    EXPECT_EQ(sim.log().count("DONE frame outside a session"), 2) << sim.log().toStdString();
}

TEST(frmClone, APortThatCannotBeOpenedShowsTheSystemsTextAndEnablesBegin)
{
    ProgramState state;
    frmClone dialog(state, state.CloneDirection, nullptr, "/dev/zqp3-no-such-device");
    QPushButton *begin = Control<QPushButton>(dialog, "CmdBegin");
    bool enabledAfter = false;
    ModalAnswerer answerer([&](const SeenBox &) {
        // The state of Begin matters after the message has closed, so it is sampled 50 ms later.
        // The dialog stays open after a failure to open the port, so the test has to reject it;
        // otherwise the watchdog would.
        QTimer::singleShot(50, &dialog, [&] {
            enabledAfter = begin->isEnabled();
            dialog.reject();
        });
        return Qt::Key_Return;
    });
    EXPECT_EQ(RunDialog(dialog, 5000), QDialog::Rejected);
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].title, "ZQ-P3");
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(answerer.seen[0].text.contains("/dev/zqp3-no-such-device"));
    EXPECT_TRUE(enabledAfter);
}

TEST(frmClone, CancelOnAPortThatCannotBeOpenedSaysWhyAndStillRefreshesTheRead)
{
    ProgramState state;
    state.RadioImage = RandomImage(18);
    frmClone dialog(state, state.CloneDirection, nullptr, "/dev/zqp3-no-such-device");
    int refreshes = 0;
    QObject::connect(&dialog, &frmClone::readRefresh, [&] { ++refreshes; });
    ModalAnswerer answerer(Accept);
    // Cancel is pressed without Begin, so the port is first opened to send the end frame. That
    // fails, and the failure must not hold back the refresh that a cancelled read owes the
    // program.
    QTimer::singleShot(0, &dialog,
                       [&] { QTest::mouseClick(Control<QPushButton>(dialog, "CmdCancel"), Qt::LeftButton); });
    EXPECT_EQ(RunDialog(dialog, 5000, false), QDialog::Rejected);
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].title, "ZQ-P3");
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(answerer.seen[0].text.startsWith("cannot open /dev/zqp3-no-such-device: "))
        << answerer.seen[0].text.toStdString();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(state.BaselineImage, state.RadioImage);
}

TEST(frmClone, DiagnosticLogShowsFramesAndKeepsTheDialogOpen)
{
    // The dialog picks the variable up while it is constructed, so it is removed again right after
    // that and does not reach the dialogs of later tests.
    qputenv("ZQP3_CLONE_DIAGNOSTIC", "1");
    RadioSim sim;
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    frmClone dialog(state, state.CloneDirection, nullptr, sim.devicePath());
    qunsetenv("ZQP3_CLONE_DIAGNOSTIC");
    QPushButton *toggle = Control<QPushButton>(dialog, "Command1");
    ASSERT_TRUE(toggle->isVisibleTo(&dialog));
    EXPECT_EQ(toggle->text(), "调试：关");
    // Measured before the toggle: switching the log on must make the dialog taller, so that there
    // is room for the text.
    const int closedHeight = dialog.height();
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(dialog.DiagnosticMode());
    EXPECT_EQ(toggle->text(), "调试：开");
    EXPECT_GT(dialog.height(), closedHeight);

    QString logAtCompletion;
    // The log is copied while the completion message is open. In diagnostic mode the dialog does
    // not close itself after a finished read, which is why it is rejected here and the result is
    // Rejected.
    ModalAnswerer answerer([&](const SeenBox &) {
        logAtCompletion = Control<QPlainTextEdit>(dialog, "Text1")->toPlainText();
        QTimer::singleShot(50, &dialog, [&] { dialog.reject(); }); // stays open: close it
        return Qt::Key_Return;
    });
    EXPECT_EQ(RunDialog(dialog), QDialog::Rejected);
    EXPECT_TRUE(logAtCompletion.startsWith("PC       : &H5A  &H51  &H50  &H47  &H4D  &H58  \n"))
        << logAtCompletion.left(200).toStdString();
    EXPECT_TRUE(logAtCompletion.contains("RADIO: &H06  ")) << logAtCompletion.left(400).toStdString();
    EXPECT_TRUE(logAtCompletion.contains("PC       : &H44  &H4F  &H4E  &H45  "));
    EXPECT_TRUE(logAtCompletion.contains("           Complete!! "));
}

TEST(frmClone, DiagnosticLogRecordsAFailureAndCancelKeepsTheLogInView)
{
    qputenv("ZQP3_CLONE_DIAGNOSTIC", "1");
    // Step 3 is never answered, so each attempt ends at the same frame and the log text can be
    // compared word for word.
    RadioSim sim({"--fault", "silence@3"});
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    frmClone dialog(state, state.CloneDirection, nullptr, sim.devicePath());
    qunsetenv("ZQP3_CLONE_DIAGNOSTIC");
    QTest::mouseClick(Control<QPushButton>(dialog, "Command1"), Qt::LeftButton);
    ASSERT_TRUE(dialog.DiagnosticMode());

    QString logAtQuestion;
    bool visibleAfterCancel = false;
    ModalAnswerer answerer([&](const SeenBox &) {
        logAtQuestion = Control<QPlainTextEdit>(dialog, "Text1")->toPlainText();
        // Runs once the question is closed. If Cancel had closed the dialog, as it does without
        // the log, this would find it hidden or not run at all, and visibleAfterCancel would stay
        // false.
        QTimer::singleShot(50, &dialog, [&] {
            visibleAfterCancel = dialog.isVisible();
            dialog.reject();
        });
        return Qt::Key_Escape; // Cancel
    });
    EXPECT_EQ(RunDialog(dialog), QDialog::Rejected);
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].title, "Error");
    // The frame that got no answer: &H0E asks for 14 bytes and &HA0 &H1C is the address 0xA01C,
    // which is 0xA000 + 2 * 14, the start of channel 3. This agrees with step 3 in the Chinese
    // text below it.
    const QString failure = QStringLiteral("PC       : &H52  &H0E  &HA0  &H1C  \n"
                                           "           Error!! \n"
                                           "当前步（加开头两次应答共）：3\n"
                                           "发送器状态：False\n"
                                           "缓冲期数据个数：0  0\n"
                                           "最近端口事件代码= ");
    EXPECT_TRUE(logAtQuestion.contains(failure)) << logAtQuestion.right(300).toStdString();
    EXPECT_TRUE(logAtQuestion.endsWith("\n\n")) << logAtQuestion.right(100).toStdString();
    EXPECT_TRUE(visibleAfterCancel);
    // Keeping the dialog open for the log must not change what Cancel does on the line: the radio
    // still gets its end frame.
    EXPECT_TRUE(sim.waitForSessionsEnded(1)) << "Cancel sent no DONE";
}

TEST(frmClone, AnUnusableHandshakeSettingFallsBackToTheDefaultAndSaysSo)
{
    TestSettings isolated;
    // Stored before the dialog is built, since the handshake is settled in its constructor. Both
    // this value and "QWERTY" below have six characters, so length is not what makes this one
    // unusable.
    OpenSettings()->setValue(HandshakeSettingName, "ZQ-P3!");
    ProgramState state;
    frmClone dialog(state, state.CloneDirection, nullptr, "/dev/null");
    EXPECT_EQ(dialog.session().handshake(), QByteArray(DefaultHandshake));
    QLabel *warning = Control<QLabel>(dialog, "lblWarning");
    EXPECT_TRUE(warning->isVisibleTo(&dialog));
    EXPECT_TRUE(warning->text().contains("ZQ-P3!"));

    OpenSettings()->setValue(HandshakeSettingName, "QWERTY");
    // A second dialog is needed to see the new setting. Its warning has to be hidden, which shows
    // that the label depends on the value found and is not left on.
    frmClone valid(state, state.CloneDirection, nullptr, "/dev/null");
    EXPECT_EQ(valid.session().handshake(), QByteArray("QWERTY"));
    EXPECT_FALSE(Control<QLabel>(valid, "lblWarning")->isVisibleTo(&valid));
}

// In Chinese every text of the dialog is Chinese: the reason under the
// Retry/Cancel question, the handshake setting's warning and the port hint.
TEST(frmClone, FailureDetailsWarningsAndHintsFollowTheLanguage)
{
    TestSettings isolated;
    OpenSettings()->setValue(HandshakeSettingName, "ZQ-P3!");
    // Step 0 is the handshake, so the radio never answers at all. That is the case for which the
    // text has to name the cable and the power switch as likely causes.
    RadioSim sim({"--fault", "silence@0"});
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    state.LanguageIndex = 1;
    frmClone dialog(state, CloneRead, nullptr, sim.devicePath());
    QLabel *warning = Control<QLabel>(dialog, "lblWarning");
    EXPECT_TRUE(warning->text().startsWith(QStringLiteral("设置“Link/Handshake”的值为“ZQ-P3!”")))
        << warning->text().toStdString();

    ModalAnswerer answerer([](const SeenBox &) { return Qt::Key_Escape; });
    answerer.watch(dialog);
    EXPECT_EQ(RunDialog(dialog), QDialog::Rejected);
    // At least one box: this test is about the wording of the first one, which is compared in full
    // below.
    ASSERT_GE(answerer.seen.size(), 1);
    // The session's reason, then the likely cause and what to do.
    EXPECT_EQ(answerer.seen[0].informative,
              QStringLiteral("800 毫秒内 握手（第 0 步） 无应答\n\n可能的原因：%1 "
                             "上没有任何应答：对讲机没有响应。\n处理方法：请检查编程线是否"
                             "完全插入对讲机的插孔，对讲机是否已开机并处于编程状态，然后重试。")
                  .arg(sim.devicePath()))
        << answerer.seen[0].informative.toStdString();

    // A device another port holds is refused with the permission hint.
    PseudoTerminal device;
    std::string error;
    ASSERT_TRUE(device.open(error, PseudoTerminal::DeviceSide::Kept)) << error;
    const QString path = QString::fromStdString(device.devicePath());
    // Qt opens serial ports for exclusive use, so while `holder` has the device a second open is
    // refused by the system.
    QSerialPort holder(path);
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    // A session without a dialog, so its language and device path have to be set by hand.
    // errorString() is then checked at the source instead of through a message box.
    CloneSession session(CloneRead, state.RadioImage, nullptr);
    session.setLanguageIndex(1);
    session.setDevicePath(path);
    EXPECT_FALSE(session.Begin());
    EXPECT_TRUE(session.errorString().startsWith(QStringLiteral("无法打开 %1：").arg(path)))
        << session.errorString().toStdString();
    EXPECT_TRUE(session.errorString().contains(QStringLiteral("dialout 组")))
        << session.errorString().toStdString();
}

// Show Changes reads the radio (and changes nothing in it) and lists what the
// write, after the band filter, would change.
TEST(frmClone, ShowChangesListsWhatTheWriteWouldChangeAndLeavesTheRadioAlone)
{
    TestSettings isolated;
    RadioToWrite radio(18, {"--band-low", "4000", "--band-high", "4800"});
    ASSERT_TRUE(radio.started) << radio.sim.log().toStdString();
    frmClone dialog(radio.state, radio.state.CloneDirection, nullptr, radio.sim.devicePath());
    QStringList rows;
    int channelRows = 0;
    QTimer closeChanges;
    // The list of changes is modal and blocks the code that opened it, so it is looked for by
    // object name from a timer. No ModalAnswerer runs here: an unexpected message box would stay
    // open until the watchdog fails the test.
    QObject::connect(&closeChanges, &QTimer::timeout, [&] {
        auto *changes = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!changes || changes->objectName() != "ChangesDialog")
            return;
        // Stopped before the Escape key, so that the list is read once even if the window is slow
        // to close.
        closeChanges.stop();
        auto *panel = changes->findChild<DifferencePanel *>();
        if (panel) {
            const auto differenceRows = DifferenceRows(panel->differences(), 0);
            for (const DifferenceRow &row : differenceRows) {
                rows << row.what;
                channelRows += row.group == DifferenceGroup::Channels;
            }
        }
        QTest::keyClick(changes, Qt::Key_Escape);
        // Show Changes returns to the clone dialog, which would then wait for the user. The reject
        // is queued so that it runs after the list has begun to close.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
    });
    closeChanges.start(5);
    QTimer::singleShot(0, &dialog, [&dialog] {
        QTest::mouseClick(Control<QPushButton>(dialog, "CmdShowChanges"), Qt::LeftButton);
    });
    RunDialog(dialog, 20000, false);
    // Random radio bytes against programmed channels: every channel differs,
    // channel 2 (left out by the band filter) among them.
    EXPECT_GE(channelRows, 100) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains("Channel 2: Rx Freq") || rows.join('\n').contains("Channel 2"))
        << rows.mid(0, 10).join('\n').toStdString();
    // Reading for the comparison is a full session of its own and has to be closed with the end
    // frame, though nothing was written.
    ASSERT_TRUE(radio.sim.waitForSessionsEnded(1));
    EXPECT_EQ(ImageFrom(radio.sim.memory()), radio.memoryBefore);
    EXPECT_FALSE(radio.sim.log().contains(" W ")) << radio.sim.log().toStdString();
}

// A band that holds none of the sample file's channels (761.1-921.7 MHz, a
// garbled handshake seen in use) ends the write before its first write frame,
// with the end frame sent; the question names the band and the cause, and
// the channels are never offered for "Write the rest".
TEST(frmClone, ABandThatHoldsNoneOfTheChannelsWritesNothing)
{
    TestSettings isolated;
    const datafile::ReadResult sample = datafile::ReadDataFile(ZQP3_SAMPLE_DATA);
    // If the sample file could not be read, an empty image would leave no channels to judge, and
    // the count of 10 in the message would be wrong for the wrong reason.
    ASSERT_EQ(sample.status, datafile::ReadResult::Status::Ok);
    const MemoryImage radioBefore = RandomImage(31);
    RadioSim sim({"--band-low", "7611", "--band-high", "9217"});
    sim.setMemory(radioBefore.toByteArray());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    state.RadioImage = sample.image;
    state.CloneDirection = 1;
    const QStringList logBefore = [] {
        QFile log(ProgrammingLogPath(AppDataFolder()));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split('\n') : QStringList();
    }();
    frmClone dialog(state, state.CloneDirection, nullptr, sim.devicePath());
    ModalAnswerer answerer([](const SeenBox &) { return Qt::Key_Escape; }); // Cancel
    // If the question did appear, it would be accepted and the write would go ahead, so the checks
    // on the radio's memory would fail as well as the count of questions.
    answerer.writeTheRest = true;
    EXPECT_EQ(RunDialog(dialog), QDialog::Rejected);
    EXPECT_EQ(answerer.outOfBandQuestions, 0);
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].title, "Error");
    EXPECT_EQ(
        answerer.seen[0].informative,
        "The radio reported the band 761.1\u2013921.7 MHz, and none of the 10 programmed channels of the "
        "data file lies in it: its answer to the handshake looks garbled, or it comes from a radio for "
        "another band. Nothing was written. Retry starts over with the handshake.");
    ASSERT_TRUE(sim.waitForSessionsEnded(1)) << "no end frame\n" << sim.log().toStdString();
    EXPECT_EQ(ImageFrom(sim.memory()), radioBefore);
    EXPECT_FALSE(sim.log().contains(": W ")) << sim.log().toStdString();
}

// Cancel, or Escape, during the write frames of a paced write: the end frame
// goes out, the user is told the radio may hold part of the new data and must
// be written again, and the programming log has the row. While the write
// runs, nothing can start a second session on the port.
TEST(frmClone, StoppingAWritePartWaySendsTheEndFrameSaysSoAndLogsTheRow)
{
    TestSettings isolated;
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        // Pacing stretches the write, so a timer that looks each millisecond can act in the middle
        // of it.
        RadioToWrite radio(escape ? 32 : 33, {"--band-low", "4000", "--band-high", "4800", "--pace"});
        ASSERT_TRUE(radio.started) << radio.sim.log().toStdString();
        frmClone dialog(radio.state, radio.state.CloneDirection, nullptr, radio.sim.devicePath());
        QStringList enabledWhileWriting;
        QTimer stopAtAThird;
        QObject::connect(&stopAtAThird, &QTimer::timeout, [&] {
            // 35 * 100 / 116 is 30.17, which gives the lower limit of 30 for the percentage in the
            // message.
            if (dialog.session().progressValue() < 35) // about 30 % of 116 frames
                return;
            stopAtAThird.stop();
            // Looked at before the write is stopped, because these controls may be enabled again
            // afterwards. Names are gathered so that a failure says which control was open to a
            // click.
            for (const char *name : {"CmdBegin", "CmdShowChanges", "ChkVerify"})
                if (dialog.findChild<QWidget *>(name)->isEnabled())
                    enabledWhileWriting << name;
            if (escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(Control<QPushButton>(dialog, "CmdCancel"), Qt::LeftButton);
        });
        stopAtAThird.start(1);
        ModalAnswerer answerer(Accept); // "Write the rest", then OK
        EXPECT_EQ(RunDialog(dialog, 60000), QDialog::Rejected);
        EXPECT_TRUE(enabledWhileWriting.isEmpty()) << enabledWhileWriting.join(' ').toStdString();

        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Warning);
        const QRegularExpressionMatch said =
            QRegularExpression("^The write was stopped at (\\d+)%\\. The radio may now hold part of the new "
                               "data: write it again before using the radio\\.$")
                .match(answerer.seen[0].text);
        ASSERT_TRUE(said.hasMatch()) << answerer.seen[0].text.toStdString();
        EXPECT_GE(said.captured(1).toInt(), 30);

        // The end frame after the last write frame; the radio holds the rows
        // of the frames it stored, byte for byte.
        ASSERT_TRUE(radio.sim.waitForSessionsEnded(1)) << radio.sim.log().toStdString();
        const QString log = radio.sim.log();
        // The last write frame has to come before the end frame; a frame still queued after it
        // would reach a radio that has left the session.
        EXPECT_GT(log.indexOf("DONE"), log.lastIndexOf(": W ")) << log.toStdString();
        const int stored = int(log.count(": W "));
        // The limits prove that the write really was stopped part way. At 115 or more there would
        // be nothing missing and the message would be untested.
        ASSERT_GE(stored, 35);
        ASSERT_LT(stored, 115);
        MemoryImage expected = radio.memoryBefore;
        // Step 0 is the handshake and stores nothing, so the rows begin at step 1. Each write
        // frame in the simulator's log stands for one step, in order.
        for (int step = 1; step <= stored; ++step) {
            const auto range = WriteStepRange(step);
            for (int i = 0; i < range->length; ++i) {
                // Ranges carry radio addresses while images are indexed from 0: address 0xAE91
                // less the base 0xA000 is offset 0xE91.
                const int offset = range->address - MemoryImage::BaseAddress + i;
                // Taken from the session's working image and not from the program state, because
                // the band filter has changed channels in it before the first frame.
                expected[offset] = dialog.session().workImage()[offset];
            }
        }
        ExpectRadioMemory(ImageFrom(radio.sim.memory()), expected);

        QFile programmingLog(ProgrammingLogPath(AppDataFolder()));
        ASSERT_TRUE(programmingLog.open(QIODevice::ReadOnly));
        const QString last = QString::fromUtf8(programmingLog.readAll()).trimmed().section('\n', -1);
        const QStringList fields = CsvLineFields(last);
        EXPECT_TRUE(fields.contains(radio.sim.devicePath())) << last.toStdString();
        // The percentage in the log must be the one the user was shown, so it is taken from the
        // message and not calculated again.
        EXPECT_TRUE(fields.contains("failed: stopped at " + said.captured(1) + "%")) << last.toStdString();
    }
}

// Show Changes and the read that checks a write are sessions on the port
// too: while either runs, Begin, Show Changes and the verify box wait.
TEST(frmClone, NoSecondSessionStartsWhileShowChangesOrTheVerifyRuns)
{
    TestSettings isolated;
    RadioToWrite radio(34, {"--band-low", "4000", "--band-high", "4800"});
    ASSERT_TRUE(radio.started) << radio.sim.log().toStdString();
    frmClone dialog(radio.state, radio.state.CloneDirection, nullptr, radio.sim.devicePath());
    QStringList enabled;
    const auto note = [&](const char *when) {
        for (const char *name : {"CmdBegin", "CmdShowChanges", "ChkVerify"})
            if (dialog.findChild<QWidget *>(name)->isEnabled())
                enabled << QString("%1 during %2").arg(name, when);
    };
    int previewChecks = 0;
    int verifyChecks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The counter is raised only when a session exists and is past step 5, so `note` runs on
        // the first such poll. Later polls may come after the session has ended, when enabled
        // controls are right.
        if (dialog.previewSession() && dialog.previewSession()->progressValue() > 5 && previewChecks++ == 0)
            note("Show Changes");
        if (dialog.verifySession() && dialog.verifySession()->progressValue() > 5 && verifyChecks++ == 0)
            note("the verify");
        // The changes listed: close them and write.
        if (auto *changes = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            changes && changes->objectName() == "ChangesDialog") {
            QTest::keyClick(changes, Qt::Key_Escape);
            // Queued so that the click on Begin comes after Escape has been handled. The write,
            // its question and the verify then follow in the same exec().
            QTimer::singleShot(0, &dialog, [&dialog] {
                QTest::mouseClick(Control<QPushButton>(dialog, "CmdBegin"), Qt::LeftButton);
            });
        }
    });
    watch.start(1);
    QTimer::singleShot(0, &dialog, [&dialog] {
        QTest::mouseClick(Control<QPushButton>(dialog, "CmdShowChanges"), Qt::LeftButton);
    });
    ModalAnswerer answerer(Accept);
    EXPECT_EQ(RunDialog(dialog, 30000, false), QDialog::Accepted);
    // Without this an empty list could mean that the timer never caught either session running,
    // and the test would pass having checked nothing.
    EXPECT_EQ(previewChecks > 0 && verifyChecks > 0, true);
    EXPECT_TRUE(enabled.isEmpty()) << enabled.join(", ").toStdString();
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_TRUE(answerer.seen[0].text.endsWith("every byte read back is the byte written."))
        << answerer.seen[0].text.toStdString();
}
