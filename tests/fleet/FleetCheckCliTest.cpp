// zqp3-cli check: several radios read at once and compared with a data file
// as a write would have put it there.
#include "files/DataFile.h"
#include "fleet/ProgrammingLog.h"
#include "link/LinkFixtures.h"
#include "model/ProgramState.h"
#include "support/CliRun.h"
#include "support/CsvLine.h"
#include "support/RadioSim.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace linktest;

namespace {

const QStringList kUhf{"--band-low", "4000", "--band-high", "4800"};

// Output ends in a newline, so a plain split would give an empty last entry. Dropping empty parts
// lets the tests compare whole lists: "a\nb\n" becomes two lines.
QStringList Lines(const QString &text) { return text.split('\n', Qt::SkipEmptyParts); }

// Keeps the order of the list, and the summary lines expected from check below rely on that order.
QStringList Ports(const QList<const RadioSim *> &radios)
{
    QStringList args;
    for (const RadioSim *radio : radios)
        args << "--port" << radio->devicePath();
    return args;
}

} // namespace

// Two radios written with the file, one whose channel 1 was changed since and
// one that never answers.
TEST(FleetCheckCli, OneLinePerRadioTheDifferencesAfterTheirDeviceAndTheStatusSaysTheWorst)
{
    QTemporaryDir data;
    // The programming log lies under this data folder. A temporary one makes the row count at the
    // end exact, and the guard puts the old value back even when an ASSERT leaves the test early.
    const QByteArray dataHomeBefore = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHomeBefore); });
    ProgramState state;
    ProgramChannels(state);
    QTemporaryDir dir;
    const QString in = dir.filePath("club.dat");
    ASSERT_TRUE(datafile::WriteDataFile(state.RadioImage, in).isEmpty());

    RadioSim same(kUhf);
    RadioSim alsoSame(kUhf);
    // Both radios start from the same memory and get the same file with the same band, so one
    // count of write frames can later stand for both.
    for (RadioSim *radio : {&same, &alsoSame}) {
        radio->setMemory(RandomImage(51).toByteArray());
        ASSERT_TRUE(radio->start()) << radio->log().toStdString();
    }
    const CliRun write = RunCli(
        {"write", "--drop-out-of-band", "--port", same.devicePath(), "--port", alsoSame.devicePath(), in});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    // Session counts add up over the radio's life. The memory copied below has to be what the
    // finished write left, so wait for the session to end first.
    ASSERT_TRUE(same.waitForSessionsEnded(1));
    ASSERT_TRUE(alsoSame.waitForSessionsEnded(1));
    QByteArray changedMemory = same.memory();
    // Flipping the lowest bit of one byte keeps the rest of the memory equal to the written radio,
    // so the differences found come from channel 1 alone.
    changedMemory[ProgramState::ChannelRecordOffset(1)] ^= 0x01; // a digit of its receive frequency
    RadioSim changed(kUhf);
    changed.setMemory(changedMemory);
    ASSERT_TRUE(changed.start());
    RadioSim silent(kUhf + QStringList{"--silent"});
    ASSERT_TRUE(silent.start());
    // Baseline for the end of the test. It must be above zero, or the later equal counts would
    // also hold for a log that shows no write frames at all.
    const qsizetype writeFrames = same.log().count(": W ");
    ASSERT_GT(writeFrames, 0);

    // What the changed radio differs in, as diff prints it.
    const CliRun diff = RunCli({"diff", "--port", changed.devicePath(), "--as-written", in});
    ASSERT_EQ(diff.exitCode, 1) << diff.err.toStdString();
    QStringList changedLines;
    // The expected lines come from diff itself, with the device put in front, so check is held to
    // the same list in the same wording.
    for (const QString &line : Lines(diff.out))
        changedLines << changed.devicePath() + ": " + line;
    ASSERT_FALSE(changedLines.isEmpty());
    EXPECT_TRUE(changedLines[0].startsWith(changed.devicePath() + ": channel 1: Rx Freq: 470.00000 -> "))
        << changedLines[0].toStdString();
    // The number in brackets counts the difference lines printed for that radio: one line gives
    // "differs (1)".
    const QString differs = changed.devicePath() + QString(": differs (%1)").arg(changedLines.size());

    const CliRun three = RunCli(QStringList{"check"} + Ports({&same, &changed, &silent}) + QStringList{in});
    // The exit status is that of the worst result: 3 for a radio that failed, even though another
    // one differs, which alone would give 1.
    EXPECT_EQ(three.exitCode, 3) << three.err.toStdString();
    const QString failed = silent.devicePath() + ": failed: no answer to the handshake (step 0)";
    // Difference lines come first, then one summary line per radio in the order of the --port
    // arguments, whichever radio ends first.
    EXPECT_EQ(Lines(three.out), changedLines + QStringList({same.devicePath() + ": same", differs, failed}))
        << three.out.toStdString();
    for (const QString &line : Lines(three.err)) {
        EXPECT_TRUE(line.startsWith(same.devicePath() + ": ") || line.startsWith(changed.devicePath() + ": ")
                    || line.startsWith(silent.devicePath() + ": "))
            << line.toStdString();
    }
    EXPECT_TRUE(
        three.err.contains(silent.devicePath() + ": zqp3-cli check: Likely cause: Nothing came back on "))
        << three.err.toStdString();

    // Without the silent radio the worst result left is a difference, so the status drops from 3
    // to 1 while the lines for these two radios stay as they were.
    const CliRun two = RunCli(QStringList{"check"} + Ports({&same, &changed}) + QStringList{in});
    EXPECT_EQ(two.exitCode, 1) << two.err.toStdString();
    EXPECT_EQ(Lines(two.out), changedLines + QStringList({same.devicePath() + ": same", differs}));

    const CliRun allSame = RunCli(QStringList{"check"} + Ports({&same, &alsoSame}) + QStringList{in});
    EXPECT_EQ(allSame.exitCode, 0) << allSame.err.toStdString();
    EXPECT_EQ(Lines(allSame.out),
              (QStringList{same.devicePath() + ": same", alsoSame.devicePath() + ": same"}));

    // The checks wrote nothing: no write frame but the write's own.
    ASSERT_TRUE(same.waitForSessionsEnded(4));
    // This radio took part in the write and the last check, 2 sessions; the first one took part in
    // the write and all three checks, 4 sessions.
    ASSERT_TRUE(alsoSame.waitForSessionsEnded(2));
    EXPECT_EQ(same.log().count(": W "), writeFrames);
    EXPECT_EQ(alsoSame.log().count(": W "), writeFrames);
    EXPECT_FALSE(changed.log().contains(": W ")) << changed.log().toStdString();
    EXPECT_FALSE(silent.log().contains(": W "));
    // One diff and two checks read this radio, which makes 3 sessions. Its memory is compared
    // after the last of them has ended.
    ASSERT_TRUE(changed.waitForSessionsEnded(3));
    EXPECT_EQ(changed.memory(), changedMemory);

    // The write's two rows, then one row per radio checked.
    QFile log(ProgrammingLogPath(QDir(data.path()).filePath("ZQ-P3")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList rows = Lines(QString::fromUtf8(log.readAll()));
    // The header, 2 rows of the write, then 3, 2 and 2 rows of the checks make 10. The diff run
    // adds no row.
    ASSERT_EQ(rows.size(), 1 + 2 + 3 + 2 + 2) << rows.join('\n').toStdString();
    QStringList firstCheck;
    // Index 3 is the first row after the header and the two write rows, so these are the rows of
    // the check with the silent radio.
    for (const QString &row : rows.mid(3, 3)) {
        const QStringList fields = CsvLineFields(row);
        ASSERT_EQ(fields.size(), 12) << row.toStdString();
        EXPECT_EQ(fields[5], "club.dat");
        EXPECT_EQ(fields[6].size(), 64);
        EXPECT_EQ(fields[8], "no");
        EXPECT_EQ(fields.mid(9), (QStringList{"", "", ""})); // nothing sent
        firstCheck << fields[1] + " " + fields[3] + " " + fields[7];
    }
    // Both lists are sorted before they are compared, so the test doesn't depend on the order in
    // which the radios were logged.
    firstCheck.sort();
    const QString radioId = QByteArray("ZQP3-SIMULATED").toHex();
    // The silent radio never gave an id. Its empty field leaves two spaces between the device and
    // the result.
    QStringList expected{same.devicePath() + " " + radioId + " checked: same",
                         changed.devicePath() + " " + radioId
                             + QString(" checked: differs (%1)").arg(changedLines.size()),
                         silent.devicePath() + "  failed: no answer to the handshake (step 0)"};
    expected.sort();
    EXPECT_EQ(firstCheck, expected);
}
