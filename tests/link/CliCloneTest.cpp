// zqp3-cli read and write against the simulated radio.
#include "files/DataFile.h"
#include "link/CloneFrames.h"
#include "link/Handshake.h"
#include "link/LinkFixtures.h"
#include "model/ChannelCodec.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"
#include "support/CliRun.h"
#include "support/CsvLine.h"
#include "support/RadioSim.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

using namespace linktest;

namespace {

bool WriteDataFile(const MemoryImage &image, const QString &path)
{
    return datafile::WriteDataFile(image, path).isEmpty();
}

} // namespace

TEST(CliClone, ReadWritesTheRadiosDataIntoANewDocumentsImage)
{
    const MemoryImage radio = RandomImage(21);
    RadioSim sim;
    sim.setMemory(radio.toByteArray());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    QTemporaryDir dir;
    const QString out = dir.filePath("read.dat");

    const CliRun run = RunCli({"read", "--port", sim.devicePath(), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Standard error is not a terminal here: no percentage lines.
    EXPECT_FALSE(run.err.contains('%')) << run.err.toStdString();

    const datafile::ReadResult file = datafile::ReadDataFile(out);
    ASSERT_EQ(file.status, datafile::ReadResult::Status::Ok);
    ProgramState fresh;
    fresh.BuildDefaultImage();
    EXPECT_EQ(file.image, ExpectedAfterRead(fresh.RadioImage, radio));
}

// ProgramChannels has channels 2 and 19 outside 400-480 MHz and channels 3
// and 127 transmitting outside it.
TEST(CliClone, WriteRefusesChannelsOutsideTheBandUnlessToldToWriteTheRest)
{
    const MemoryImage radioBefore = RandomImage(22);
    RadioSim sim({"--band-low", "4000", "--band-high", "4800"});
    sim.setMemory(radioBefore.toByteArray());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    ProgramChannels(state);
    QTemporaryDir dir;
    const QString in = dir.filePath("write.dat");
    ASSERT_TRUE(WriteDataFile(state.RadioImage, in));
    const auto channelLines = [](const QString &err) {
        QStringList lines;
        for (const QString &line : err.split('\n'))
            if (line.startsWith("channel "))
                lines << line.section(':', 0, 0);
        return lines;
    };
    const QStringList affected{"channel 2", "channel 3", "channel 19", "channel 127"};

    const CliRun refused = RunCli({"write", "--port", sim.devicePath(), in});
    EXPECT_EQ(refused.exitCode, 3) << refused.err.toStdString();
    EXPECT_EQ(channelLines(refused.err), affected) << refused.err.toStdString();
    // Nothing was written: the lines say "not written", with the band's en dash.
    EXPECT_TRUE(refused.err.contains(
        "channel 19: 136.90000 MHz: not written (outside the radio's band 400.0\u2013480.0 MHz)\n"))
        << refused.err.toStdString();
    EXPECT_TRUE(
        refused.err.contains("channel 3: 470.00000 MHz, transmit 490.00000 MHz: not written (transmit "
                             "frequency outside the radio's band 400.0\u2013480.0 MHz)\n"))
        << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains("left out")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(
        "4 channels lie outside the radio's band 400.0\u2013480.0 MHz; nothing was written"))
        << refused.err.toStdString();
    ASSERT_TRUE(sim.waitForSessionsEnded(1));
    EXPECT_EQ(ImageFrom(sim.memory()), radioBefore);
    EXPECT_FALSE(sim.log().contains(" W ")) << sim.log().toStdString();

    const CliRun written = RunCli({"write", "--drop-out-of-band", "--port", sim.devicePath(), in});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(channelLines(written.err), affected) << written.err.toStdString();
    EXPECT_TRUE(written.err.contains(
        "channel 19: 136.90000 MHz: left out (outside the radio's band 400.0\u2013480.0 MHz)\n"))
        << written.err.toStdString();
    EXPECT_TRUE(
        written.err.contains("4 channels outside the radio's band were written as the lines above say"))
        << written.err.toStdString();
    EXPECT_FALSE(written.err.contains('%')) << written.err.toStdString();
    ASSERT_TRUE(sim.waitForSessionsEnded(2));
    ExpectWrittenRadio(ImageFrom(sim.memory()), radioBefore, state.RadioImage);

    const CliRun help = RunCli({"write", "--help"});
    EXPECT_TRUE(help.out.contains("--drop-out-of-band")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--verify")) << help.out.toStdString();
}

// A handshake reply whose band no radio of this kind has is garbled or comes
// from another device: nothing may be written after it.
TEST(CliClone, AnUnusableBandWritesNothingAndSaysWhy)
{
    struct Case {
        const char *low;
        const char *high;
        const char *says;
        const char *why;
    };
    const char *const holdsNone = "and none of the 7 programmed channels of the data file lies in it";
    const char *const noRadioHasIt = "which no radio of this kind has";
    const Case cases[] = {
        {"34451", "45692", "3445.1\u20134569.2 MHz", holdsNone},
        {"4800", "4000", "480.0\u2013400.0 MHz", noRadioHasIt},
        {"0", "0", "0.0\u20130.0 MHz", noRadioHasIt},
        {"600", "900", "60.0\u201390.0 MHz", holdsNone},
        {"6000", "8000", "600.0\u2013800.0 MHz", holdsNone},
        // Bands that hold channels but reach outside 100.0-700.0 MHz.
        {"4000", "8000", "400.0\u2013800.0 MHz", noRadioHasIt},
        {"500", "4800", "50.0\u2013480.0 MHz", noRadioHasIt},
    };
    QTemporaryDir dir;
    ProgramState state;
    ProgramChannels(state);
    const QString in = dir.filePath("in.dat");
    ASSERT_TRUE(WriteDataFile(state.RadioImage, in));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says);
        const MemoryImage radioBefore = RandomImage(24);
        RadioSim sim({"--band-low", c.low, "--band-high", c.high});
        sim.setMemory(radioBefore.toByteArray());
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        for (const QStringList &extra : {QStringList{}, QStringList{"--drop-out-of-band"}}) {
            const CliRun run =
                RunCli(QStringList{"write", "--port", sim.devicePath()} + extra + QStringList{in});
            EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QString("unusable band: The radio reported the band ") + c.says))
                << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(c.why)) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains("garbled")) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains("Nothing was written")) << run.err.toStdString();
            EXPECT_FALSE(run.err.contains("Retry")) << run.err.toStdString(); // the command line has none
        }
        ASSERT_TRUE(sim.waitForSessionsEnded(2)) << "no DONE after the refusal\n" << sim.log().toStdString();
        EXPECT_EQ(ImageFrom(sim.memory()), radioBefore);
        EXPECT_FALSE(sim.log().contains(" W ")) << sim.log().toStdString();
    }
}

// The radio acknowledges a write frame without checking it: only a read back
// shows a byte it did not keep.
TEST(CliClone, VerifyNamesEveryByteTheRadioDidNotKeep)
{
    ProgramState state;
    ProgramChannels(state);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.dat");
    ASSERT_TRUE(WriteDataFile(state.RadioImage, in));
    {
        SCOPED_TRACE("a sound radio");
        RadioSim sim({"--band-low", "4000", "--band-high", "4800"});
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        const CliRun run =
            RunCli({"write", "--verify", "--drop-out-of-band", "--port", sim.devicePath(), in});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains('%')) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith("zqp3-cli write: verified: every byte read back is the byte written\n"))
            << run.err.toStdString();
    }
    {
        SCOPED_TRACE("a byte of channel 5 and one of the settings row not kept");
        RadioSim sim({"--band-low", "4000", "--band-high", "4800", "--wrong-byte", "0xA03A", "--wrong-byte",
                      "0xAE95"});
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        const CliRun run =
            RunCli({"write", "--verify", "--drop-out-of-band", "--port", sim.devicePath(), in});
        EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
        QStringList byteLines;
        for (const QString &line : run.err.split('\n'))
            if (line.startsWith("0x"))
                byteLines << line;
        ASSERT_EQ(byteLines.size(), 2) << run.err.toStdString();
        EXPECT_TRUE(byteLines[0].startsWith("0xA03A (channel 5): wrote 0x")) << byteLines[0].toStdString();
        // A byte of the settings row is named by its setting, as "zqp3-cli options" names it.
        EXPECT_TRUE(byteLines[1].startsWith("0xAE95 (squelch): wrote 0x")) << byteLines[1].toStdString();
        EXPECT_TRUE(run.err.contains("verify failed: 2 bytes")) << run.err.toStdString();
    }
}

// With no channel programmed, the texts decoded from the image are all empty,
// so the radio is left in VFO mode, as the dialog does with an empty grid.
TEST(CliClone, WriteOfAnImageWithoutChannelsPutsTheRadioInVfoMode)
{
    RadioSim sim;
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    state.BuildDefaultImage();
    state.RadioImage[0xE91] = 0x01;
    QTemporaryDir dir;
    const QString in = dir.filePath("empty.dat");
    ASSERT_TRUE(WriteDataFile(state.RadioImage, in));

    const CliRun run = RunCli({"write", "--port", sim.devicePath(), in});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_TRUE(sim.waitForSessionsEnded(1));
    const MemoryImage radio = ImageFrom(sim.memory());
    EXPECT_EQ(radio[0xE91], 0x00);
    EXPECT_EQ(radio[0xE90], state.RadioImage[0xE90]);
    EXPECT_EQ(radio.toByteArray().mid(0xED3, 3), QByteArray("\x09\x0A\x1B"));
}

TEST(CliClone, FaultsExitWithStatusThreeAndSayWhatFailed)
{
    struct Case {
        const char *verb;
        const char *fault;
        const char *says;
        int retries = 0;
    };
    const Case cases[] = {
        {"read", "silence@5", "no answer: no answer to the read of channel 5"},
        {"read", "short@128", "incomplete answer"},
        {"write", "wrong-ack@5", "wrong answer: wrong answer to the write of 0xA040 (step 5): 0x15"},
        {"write", "garbage@115", "wrong answer"},
        {"read", "close@9", "port error: port error on "},
        {"write", "silence@0", "no answer: no answer to the handshake"},
        // The line is gone for good: the retry cannot reopen it.
        {"write", "close@5", "port error: cannot open ", 1},
    };
    QTemporaryDir dir;
    ProgramState state;
    ProgramChannels(state);
    const QString in = dir.filePath("in.dat");
    ASSERT_TRUE(WriteDataFile(state.RadioImage, in));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        RadioSim sim({"--band-low", "4000", "--band-high", "4800", "--fault", c.fault});
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        const QString out = dir.filePath("out.dat");
        const bool read = QByteArray(c.verb) == "read";
        // Holding the device open keeps its number taken once the simulator has
        // closed the line, so a simulator of a test running beside this one
        // cannot get the same device and answer the retry.
        const int holdDevice = c.retries > 0 ? ::open(qPrintable(sim.devicePath()), O_RDWR | O_NOCTTY) : -1;
        QStringList args{c.verb, "--retries", QString::number(c.retries), "--port", sim.devicePath()};
        if (!read)
            args << "--drop-out-of-band";
        const CliRun run = RunCli(args + QStringList{read ? out : in});
        if (holdDevice >= 0)
            ::close(holdDevice);
        EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString("zqp3-cli %1: %2").arg(c.verb, c.says)))
            << run.err.toStdString();
        // The whole run, start-up and the frames before the fault included,
        // ends well before a hang would (generous: a busy machine slows the
        // start-up of the program and every frame).
        EXPECT_LT(run.elapsedMs, 15000 + (read ? 128 : 115) * 15);
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(CliClone, RetriesStartOverAtTheHandshake)
{
    const MemoryImage radio = RandomImage(23);
    RadioSim sim({"--fault", "wrong-ack@30,once"});
    sim.setMemory(radio.toByteArray());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    QTemporaryDir dir;
    const QString out = dir.filePath("read.dat");
    const CliRun run = RunCli({"read", "--retries", "1", "--port", sim.devicePath(), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("wrong answer") && run.err.contains("starting over (0 retries left)"))
        << run.err.toStdString();
    ASSERT_TRUE(sim.waitForSessionsEnded(2)) << sim.log().toStdString();
    EXPECT_TRUE(sim.log().contains("session 2 frame 0: handshake")) << sim.log().toStdString();
    ProgramState fresh;
    fresh.BuildDefaultImage();
    EXPECT_EQ(datafile::ReadDataFile(out).image, ExpectedAfterRead(fresh.RadioImage, radio));
}

TEST(CliClone, UsageInputAndPortErrors)
{
    QTemporaryDir dir;
    const QString notData = dir.filePath("not.dat");
    QFile file(notData);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a data file");
    file.close();

    struct Case {
        QStringList args;
        int exitCode;
        QString says;
    };
    const Case cases[] = {
        {{"write", "--port", "/dev/zqp3-no-such-device", notData}, 2, notData + ": Incorrect File Type.\n"},
        {{"write", "--port", "/dev/zqp3-no-such-device", dir.filePath("missing.dat")}, 3, "missing.dat"},
        {{"read", "--port", "/dev/zqp3-no-such-device", dir.filePath("o.dat")},
         3,
         "port error: cannot open /dev/zqp3-no-such-device: "},
        // A name without a leading /, ./ or ../ is opened under /dev: the
        // message names that path, not the name as typed.
        {{"read", "--port", "zqp3-no-such-device", dir.filePath("o.dat")},
         3,
         "port error: cannot open /dev/zqp3-no-such-device: "},
        {{"read", "--port", "zqp3-no/such-device", dir.filePath("o.dat")},
         3,
         "port error: cannot open /dev/zqp3-no/such-device: "},
        {{"read", "--port", "./zqp3-no-such-device", dir.filePath("o.dat")},
         3,
         "port error: cannot open ./zqp3-no-such-device: "},
        {{"read", dir.filePath("o.dat")}, 1, "--port DEVICE is required"},
        {{"read", "--port", "/dev/null"}, 1, "exactly one data file"},
        {{"write", "--retries", "x", "--port", "/dev/null", notData}, 1, "--retries takes a number"},
        {{"read", "--bogus"}, 1, "unknown option --bogus"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("o.dat")));
    for (const char *verb : {"read", "write"}) {
        const CliRun help = RunCli({verb, "--help"});
        EXPECT_EQ(help.exitCode, 0);
    }
}

TEST(CliClone, HandshakeLettersComeFromTheSettingsStore)
{
    const QString store = CliConfigHome() + "/ZQ-P3/zqp3.conf";
    struct Case {
        const char *setting;
        const char *radioExpects;
        bool warns;
    };
    const Case cases[] = {{"ABCDEF", "ABCDEF", false}, {"abcdef", DefaultHandshake, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        {
            QSettings settings(store, QSettings::IniFormat);
            settings.setValue(HandshakeSettingName, c.setting);
        }
        RadioSim sim({"--handshake", c.radioExpects});
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        QTemporaryDir dir;
        const CliRun run = RunCli({"read", "--port", sim.devicePath(), dir.filePath("o.dat")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err.contains("is not six capital letters"), c.warns) << run.err.toStdString();
    }
    QFile::remove(store);
}

// A band that holds none of the file's channels would have the write empty
// every channel of the radio: nothing is written, even when told to write
// what the band filter leaves. 761.1-921.7 MHz is what a garbled handshake
// once gave; 600.0-650.0 MHz lies within the usable limits.
TEST(CliClone, ABandThatHoldsNoneOfTheChannelsWritesNothingEvenWhenToldToWriteTheRest)
{
    struct Case {
        const char *low;
        const char *high;
        const char *band;
    };
    const Case cases[] = {
        {"7611", "9217", "761.1\u2013921.7 MHz"},
        {"6000", "6500", "600.0\u2013650.0 MHz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.band);
        const MemoryImage radioBefore = RandomImage(25);
        RadioSim sim({"--band-low", c.low, "--band-high", c.high});
        sim.setMemory(radioBefore.toByteArray());
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        int sessions = 0;
        for (const QStringList &extra : {QStringList{"--drop-out-of-band"}, QStringList{}}) {
            SCOPED_TRACE(extra.join(' ').toStdString());
            const CliRun run = RunCli(QStringList{"write", "--port", sim.devicePath()} + extra
                                      + QStringList{ZQP3_SAMPLE_DATA});
            EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
            EXPECT_TRUE(
                run.err.contains(QString("unusable band: The radio reported the band %1, and none of the "
                                         "10 programmed channels of the data file lies in it: its answer "
                                         "to the handshake looks garbled, or it comes from a radio for "
                                         "another band. Nothing was written.\n")
                                     .arg(c.band)))
                << run.err.toStdString();
            EXPECT_FALSE(run.err.contains("channel 1:")) << run.err.toStdString();
            // The summary line gives the reason as the programming log does.
            EXPECT_EQ(run.out, sim.devicePath() + ": failed: unusable band " + QString(c.band).replace(u'\u2013', u'-')
                                   + "\n");
            // The end frame went out, and no write frame before it.
            ASSERT_TRUE(sim.waitForSessionsEnded(++sessions)) << sim.log().toStdString();
        }
        EXPECT_EQ(ImageFrom(sim.memory()), radioBefore);
        EXPECT_FALSE(sim.log().contains(": W ")) << sim.log().toStdString();
    }
}

namespace {

// The radio's memory after a write that the radio stopped storing after its
// first `framesStored` write frames: those rows of workImage, the rest as the
// radio had it.
MemoryImage ExpectedAfterPartialWrite(const MemoryImage &radioBefore, const MemoryImage &workImage,
                                      int framesStored)
{
    MemoryImage expected = radioBefore;
    for (int step = 1; step <= framesStored; ++step) {
        const auto range = WriteStepRange(step);
        EXPECT_TRUE(range && step <= 114) << step;
        for (int i = 0; range && i < range->length; ++i)
            expected[range->address - MemoryImage::BaseAddress + i] =
                workImage[range->address - MemoryImage::BaseAddress + i];
    }
    return expected;
}

} // namespace

// Ctrl+C (or a kill) during the write frames of a paced write: the radio gets
// the end frame, the tool says how far the write came and that the radio must
// be written again, the programming log gets its row, and the status is 130
// after SIGINT, 3 after SIGTERM. The radio holds exactly the frames it stored.
TEST(CliClone, ASignalDuringTheWriteFramesSendsTheEndFrameSaysSoAndLogsTheRow)
{
    QTemporaryDir dataHome;
    const QByteArray dataHomeBefore = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    ProgramState state;
    state.BuildDefaultImage();
    EncodeFreq(state, 1, "Rx", "440.00000", "");
    EncodeFreq(state, 1, "Tx", "445.00000", "440.00000");
    QTemporaryDir dir;
    const QString in = dir.filePath("two-signals.dat");
    ASSERT_TRUE(WriteDataFile(state.RadioImage, in));
    struct Case {
        int signalNumber;
        int exitCode;
    };
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 3}}) {
        SCOPED_TRACE(c.signalNumber);
        const MemoryImage radioBefore = RandomImage(26);
        RadioSim sim({"--band-low", "4000", "--band-high", "4800", "--pace"});
        sim.setMemory(radioBefore.toByteArray());
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();

        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", CliConfigHome());
        cli.setProcessEnvironment(environment);
        cli.start(ZQP3_CLI_PATH, {"write", "--port", sim.devicePath(), in});
        ASSERT_TRUE(cli.waitForStarted());
        // About 30 % of the 116 data frames.
        ASSERT_TRUE(sim.waitForLog(": W ", 35, 60000)) << sim.log().toStdString();
        ASSERT_EQ(::kill(pid_t(cli.processId()), c.signalNumber), 0);
        ASSERT_TRUE(cli.waitForFinished(30000));
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        const QString err = QString::fromUtf8(cli.readAllStandardError());

        const QRegularExpression summary("^" + QRegularExpression::escape(sim.devicePath())
                                         + ": failed: stopped at (\\d+)%\n$");
        const QRegularExpressionMatch match = summary.match(out);
        ASSERT_TRUE(match.hasMatch()) << out.toStdString() << err.toStdString();
        const QString percent = match.captured(1);
        EXPECT_GE(percent.toInt(), 29);
        EXPECT_LT(percent.toInt(), 100);
        EXPECT_TRUE(
            err.contains("zqp3-cli write: The write was stopped at " + percent
                         + "%. The radio may now hold part of the new data: write it again before using "
                           "the radio.\n"))
            << err.toStdString();

        // The end frame after the last write frame, and the radio holds the
        // frames it stored before it, byte for byte.
        ASSERT_TRUE(sim.waitForSessionsEnded(1)) << sim.log().toStdString();
        const QString log = sim.log();
        EXPECT_GT(log.indexOf("DONE"), log.lastIndexOf(": W ")) << log.toStdString();
        const int stored = int(log.count(": W "));
        EXPECT_GE(stored, 35);
        EXPECT_LE(stored, 114);
        MemoryImage work = state.RadioImage;
        ImageGridTexts grid(state);
        CloneTransfer transfer(CloneWrite, work, &grid);
        transfer.ApplyCloneAnswer(0, QByteArray(14, ' ') + QByteArray::fromHex("0fa012c0"));
        ExpectRadioMemory(ImageFrom(sim.memory()),
                          ExpectedAfterPartialWrite(radioBefore, transfer.workImage(), stored));

        QFile programmingLog(dataHome.filePath("ZQ-P3/programming-log.csv"));
        ASSERT_TRUE(programmingLog.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(programmingLog.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(rows.isEmpty());
        const QStringList fields = CsvLineFields(rows.last());
        EXPECT_TRUE(fields.contains(sim.devicePath())) << rows.last().toStdString();
        EXPECT_TRUE(fields.contains("failed: stopped at " + percent + "%")) << rows.last().toStdString();
    }
    qputenv("XDG_DATA_HOME", dataHomeBefore);
}

namespace {

// The lines a terminal shows after it has been sent `text`: the carriage
// return, the line feed and the few escape sequences of the progress lines
// (erase to the end of the line or the screen, cursor up).
QStringList ScreenLines(const QString &text)
{
    QStringList lines{QString()};
    int row = 0;
    int col = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\r') {
            col = 0;
        } else if (c == '\n') {
            if (++row == lines.size())
                lines << QString();
        } else if (c == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            int j = i + 2;
            int count = 0;
            while (j < text.size() && text[j].isDigit())
                count = count * 10 + text[j++].digitValue();
            const QChar command = j < text.size() ? text[j] : QChar();
            i = j;
            if (command == 'K') {
                lines[row].truncate(col);
            } else if (command == 'J') {
                lines[row].truncate(col);
                while (lines.size() > row + 1)
                    lines.removeLast();
            } else if (command == 'A') {
                row = std::max(0, row - std::max(count, 1));
            }
        } else {
            QString &line = lines[row];
            if (line.size() < col)
                line += QString(col - line.size(), ' ');
            if (col < line.size())
                line[col] = c;
            else
                line += c;
            ++col;
        }
    }
    return lines;
}

} // namespace

// On a terminal each radio's progress is one line drawn again in place; the
// summary still goes to standard output.
TEST(CliClone, OnATerminalEachRadiosProgressIsOneLineDrawnInPlace)
{
    QTemporaryDir dir;
    ProgramState state;
    ProgramChannels(state);
    const QString in = dir.filePath("in.dat");
    ASSERT_TRUE(WriteDataFile(state.RadioImage, in));
    for (const int radios : {1, 2}) {
        SCOPED_TRACE(radios);
        std::vector<std::unique_ptr<RadioSim>> sims;
        QStringList args{"write", "--drop-out-of-band"};
        for (int i = 0; i < radios; ++i) {
            sims.push_back(
                std::make_unique<RadioSim>(QStringList{"--band-low", "4000", "--band-high", "4800"}));
            ASSERT_TRUE(sims.back()->start()) << sims.back()->log().toStdString();
            args << "--port" << sims.back()->devicePath();
        }
        args << in;
        int master = -1;
        int slave = -1;
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", CliConfigHome());
        cli.setProcessEnvironment(environment);
        cli.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
        cli.start(ZQP3_CLI_PATH, args);
        ASSERT_TRUE(cli.waitForStarted());
        ::close(slave);
        QByteArray screen;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break; // EIO once the tool has ended and its side of the terminal is closed
            screen.append(buffer, n);
        }
        ::close(master);
        ASSERT_TRUE(cli.waitForFinished(30000));
        EXPECT_EQ(cli.exitCode(), 0) << screen.toStdString();
        const QString text = QString::fromUtf8(screen);
        // The notes (channels outside the band) come first, one line each.
        EXPECT_TRUE(text.contains("channel 19: 136.90000 MHz: left out")) << text.toStdString();
        for (const auto &sim : sims) {
            const QString prefix = radios > 1 ? sim->devicePath() + ": " : QString();
            EXPECT_TRUE(text.contains("\r" + prefix + "write: 100%\x1b[K")) << text.toStdString();
            EXPECT_GT(text.count(prefix + "write: "), 50) << text.toStdString();
        }
        // Drawn in place: what the terminal shows at the end is the notes,
        // one line each, and below them one progress line per radio.
        QStringList expectedScreen;
        for (const QString &line : ScreenLines(text))
            if (!line.contains(QRegularExpression("write: \\d+%$")) && !line.isEmpty())
                expectedScreen << line;
        for (const auto &sim : sims)
            expectedScreen << (radios > 1 ? sim->devicePath() + ": " : QString()) + "write: 100%";
        expectedScreen << QString();
        EXPECT_EQ(ScreenLines(text), expectedScreen) << text.toStdString();
        EXPECT_EQ(expectedScreen.size(), radios * 6 + 1); // 5 notes and a progress line per radio
        EXPECT_EQ(QString::fromUtf8(cli.readAllStandardOutput()).count(": written\n"), radios);
    }
}
