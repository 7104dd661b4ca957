// zqp3-cli read and write against the simulated radio.
#include "files/DataFile.h"
#include "link/Handshake.h"
#include "link/LinkFixtures.h"
#include "model/ProgramState.h"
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

struct CliRun {
    int exitCode = -1;
    QString err;
    qint64 elapsedMs = 0;
};

// The tool reads the per-user settings store; each run gets its own.
QString &ConfigHome()
{
    static QTemporaryDir dir;
    static QString path = dir.path();
    return path;
}

CliRun RunCli(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", ConfigHome());
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(ZQP3_CLI_PATH), args);
    EXPECT_TRUE(process.waitForFinished(60000)) << "zqp3-cli did not end";
    CliRun run;
    run.elapsedMs = clock.elapsed();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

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

TEST(CliClone, WriteSendsTheBandFilteredImage)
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

    const CliRun run = RunCli({"write", "--port", sim.devicePath(), in});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith("write: 100%\n")) << run.err.toStdString();
    ASSERT_TRUE(sim.waitForSessionsEnded(1));
    ExpectWrittenRadio(ImageFrom(sim.memory()), radioBefore, state.RadioImage);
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
        const CliRun run = RunCli(
            {c.verb, "--retries", QString::number(c.retries), "--port", sim.devicePath(), read ? out : in});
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
    const QString store = ConfigHome() + "/ZQ-P3/zqp3.conf";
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
