// zqp3-cli write and read with several radios at once, and the programming log.
#include "files/DataFile.h"
#include "fleet/ProgrammingLog.h"
#include "link/LinkFixtures.h"
#include "model/ProgramState.h"
#include "support/CliRun.h"
#include "support/CsvLine.h"
#include "support/RadioSim.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace linktest;

namespace {

// A data folder of its own for the tool runs of one test.
class DataFolder {
public:
    DataFolder()
    {
        before_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path()));
    }
    ~DataFolder() { qputenv("XDG_DATA_HOME", before_); }
    QStringList logLines() const
    {
        QFile log(QDir(dir_.path()).filePath("ZQ-P3/programming-log.csv"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
    QByteArray before_;
};

struct Fleet {
    std::vector<std::unique_ptr<RadioSim>> radios;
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
        if (i == odd)
            args << oddArgs;
        fleet.radios.push_back(std::make_unique<RadioSim>(args));
        fleet.radios.back()->setMemory(memory.toByteArray());
        EXPECT_TRUE(fleet.radios.back()->start()) << fleet.radios.back()->log().toStdString();
    }
    return fleet;
}

} // namespace

TEST(FleetCli, ARadioThatFailsLeavesTheOthersWrittenAndEveryRadioIsLogged)
{
    DataFolder data;
    const MemoryImage radioBefore = RandomImage(31);
    Fleet fleet = StartFleet(3, 1, {"--silent"}, radioBefore);
    ProgramState state;
    ProgramChannels(state);
    QTemporaryDir dir;
    const QString in = dir.filePath("club.dat");
    ASSERT_TRUE(datafile::WriteDataFile(state.RadioImage, in).isEmpty());

    const CliRun run =
        RunCli(QStringList{"write", "--drop-out-of-band"} + fleet.portArgs() + QStringList{in});
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    const QString silent = fleet.radios[1]->devicePath();
    EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts),
              (QStringList{fleet.radios[0]->devicePath() + ": written",
                           silent + ": failed: no answer to the handshake (step 0) within 800 ms",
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
    for (const int i : {0, 2}) {
        ASSERT_TRUE(fleet.radios[i]->waitForSessionsEnded(1));
        ExpectWrittenRadio(ImageFrom(fleet.radios[i]->memory()), radioBefore, state.RadioImage);
    }

    const QStringList log = data.logLines();
    ASSERT_EQ(log.size(), 4) << log.join('\n').toStdString();
    EXPECT_EQ(log[0], QString(ProgrammingLogHeader));
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString sha = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    const QString radioId = QByteArray("ZQP3-SIMULATED").toHex();
    const QRegularExpression time(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d)$)");
    QStringList devices;
    for (const QString &line : log.mid(1)) {
        const QStringList fields = CsvLineFields(line);
        ASSERT_EQ(fields.size(), 9) << line.toStdString();
        EXPECT_TRUE(time.match(fields[0]).hasMatch()) << fields[0].toStdString();
        devices << fields[1];
        EXPECT_EQ(fields[5], "club.dat");
        EXPECT_EQ(fields[6], sha);
        EXPECT_EQ(fields[8], "no");
        if (fields[1] == silent) {
            EXPECT_EQ(fields[3], "");
            EXPECT_EQ(fields[4], "");
            EXPECT_TRUE(fields[7].startsWith("failed: no answer")) << line.toStdString();
        } else {
            EXPECT_EQ(fields[3], radioId);
            EXPECT_EQ(fields[4], "400.0-480.0 MHz");
            EXPECT_EQ(fields[7], "written");
        }
    }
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
    Fleet fleet = StartFleet(3, 2, {"--wrong-byte", "0xA03A"}, radioBefore);
    ProgramState state;
    ProgramChannels(state);
    QTemporaryDir dir;
    const QString in = dir.filePath("club.dat");
    ASSERT_TRUE(datafile::WriteDataFile(state.RadioImage, in).isEmpty());

    const CliRun run =
        RunCli(QStringList{"write", "--verify", "--drop-out-of-band"} + fleet.portArgs() + QStringList{in});
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    const QString bad = fleet.radios[2]->devicePath();
    EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts),
              (QStringList{fleet.radios[0]->devicePath() + ": written, verified",
                           fleet.radios[1]->devicePath() + ": written, verified",
                           bad + ": failed: verify found 1 byte that differs"}))
        << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(bad + ": 0xA03A (channel 5): wrote 0x")) << run.err.toStdString();
    const QStringList log = data.logLines();
    ASSERT_EQ(log.size(), 4) << log.join('\n').toStdString();
    int verified = 0;
    for (const QString &line : log.mid(1)) {
        const QStringList fields = CsvLineFields(line);
        ASSERT_EQ(fields.size(), 9) << line.toStdString();
        if (fields[1] == bad) {
            EXPECT_EQ(fields[7], "failed: verify found 1 byte that differs");
            EXPECT_EQ(fields[8], "no");
        } else {
            EXPECT_EQ(fields[7], "written, verified");
            verified += fields[8] == "yes";
        }
    }
    EXPECT_EQ(verified, 2);
}

TEST(FleetCli, SeveralRadiosAreReadIntoAFolderEachIntoItsOwnFile)
{
    QTemporaryDir out;
    std::vector<MemoryImage> memories{RandomImage(33), RandomImage(34)};
    Fleet fleet;
    for (const MemoryImage &memory : memories) {
        fleet.radios.push_back(std::make_unique<RadioSim>());
        fleet.radios.back()->setMemory(memory.toByteArray());
        ASSERT_TRUE(fleet.radios.back()->start());
    }
    const CliRun run = RunCli(QStringList{"read"} + fleet.portArgs() + QStringList{out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    for (int i = 0; i < 2; ++i) {
        const QString prefix = fleet.radios[i]->devicePath() + ": read ";
        ASSERT_TRUE(lines[i].startsWith(prefix)) << lines[i].toStdString();
        const QString path = lines[i].mid(prefix.size());
        EXPECT_TRUE(path.startsWith(out.path())) << path.toStdString();
        const datafile::ReadResult file = datafile::ReadDataFile(path);
        ASSERT_EQ(file.status, datafile::ReadResult::Status::Ok);
        ProgramState fresh;
        fresh.BuildDefaultImage();
        EXPECT_EQ(file.image, ExpectedAfterRead(fresh.RadioImage, memories[size_t(i)]));
    }
}
