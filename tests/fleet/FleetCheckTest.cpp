// FleetCheck: several simulated radios read at once and compared with what a
// write of a data file would have put there.
#include "fleet/FleetCheck.h"
#include "fleet/ProgrammingLog.h"
#include "link/LinkFixtures.h"
#include "link/RadioWriteJob.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"
#include "support/CsvLine.h"
#include "support/RadioSim.h"
#include "texts/StringIds.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace linktest;

namespace {

const QStringList kUhf{"--band-low", "4000", "--band-high", "4800"};

std::unique_ptr<RadioSim> StartRadio(const QStringList &args, const QByteArray &memory)
{
    auto radio = std::make_unique<RadioSim>(args);
    radio->setMemory(memory);
    EXPECT_TRUE(radio->start()) << radio->log().toStdString();
    return radio;
}

QStringList LogLines(const QString &path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// One radio written with the file, one whose channel 5 was changed since, one
// that never answers: each radio ends on its own, nothing is written, and each
// check is a row of the programming log.
TEST(FleetCheck, ComparesEveryRadioWithTheFileAsWrittenAndLogsEachCheck)
{
    ProgramState state;
    ProgramChannels(state);
    const ImageGridTexts texts(state);

    // A radio that holds the file as a real write left it.
    auto written = StartRadio(kUhf, RandomImage(41).toByteArray());
    {
        RadioWriteOptions options;
        options.devicePath = written->devicePath();
        options.outOfBandPolicy = CloneSession::OutOfBandPolicy::WriteRest;
        RadioWriteJob job(state.RadioImage, texts, options);
        ASSERT_TRUE(RunRadioWrite(job).written);
        ASSERT_TRUE(written->waitForSessionsEnded(1));
    }
    QByteArray changedMemory = written->memory();
    changedMemory[ProgramState::ChannelRecordOffset(5)] ^= 0x01; // a digit of its receive frequency
    auto changed = StartRadio(kUhf, changedMemory);
    auto silent = StartRadio(kUhf + QStringList{"--silent"}, RandomImage(42).toByteArray());
    const int writeFrames = int(written->log().count(": W "));

    QTemporaryDir dir;
    FleetCheckOptions options;
    options.dataFileName = "club.dat";
    options.dataFileSha256 = QByteArray(32, '\x5a');
    options.logPath = ProgrammingLogPath(dir.path());
    FleetCheck check(state.RadioImage, texts, options);
    int finishedSignals = 0;
    QObject::connect(&check, &FleetCheck::finished, [&] { ++finishedSignals; });
    const QStringList devices{written->devicePath(), changed->devicePath(), silent->devicePath()};
    RunFleetCheck(check, devices);
    EXPECT_EQ(finishedSignals, 1);
    EXPECT_FALSE(check.isRunning());
    EXPECT_FALSE(check.allSame());

    const QList<FleetCheckRadio> &radios = check.radios();
    ASSERT_EQ(radios.size(), 3);
    const QString radioId = QString::fromLatin1(QByteArray("ZQP3-SIMULATED").toHex());
    EXPECT_EQ(radios[0].state, FleetCheckRadio::State::Same);
    EXPECT_EQ(radios[0].differenceCount, 0);
    EXPECT_EQ(radios[0].radioId, radioId);
    EXPECT_EQ(radios[0].band, "400.0-480.0 MHz");
    // The band filter of a write to this radio: 2 and 19 left out, 3 and 127 made simplex.
    EXPECT_EQ(radios[0].outOfBand.size(), 4);
    EXPECT_EQ(FleetCheckSummaryLine(radios[0]), devices[0] + ": same");

    EXPECT_EQ(radios[1].state, FleetCheckRadio::State::Differs);
    ASSERT_EQ(radios[1].differences.channels.size(), 1);
    EXPECT_EQ(radios[1].differences.channels[0].channel, 5);
    EXPECT_TRUE(radios[1].differences.options.isEmpty());
    EXPECT_TRUE(radios[1].differences.bytes.isEmpty());
    EXPECT_EQ(radios[1].differenceCount, radios[1].differences.count());
    EXPECT_GE(radios[1].differenceCount, 1);
    // The window's panel makes the same list from the comparison in its language.
    EXPECT_EQ(radios[1].comparison.Differences(1).channels.size(), 1);
    EXPECT_EQ(radios[1].comparison.first.captionId, TextId::CheckFileAsWritten);
    EXPECT_EQ(radios[1].comparison.second.name, devices[1]);
    EXPECT_EQ(FleetCheckSummaryLine(radios[1]),
              devices[1] + QString(": differs (%1)").arg(radios[1].differenceCount));

    EXPECT_EQ(radios[2].state, FleetCheckRadio::State::Failed);
    EXPECT_EQ(radios[2].radioId, "");
    EXPECT_EQ(radios[2].band, "");
    EXPECT_EQ(FleetCheckSummaryLine(radios[2]), devices[2] + ": failed: no answer to the handshake (step 0)");

    // Nothing was written to any radio by the check.
    EXPECT_TRUE(written->waitForSessionsEnded(2));
    EXPECT_TRUE(changed->waitForSessionsEnded(1));
    EXPECT_EQ(written->log().count(": W "), writeFrames);
    EXPECT_FALSE(changed->log().contains(": W ")) << changed->log().toStdString();
    EXPECT_EQ(changed->memory(), changedMemory);

    const QStringList log = LogLines(options.logPath);
    ASSERT_EQ(log.size(), 4) << log.join('\n').toStdString();
    QStringList results;
    for (const QString &line : log.mid(1)) {
        const QStringList fields = CsvLineFields(line);
        ASSERT_EQ(fields.size(), 12) << line.toStdString();
        const qsizetype index = devices.indexOf(fields[1]);
        ASSERT_GE(index, 0) << line.toStdString();
        results << fields[7];
        EXPECT_EQ(fields[3], radios[index].radioId);
        EXPECT_EQ(fields[5], "club.dat");
        EXPECT_EQ(fields[6], QString::fromLatin1(options.dataFileSha256.toHex()));
        EXPECT_EQ(fields[7], radios[index].resultText);
        EXPECT_EQ(fields[8], "no");
        // Nothing was sent, so no image and no channels changed by a filter.
        EXPECT_EQ(fields.mid(9), (QStringList{"", "", ""}));
    }
    results.sort();
    EXPECT_EQ(results,
              (QStringList{QString("checked: differs (%1)").arg(radios[1].differenceCount), "checked: same",
                           "failed: no answer to the handshake (step 0)"}));
}

// A radio whose answer names a band a write would send nothing to has nothing
// to be checked against: it fails, as its write would.
TEST(FleetCheck, ARadioAWriteWouldRefuseFails)
{
    ProgramState state;
    ProgramChannels(state);
    const ImageGridTexts texts(state);
    struct Case {
        const char *name;
        QStringList band;
        const char *reason;
    };
    const Case cases[] = {
        {"no radio has it",
         {"--band-low", "7611", "--band-high", "9217"},
         "failed: unusable band 761.1-921.7 MHz"},
        {"none of the channels lies in it",
         {"--band-low", "2000", "--band-high", "2600"},
         "failed: unusable band 200.0-260.0 MHz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto radio = StartRadio(c.band, RandomImage(43).toByteArray());
        FleetCheck check(state.RadioImage, texts, FleetCheckOptions{});
        RunFleetCheck(check, {radio->devicePath()});
        ASSERT_EQ(check.radios().size(), 1);
        const FleetCheckRadio &result = check.radios()[0];
        EXPECT_EQ(result.state, FleetCheckRadio::State::Failed);
        EXPECT_EQ(result.failure, CloneSession::Failure::UnusableBand);
        EXPECT_EQ(result.resultText, c.reason);
        EXPECT_TRUE(result.message.contains("nothing to check it against")) << result.message.toStdString();
        EXPECT_FALSE(radio->log().contains(": W "));
    }
}

// A window checks again with the same engine, even from the slot that heard
// the last check end; every check reads the radio anew.
TEST(FleetCheck, StartsAgainFromItsOwnFinishedSignal)
{
    ProgramState state;
    ProgramChannels(state);
    const ImageGridTexts texts(state);
    auto radio = StartRadio(kUhf, RandomImage(44).toByteArray());
    FleetCheck check(state.RadioImage, texts, FleetCheckOptions{});
    QList<FleetCheckRadio::State> states;
    QEventLoop loop;
    QObject::connect(&check, &FleetCheck::finished, [&] {
        states << check.radios().value(0).state;
        if (states.size() == 1)
            check.start({radio->devicePath()});
        else
            loop.quit();
    });
    check.start({radio->devicePath()});
    loop.exec();
    EXPECT_EQ(
        states,
        (QList<FleetCheckRadio::State>{FleetCheckRadio::State::Differs, FleetCheckRadio::State::Differs}));
    EXPECT_TRUE(radio->waitForSessionsEnded(2));
    EXPECT_FALSE(radio->log().contains(": W "));
}
