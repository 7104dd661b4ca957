// zqp3-cli read and write against the simulated radio.
#include "files/DataFile.h"
#include "link/Handshake.h"
#include "link/LinkFixtures.h"
#include "model/ProgramState.h"
#include "support/CliRun.h"
#include "support/RadioSim.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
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
    EXPECT_TRUE(run.err.contains("read: 1%\n")) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith("read: 100%\n")) << run.err.toStdString();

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
    EXPECT_TRUE(refused.err.contains("channel 19: 136.90000 MHz: left out")) << refused.err.toStdString();
    EXPECT_TRUE(
        refused.err.contains("channel 3: 470.00000 MHz, transmit 490.00000 MHz: transmits on its receive"))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(
        "4 channels lie outside the radio's band 400.0\u2013480.0 MHz; nothing was written"))
        << refused.err.toStdString();
    ASSERT_TRUE(sim.waitForSessionsEnded(1));
    EXPECT_EQ(ImageFrom(sim.memory()), radioBefore);
    EXPECT_FALSE(sim.log().contains(" W ")) << sim.log().toStdString();

    const CliRun written = RunCli({"write", "--drop-out-of-band", "--port", sim.devicePath(), in});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(channelLines(written.err), affected) << written.err.toStdString();
    EXPECT_TRUE(written.err.contains("write: 100%\n")) << written.err.toStdString();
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
    };
    const Case cases[] = {
        {"34451", "45692", "3445.1\u20134569.2 MHz"},
        {"4800", "4000", "480.0\u2013400.0 MHz"},
        {"0", "0", "0.0\u20130.0 MHz"},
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
            EXPECT_TRUE(run.err.contains("garbled")) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains("Nothing was written")) << run.err.toStdString();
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
        EXPECT_TRUE(run.err.contains("verify: 100%\n")) << run.err.toStdString();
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
        EXPECT_TRUE(byteLines[1].startsWith("0xAE95: wrote 0x")) << byteLines[1].toStdString();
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
        const char *says;
    };
    const Case cases[] = {
        {{"write", "--port", "/dev/zqp3-no-such-device", notData}, 2, "Incorrect File Type."},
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
