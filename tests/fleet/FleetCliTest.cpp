// zqp3-cli write and read with several radios at once, and the programming log.
#include "files/DataFile.h"
#include "fleet/ProgrammingLog.h"
#include "imagecompare/CompareRanges.h"
#include "imagecompare/ImageAsWritten.h"
#include "model/ImageGridTexts.h"
#include "link/LinkFixtures.h"
#include "model/ProgramState.h"
#include "support/CliRun.h"
#include "support/CsvLine.h"
#include "support/MountedFolders.h"
#include "support/RadioSim.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>
#include <vector>

using namespace linktest;

namespace {

// A data folder of its own for the tool runs of one test.
class DataFolder {
public:
    DataFolder()
    {
        // The variable belongs to the whole process, so the old value is kept for the destructor.
        // A test has to create this object before it runs the tool, or the rows land in another
        // folder.
        before_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path()));
    }
    // The destructor body runs before the members are destroyed, so the variable no longer points
    // at the temporary folder when that folder is removed.
    ~DataFolder() { qputenv("XDG_DATA_HOME", before_); }
    QStringList logLines() const
    {
        // The path is spelled out here instead of taken from ProgrammingLogPath, so the tests also
        // hold the tool to this folder and file name. A log that can't be opened gives an empty
        // list, which the row counts in the tests then report.
        QFile log(QDir(dir_.path()).filePath("ZQ-P3/programming-log.csv"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
    QByteArray before_;
};

// Owns the simulated radios. The pointers keep each radio at one address while the vector grows
// and while the fleet is returned by value.
struct Fleet {
    std::vector<std::unique_ptr<RadioSim>> radios;
    // The ports go out in the order of `radios`, so the tests can match line i of the output with
    // radio i.
    QStringList portArgs() const
    {
        QStringList args;
        for (const auto &radio : radios)
            args << "--port" << radio->devicePath();
        return args;
    }
};

// Radios with band 400-480 MHz, the one at `odd` started with `oddArgs`.
Fleet StartFleet(int count, int odd, const QStringList &oddArgs, const MemoryImage &memory)
{
    Fleet fleet;
    for (int i = 0; i < count; ++i) {
        QStringList args{"--band-low", "4000", "--band-high", "4800"};
        // The extra arguments follow the band, so the odd radio has the same band as the others
        // and differs just by its added behaviour.
        if (i == odd)
            args << oddArgs;
        fleet.radios.push_back(std::make_unique<RadioSim>(args));
        fleet.radios.back()->setMemory(memory.toByteArray());
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
        // returns a Fleet can't do.
        EXPECT_TRUE(fleet.radios.back()->start()) << fleet.radios.back()->log().toStdString();
    }
    return fleet;
}

} // namespace

TEST(FleetCli, ARadioThatFailsLeavesTheOthersWrittenAndEveryRadioIsLogged)
{
    DataFolder data;
    // Kept for the comparison after the write, since what the radios hold then is judged against
    // what they held before as well as against the file.
    const MemoryImage radioBefore = RandomImage(31);
    Fleet fleet = StartFleet(3, 1, {"--silent"}, radioBefore);
    ProgramState state;
    ProgramChannels(state);
    QTemporaryDir dir;
    const QString in = dir.filePath("club.dat");
    ASSERT_TRUE(datafile::WriteDataFile(state.RadioImage, in).isEmpty());

    // The band 400.0-480.0 MHz doesn't cover all of the channels in the file, so the run asks for
    // those outside it to be dropped. The log rows below name the channels this touched.
    const CliRun run =
        RunCli(QStringList{"write", "--drop-out-of-band"} + fleet.portArgs() + QStringList{in});
    // One failed radio makes the whole run end with 3, although the other two were written.
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    const QString silent = fleet.radios[1]->devicePath();
    EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts),
              (QStringList{fleet.radios[0]->devicePath() + ": written",
                           silent + ": failed: no answer to the handshake (step 0)",
                           fleet.radios[2]->devicePath() + ": written"}))
        << run.out.toStdString();
    // Every line on stderr names its radio first.
    for (const QString &line : run.err.split('\n', Qt::SkipEmptyParts)) {
        EXPECT_TRUE(std::any_of(fleet.radios.begin(), fleet.radios.end(), [&](const auto &radio) {
            return line.startsWith(radio->devicePath() + ": ");
        })) << line.toStdString();
    }
    EXPECT_TRUE(run.err.contains(silent + ": zqp3-cli write: Likely cause: Nothing came back on " + silent))
        << run.err.toStdString();
    // The two radios around the silent one. Their memory is read once their session has ended, so
    // that no late frame is missed.
    for (const int i : {0, 2}) {
        ASSERT_TRUE(fleet.radios[i]->waitForSessionsEnded(1));
        ExpectWrittenRadio(ImageFrom(fleet.radios[i]->memory()), radioBefore, state.RadioImage);
    }

    const QStringList log = data.logLines();
    // The header and one row per radio, the failed one included.
    ASSERT_EQ(log.size(), 4) << log.join('\n').toStdString();
    EXPECT_EQ(log[0], QString(ProgrammingLogHeader));
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Hash of the file's bytes as they are on disk. The hash in the last field is another one,
    // taken over the image that was sent.
    const QString sha = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    const QString radioId = QByteArray("ZQP3-SIMULATED").toHex();
    // Date and time to the second, with either Z or an offset such as +02:00, so a row can be
    // placed in time without knowing the computer's zone.
    const QRegularExpression time(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d)$)");
    QStringList devices;
    for (const QString &line : log.mid(1)) {
        const QStringList fields = CsvLineFields(line);
        ASSERT_EQ(fields.size(), 12) << line.toStdString();
        EXPECT_TRUE(time.match(fields[0]).hasMatch()) << fields[0].toStdString();
        devices << fields[1];
        EXPECT_EQ(fields[5], "club.dat");
        EXPECT_EQ(fields[6], sha);
        EXPECT_EQ(fields[8], "no");
        if (fields[1] == silent) {
            // The id and the band come out of the radio's answer. A radio that gave none has both
            // fields empty.
            EXPECT_EQ(fields[3], "");
            EXPECT_EQ(fields[4], "");
            EXPECT_TRUE(fields[7].startsWith("failed: no answer")) << line.toStdString();
            // Nothing reached it.
            EXPECT_EQ(fields.mid(9), (QStringList{"", "", ""}));
        } else {
            EXPECT_EQ(fields[3], radioId);
            EXPECT_EQ(fields[4], "400.0-480.0 MHz");
            EXPECT_EQ(fields[7], "written");
            // Channels left out because of the band, then in the next field those made simplex.
            // Numbers are separated by spaces, which keeps the list within one CSV field.
            EXPECT_EQ(fields[9], "2 19");
            EXPECT_EQ(fields[10], "3 127");
            // 64 characters are the hex form of a 32-byte SHA-256.
            EXPECT_EQ(fields[11].size(), 64);
        }
    }
    // The rows are matched by device and not by position, since their order isn't part of what is
    // tested. Comparing the sorted lists also shows that no device is missing or logged twice.
    devices.sort();
    QStringList expected;
    for (const auto &radio : fleet.radios)
        expected << radio->devicePath();
    expected.sort();
    EXPECT_EQ(devices, expected);
}

TEST(FleetCli, VerifyFailsOnlyTheRadioThatDidNotKeepAByte)
{
    DataFolder data;
    const MemoryImage radioBefore = RandomImage(32);
    // The last radio answers and takes the write like the others but holds a wrong byte at 0xA03A,
    // which just the read back can show.
    Fleet fleet = StartFleet(3, 2, {"--wrong-byte", "0xA03A"}, radioBefore);
    ProgramState state;
    ProgramChannels(state);
    QTemporaryDir dir;
    const QString in = dir.filePath("club.dat");
    ASSERT_TRUE(datafile::WriteDataFile(state.RadioImage, in).isEmpty());

    const CliRun run =
        RunCli(QStringList{"write", "--verify", "--drop-out-of-band"} + fleet.portArgs() + QStringList{in});
    // A failed verify counts like a radio that never answered: status 3, while the two good radios
    // keep their own result.
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    const QString bad = fleet.radios[2]->devicePath();
    EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts),
              (QStringList{fleet.radios[0]->devicePath() + ": written, verified",
                           fleet.radios[1]->devicePath() + ": written, verified",
                           bad + ": failed: verify found 1 byte that differs"}))
        << run.out.toStdString();
    // The address and the channel it belongs to are checked, but not the value after 0x, which the
    // test leaves open.
    EXPECT_TRUE(run.err.contains(bad + ": 0xA03A (channel 5): wrote 0x")) << run.err.toStdString();
    const QStringList log = data.logLines();
    ASSERT_EQ(log.size(), 4) << log.join('\n').toStdString();
    int verified = 0;
    for (const QString &line : log.mid(1)) {
        const QStringList fields = CsvLineFields(line);
        ASSERT_EQ(fields.size(), 12) << line.toStdString();
        if (fields[1] == bad) {
            EXPECT_EQ(fields[7], "failed: verify found 1 byte that differs");
            // The field says yes for a verify that passed, not for one that was merely asked for.
            EXPECT_EQ(fields[8], "no");
        } else {
            EXPECT_EQ(fields[7], "written, verified");
            // The comparison adds 1 when the field says yes. The total below must be 2, so a loop
            // that met the bad radio's row three times couldn't pass.
            verified += fields[8] == "yes";
        }
    }
    EXPECT_EQ(verified, 2);
}

TEST(FleetCli, SeveralRadiosAreReadIntoAFolderEachIntoItsOwnFile)
{
    QTemporaryDir out;
    // Two different memories, so a file that got the other radio's content would fail the
    // comparison below.
    std::vector<MemoryImage> memories{RandomImage(33), RandomImage(34)};
    Fleet fleet;
    for (const MemoryImage &memory : memories) {
        fleet.radios.push_back(std::make_unique<RadioSim>());
        fleet.radios.back()->setMemory(memory.toByteArray());
        ASSERT_TRUE(fleet.radios.back()->start());
    }
    // With several ports the last argument is a folder, and the tool picks the file names. The
    // test learns them from the output lines.
    const CliRun run = RunCli(QStringList{"read"} + fleet.portArgs() + QStringList{out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    for (int i = 0; i < 2; ++i) {
        const QString prefix = fleet.radios[i]->devicePath() + ": read ";
        ASSERT_TRUE(lines[i].startsWith(prefix)) << lines[i].toStdString();
        // Whatever follows the prefix is the path of the file, which is then opened to prove that
        // the line names the right one.
        const QString path = lines[i].mid(prefix.size());
        EXPECT_TRUE(path.startsWith(out.path())) << path.toStdString();
        const datafile::ReadResult file = datafile::ReadDataFile(path);
        ASSERT_EQ(file.status, datafile::ReadResult::Status::Ok);
        // The expected image is worked out from a default image and this radio's memory, because
        // the file isn't a bare copy of that memory.
        ProgramState fresh;
        fresh.BuildDefaultImage();
        EXPECT_EQ(file.image, ExpectedAfterRead(fresh.RadioImage, memories[size_t(i)]));
    }
}

// Band 399.0-480.0 MHz leaves channels 2 (481 MHz) and 19 (136.9 MHz) out of
// ProgramChannels and makes channel 3 (transmit 490 MHz) simplex. The log
// tells it, names the file so that no spreadsheet runs it, and hashes the
// image the radio got; diff --as-written then finds the radio as written.
TEST(FleetCli, TheLogTellsWhatReachedTheRadioAndDiffAsWrittenFindsItSo)
{
    DataFolder data;
    const MemoryImage radioBefore = RandomImage(35);
    // 3990 is 399.0 MHz, 1 MHz below the band of the other tests, which changes the list of
    // channels made simplex.
    RadioSim radio({"--band-low", "3990", "--band-high", "4800"});
    radio.setMemory(radioBefore.toByteArray());
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();
    ProgramState state;
    ProgramChannels(state);
    QTemporaryDir dir;
    // A name that a spreadsheet would take for a formula because of the leading equals sign. The
    // semicolon is a list separator in some spreadsheets, so it is in the name too.
    const QString in = dir.filePath("=SUM(1;2)+cmd.dat");
    ASSERT_TRUE(datafile::WriteDataFile(state.RadioImage, in).isEmpty());

    const CliRun run = RunCli({"write", "--verify", "--drop-out-of-band", "--port", radio.devicePath(), in});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, radio.devicePath() + ": written, verified\n");
    // The verify reads the radio back in a session of its own after the write, hence 2 here
    // against 1 for a write without --verify.
    ASSERT_TRUE(radio.waitForSessionsEnded(2));

    const QStringList log = data.logLines();
    ASSERT_EQ(log.size(), 2) << log.join('\n').toStdString();
    EXPECT_EQ(log[0], QString(ProgrammingLogHeader));
    // Looks at the raw row, before any CSV parsing: the name has an apostrophe in front, which
    // makes a spreadsheet treat the cell as text.
    EXPECT_TRUE(log[1].contains(",'=SUM(1;2)+cmd.dat,")) << log[1].toStdString();
    const QStringList fields = CsvLineFields(log[1]);
    ASSERT_EQ(fields.size(), 12) << log[1].toStdString();
    EXPECT_EQ(fields[4], "399.0-480.0 MHz");
    EXPECT_EQ(fields[5], "'=SUM(1;2)+cmd.dat");
    EXPECT_EQ(fields[7], "written, verified");
    EXPECT_EQ(fields[8], "yes");
    EXPECT_EQ(fields[9], "2 19");
    // With a low edge of 400.0 MHz channel 127 is made simplex as well. Starting at 399.0 MHz it
    // keeps its transmit frequency, so 3 stands alone.
    EXPECT_EQ(fields[10], "3");
    // The image sent is the file as a write of it prepares and filters it,
    // and the radio holds it wherever a write sends and a read shows.
    const ImageGridTexts texts(state);
    // The band has the same units as the simulator's arguments and must match them, or the filter
    // would leave out other channels and the hash would differ.
    const ImageAsWritten written = ImageAsWrittenTo(state.RadioImage, texts, RadioBand{3990, 4800});
    EXPECT_EQ(fields[11],
              QCryptographicHash::hash(written.image.toByteArray(), QCryptographicHash::Sha256).toHex());
    const MemoryImage radioAfter = ImageFrom(radio.memory());
    // Comparing the whole memory would fail, since a write doesn't send all of it. These ranges
    // are the part where radio and image have to agree.
    for (const AddressRange &range : CloneWriteCheckRanges()) {
        for (int address = range.address; address < range.address + range.length; ++address) {
            // The image starts at radio address 0xA000, so address 0xA03A is byte 0x3A, or 58, of
            // the array.
            const int offset = address - 0xA000;
            // ASSERT ends the test at the first wrong byte and prints its address, where EXPECT
            // could print thousands of lines.
            ASSERT_EQ(radioAfter.toByteArray()[offset], written.image.toByteArray()[offset])
                << QString::number(address, 16).toStdString();
        }
    }

    // Right after the write: the radio is the file as written; as a plain
    // comparison it is not (left-out channels, rows a write never sends).
    const CliRun asWritten = RunCli({"diff", "--port", radio.devicePath(), "--as-written", in});
    // Status 0 and empty output together mean no difference, now that the file has gone through
    // the same filter as the write.
    EXPECT_EQ(asWritten.exitCode, 0) << asWritten.out.toStdString() << asWritten.err.toStdString();
    EXPECT_EQ(asWritten.out, "");
    const CliRun plain = RunCli({"diff", "--port", radio.devicePath(), in});
    EXPECT_EQ(plain.exitCode, 1) << plain.err.toStdString();
    EXPECT_TRUE(plain.out.contains("channel 2: ")) << plain.out.toStdString();
    EXPECT_TRUE(plain.out.contains("byte 0xAEB0: ")) << plain.out.toStdString();
    // The write, its verify and the two diffs make 4 sessions. The memory must still equal the
    // copy taken before the diffs.
    ASSERT_TRUE(radio.waitForSessionsEnded(4));
    EXPECT_EQ(ImageFrom(radio.memory()), radioAfter); // the diffs only read
}

TEST(FleetCli, ALogThatCannotBeWrittenIsAWarningAndTheWriteStands)
{
    DataFolder data;
    QTemporaryDir home;
    // This holds the folder set by `data`, not the value from before the test. That one is put
    // back when `data` is destroyed at the end.
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString folder = home.filePath("ZQ-P3");
    // Declared after `home`, so it is destroyed first and the temporary folder is removed last.
    ReadOnlyFolder readOnly(folder);
    if (!readOnly.problem().empty()) {
        // GTEST_SKIP returns from the test at once, so the variable has to be put back before it.
        qputenv("XDG_DATA_HOME", before);
        GTEST_SKIP() << readOnly.problem();
    }
    // From 136.0 to 500.0 MHz, wide enough for the channels at 136.9, 481 and 490 MHz, so this
    // write needs no --drop-out-of-band.
    RadioSim radio({"--band-low", "1360", "--band-high", "5000"});
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();
    ProgramState state;
    ProgramChannels(state);
    QTemporaryDir dir;
    const QString in = dir.filePath("club.dat");
    ASSERT_TRUE(datafile::WriteDataFile(state.RadioImage, in).isEmpty());

    const CliRun run = RunCli({"write", "--port", radio.devicePath(), in});
    qputenv("XDG_DATA_HOME", before);
    // The radio was written, and a missing log row doesn't change that: the status stays 0. The
    // output line and a warning on stderr tell of it.
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, radio.devicePath() + ": written, not logged\n");
    const QString path = ProgrammingLogPath(folder);
    // Root isn't stopped by the permission bits of a folder, so there the refusal has to come from
    // a read-only file system. For other users it is the usual permission error.
    const QString reason = ::geteuid() == 0 ? "Read-only file system" : "Permission denied";
    EXPECT_TRUE(run.err.contains("warning: programming log not written: " + path + ": " + reason + "\n"))
        << run.err.toStdString();
    ASSERT_TRUE(radio.waitForSessionsEnded(1));
    MemoryImage blank; // the simulated radio's memory when it is given none
    blank.fill(0xFF);
    // The full write is expected in the radio, so the problem with the log didn't cut it short.
    ExpectRadioMemory(ImageFrom(radio.memory()), ExpectedAfterWrite(blank, state.RadioImage));
}

// /dev/pts/N and a link DIR/N to another pseudo-terminal end alike; each
// radio gets a file of its own, named by the whole path, and holds its read.
TEST(FleetCli, TwoDevicesWhosePathsEndAlikeAreReadIntoFilesOfTheirOwn)
{
    std::vector<MemoryImage> memories{RandomImage(36), RandomImage(37)};
    Fleet fleet;
    for (const MemoryImage &memory : memories) {
        fleet.radios.push_back(std::make_unique<RadioSim>());
        fleet.radios.back()->setMemory(memory.toByteArray());
        ASSERT_TRUE(fleet.radios.back()->start());
    }
    QTemporaryDir links;
    // The link gets the last part of the first radio's path. With /dev/pts/5 it is DIR/5, and a
    // file name made from that last part alone would be the same for both radios.
    const QString alike = links.filePath(QFileInfo(fleet.radios[0]->devicePath()).fileName());
    // The link leads to the second radio, so the two ports are different devices in spite of their
    // names, and the run is allowed.
    ASSERT_TRUE(QFile::link(fleet.radios[1]->devicePath(), alike));
    QTemporaryDir out;
    const CliRun run = RunCli({"read", "--port", fleet.radios[0]->devicePath(), "--port", alike, out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    // The second radio is named by its link, as it was given on the command line. The output and
    // the file name must use that path and not the device behind it.
    const QStringList devices{fleet.radios[0]->devicePath(), alike};
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        const QString prefix = devices[i] + ": read ";
        ASSERT_TRUE(lines[i].startsWith(prefix)) << lines[i].toStdString();
        files << lines[i].mid(prefix.size());
        // The absolute path without its first slash and with the others turned into hyphens:
        // /dev/pts/5 gives dev-pts-5, so its file starts with "dev-pts-5-". absoluteFilePath
        // doesn't follow links, which keeps the link's own path.
        const QString stem =
            QDir::cleanPath(QFileInfo(devices[i]).absoluteFilePath()).mid(1).replace('/', '-');
        EXPECT_TRUE(QFileInfo(files[i]).fileName().startsWith(stem + "-")) << files[i].toStdString();
        const datafile::ReadResult file = datafile::ReadDataFile(files[i]);
        ASSERT_EQ(file.status, datafile::ReadResult::Status::Ok);
        ProgramState fresh;
        fresh.BuildDefaultImage();
        EXPECT_EQ(file.image, ExpectedAfterRead(fresh.RadioImage, memories[size_t(i)]));
    }
    EXPECT_NE(files[0], files[1]);
    // Exactly two files, so neither read replaced the other and no extra file was left behind.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
}

TEST(FleetCli, TheSameDeviceTwiceIsAUsageErrorAndNoRadioIsAsked)
{
    RadioSim radio;
    ASSERT_TRUE(radio.start());
    QTemporaryDir dir;
    const QString link = dir.filePath("radio");
    ASSERT_TRUE(QFile::link(radio.devicePath(), link));
    ProgramState state;
    ProgramChannels(state);
    const QString in = dir.filePath("club.dat");
    ASSERT_TRUE(datafile::WriteDataFile(state.RadioImage, in).isEmpty());
    // The link and the device path both resolve to this one path, which is how the two can be told
    // to be the same device. The messages end with it.
    const QString device = QFileInfo(radio.devicePath()).canonicalFilePath();
    // A link beside the real path, the same path twice, and the link given first, which turns the
    // names in the message round. Status 1 already means differences for check, so a usage error
    // there is 4, where read and write give 1.
    const struct {
        QStringList args;
        QString problem;
        int exitCode;
    } cases[] = {
        {{"read", "--port", radio.devicePath(), "--port", link, dir.path()},
         radio.devicePath() + " and " + link + " are the same device, " + device,
         1},
        {{"write", "--port", radio.devicePath(), "--port", radio.devicePath(), in},
         "the device " + device + " is given twice",
         1},
        {{"check", "--port", link, "--port", radio.devicePath(), in},
         link + " and " + radio.devicePath() + " are the same device, " + device,
         4},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.args.join(' ').toStdString());
        const CliRun run = RunCli(each.args);
        EXPECT_EQ(run.exitCode, each.exitCode);
        // Just the start of stderr is compared, so the tool may print more after the problem.
        EXPECT_TRUE(run.err.startsWith("zqp3-cli " + each.args[0] + ": " + each.problem))
            << run.err.toStdString();
        EXPECT_EQ(run.out, "");
    }
    // The simulator's log would have this text after a handshake. Without it, the ports were
    // compared before any radio was asked.
    EXPECT_FALSE(radio.log().contains("-> band")) << radio.log().toStdString();
    // The folder also holds the link made above, so symbolic links are left out of the list. The
    // data file written by the test must be the one file there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoSymLinks),
              QStringList{"club.dat"}); // no read file
}

// Where the files go is checked before any radio is asked: a read into a
// folder that takes no files ends at once, and the radio sees no handshake.
TEST(FleetCli, AReadIntoAFolderThatTakesNoFilesEndsBeforeTheHandshake)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("read-only");
    ReadOnlyFolder readOnly(folder);
    if (!readOnly.problem().empty())
        GTEST_SKIP() << readOnly.problem();
    RadioSim first;
    RadioSim second;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    const QString reason = ::geteuid() == 0 ? "Read-only file system" : "Permission denied";
    // One radio is read into a file and several into a folder. This path serves the first form,
    // and the read-only folder itself the second.
    const QString out = QDir(folder).filePath("radio.dat");
    // Both messages name the folder and the system's reason. The first also names the file that
    // was asked for, while the second speaks of data files, as their names are up to the tool.
    const struct {
        QStringList args;
        QString message;
    } cases[] = {
        {{"read", "--port", first.devicePath(), out},
         "zqp3-cli read: " + out + " cannot be written: " + folder + ": " + reason + "\n"},
        {{"read", "--port", first.devicePath(), "--port", second.devicePath(), folder},
         "zqp3-cli read: the data files cannot be written: " + folder + ": " + reason + "\n"},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.args.join(' ').toStdString());
        const CliRun run = RunCli(each.args);
        // A folder that takes no files gives 3, like a radio that fails, and not the 1 of a usage
        // error.
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err, each.message);
        EXPECT_EQ(run.out, "");
    }
    // Hidden files are listed too, so a leftover trial file whose name starts with a dot would be
    // noticed.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(first.log().contains("-> band")) << first.log().toStdString();
    EXPECT_FALSE(second.log().contains("-> band")) << second.log().toStdString();
}
