// zqp3-cli tune against the simulated radio, at the real line speed.
#include "support/RadioSim.h"
#include "support/TimingPriority.h"
#include "support/TuningMemory.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the built command line tool as a child process against a simulated radio and judges it by
// exit status, both output streams, the radio's log and its memory. RunTune does one such run and
// returns the results as a CliRun, and ItemArgs turns a row of the stored tunings into options. A
// simulator may serve several runs in a row; its log, session count and memory then carry on from
// run to run, so the expected numbers add up. The time from a silenced frame to the tool's exit is
// measured only when RunTune is given the simulator.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
    qint64 silenceToExitMs = -1; // from the radio's silenced frame to the tool's exit
};

// Runs the tool with a settings store of its own; while it runs, notes when
// the simulated radio reports a silenced frame.
CliRun RunTune(const QStringList &args, RadioSim *sim = nullptr)
{
    // Static, so all runs of this test program share one settings folder, which is removed when
    // the program ends. The user's own settings are neither read nor changed.
    static QTemporaryDir configHome;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", configHome.path());
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    qint64 silenceAt = -1;
    process.start(QStringLiteral(ZQP3_CLI_PATH), QStringList{"tune"} + args);
    // While a silenced frame is still awaited the wait is only 1 ms, so that the log is looked at
    // often. After that, or without a simulator, 10 ms is enough.
    while (!process.waitForFinished(sim && silenceAt < 0 ? 1 : 10)) {
        // waitForFinished also returns false for a process that never started, so the state check
        // stops the loop from turning for the full 20 seconds.
        if (process.state() == QProcess::NotRunning || clock.elapsed() > 20000)
            break;
        // The time is noted when the log line is seen, slightly after the frame was silenced, so
        // the measured interval comes out that much short.
        if (sim && silenceAt < 0 && sim->waitForLog(QStringLiteral("[fault: silence]"), 1, 1))
            silenceAt = clock.elapsed();
    }
    EXPECT_EQ(process.state(), QProcess::NotRunning) << "zqp3-cli did not end";
    CliRun run;
    // Taken before the output is read, so that reading does not add to the interval. If no
    // silenced frame was seen, the value stays -1.
    if (silenceAt >= 0)
        run.silenceToExitMs = clock.elapsed() - silenceAt;
    // An exit code means nothing after a crash, so a crash becomes -1 and matches no status the
    // tests expect.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Low power and 25K are what the tool assumes without --high and --narrow, so only the other
// choice adds an option.
QStringList ItemArgs(const QString &device, const StoredTuning &t)
{
    QStringList args{"--port", device, "--item", QString::number(t.item)};
    if (t.high)
        args << "--high";
    if (t.narrow)
        args << "--narrow";
    return args;
}

} // namespace

TEST(TuneCommand, UsageErrorsAndHelp)
{
    struct Case {
        QStringList args;
        const char *says;
    };
    // Items 1 and 5 take one byte and stop at 255, while item 4 is stored in nine bits and goes up
    // to 511. The wrong values lie just outside: 0 and 7 for the item, 256, 512 and -1 for the
    // value.
    const Case cases[] = {
        {{}, "--port DEVICE is required"},
        {{"--port", "/dev/null"}, "--item N is required"},
        {{"--port", "/dev/null", "--item", "0"}, "--item takes 1 to 6, not \"0\""},
        {{"--port", "/dev/null", "--item", "7"}, "--item takes 1 to 6"},
        {{"--port", "/dev/null", "--item", "x"}, "--item takes 1 to 6"},
        {{"--port", "/dev/null", "--item", "1", "--set", "256"},
         "--set takes 0 to 255 for item 1, not \"256\""},
        {{"--port", "/dev/null", "--item", "4", "--set", "512"}, "--set takes 0 to 511 for item 4"},
        {{"--port", "/dev/null", "--item", "5", "--set", "-1"}, "--set takes 0 to 255"},
        {{"--port", "/dev/null", "--item", "2", "--save"}, "--save needs --set VALUE"},
        {{"--port", "/dev/null", "--item", "2", "--set"}, "--set needs a value"},
        {{"--port", "/dev/null", "--item", "2", "--wide"}, "unknown option --wide"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = RunTune(c.args);
        EXPECT_EQ(run.exitCode, 1);
        // Compares only the beginning, so a shorter expected text leaves the rest of the message
        // open.
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("zqp3-cli tune: ") + c.says)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("usage: zqp3-cli tune")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    const CliRun help = RunTune({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("usage: zqp3-cli tune --port DEVICE --item N")) << help.out.toStdString();
}

TEST(TuneCommand, ReadsEveryItemWithEveryOptionPairThatChangesItsCode)
{
    RadioSim sim({"--pace"});
    sim.setMemory(TuningMemory());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    // One simulator serves every run, so the number of ended sessions to wait for grows by one
    // each time.
    int sessions = 0;
    for (const StoredTuning &t : StoredTunings) {
        SCOPED_TRACE(testing::Message() << "code " << t.code);
        const CliRun run = RunTune(ItemArgs(sim.devicePath(), t));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString::number(t.value) + "\n");
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        // Each read ends with Leave and End: the radio's session is over.
        EXPECT_TRUE(sim.waitForSessionsEnded(++sessions)) << sim.log().toStdString();
    }
    // The log holds all runs together, so this is the total over the whole loop, with one "done"
    // for each read.
    EXPECT_EQ(sim.log().count("done -> left the test state"), 15);
    // A plain read must never adjust the radio, not even to the value it just read.
    EXPECT_EQ(sim.log().count("A code"), 0);
    EXPECT_EQ(sim.memory(), TuningMemory());
}

TEST(TuneCommand, SetAdjustsTheRadioAndSaveStoresItAtTheItemsAddressOnly)
{
    RadioSim sim({"--pace"});
    sim.setMemory(TuningMemory());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    QByteArray expected = TuningMemory();

    // Max Deviation, High, 25K: two bytes at 0xAEE8; 300 is x = 211.
    CliRun run = RunTune({"--port", sim.devicePath(), "--item", "4", "--high", "--set", "300", "--save"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The tool prints the value it read before the change, not the 300 it sets.
    EXPECT_EQ(run.out, "463\n");
    ASSERT_TRUE(sim.waitForSessionsEnded(1));
    // x is 511 - 300 = 211, or 26 * 8 + 3. The first byte is 26 = 0x1A, and the 3 moves to the top
    // three bits of the second, giving 0x60.
    expected[0xEE8] = 0x1A;
    expected[0xEE9] = 0x60;
    EXPECT_EQ(sim.memory().toHex(' '), expected.toHex(' '));
    EXPECT_TRUE(sim.log().contains("A code 4 -> live value 300")) << sim.log().toStdString();

    // DQT Deviation, Low, 12.5K: one byte at 0xAEF4; 0xAEF5 keeps its value.
    run = RunTune({"--port", sim.devicePath(), "--item", "6", "--narrow", "--set", "5", "--save"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "209\n");
    ASSERT_TRUE(sim.waitForSessionsEnded(2));
    expected[0xEF4] = 5;
    // The whole memory is compared, with the result of the first run still in it, so a stray write
    // to a neighbouring item would show.
    EXPECT_EQ(sim.memory().toHex(' '), expected.toHex(' '));

    // Without --save the radio runs at the value and stores nothing.
    run = RunTune({"--port", sim.devicePath(), "--item", "5", "--high", "--narrow", "--set", "99"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "170\n");
    ASSERT_TRUE(sim.waitForSessionsEnded(3));
    EXPECT_TRUE(sim.log().contains("A code 10 -> live value 99")) << sim.log().toStdString();
    EXPECT_EQ(sim.memory().toHex(' '), expected.toHex(' '));
    // Both saves come from the first two runs; the third added none.
    EXPECT_EQ(sim.log().count("W save"), 2);
}

TEST(TuneCommandPaced, ASilentRadioEndsTheToolWithExit3WithinASecond)
{
    // Declared outside the loop, so it lasts through both timed cases.
    const TimingPriority priority;
    struct Case {
        const char *fault;
        QStringList extra;
        const char *says;
        bool valueRead;
    };
    // After the handshake as frame 0, the read is frame 1 and the adjust is frame 2. Silencing the
    // adjust therefore comes too late to keep the value 53 from being printed.
    const Case cases[] = {
        {"silence@1", {}, "no answer to the read of item 2 (code 1) within 500 ms", false},
        {"silence@2", {"--set", "7"}, "no answer to the adjust of item 2 (code 1) within 500 ms", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        RadioSim sim({"--pace", "--fault", c.fault});
        sim.setMemory(TuningMemory());
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        // Passing the simulator makes RunTune watch its log for the silenced frame, which the time
        // check below depends on.
        const CliRun run = RunTune(QStringList{"--port", sim.devicePath(), "--item", "2"} + c.extra, &sim);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("zqp3-cli tune: ") + c.says)) << run.err.toStdString();
        EXPECT_EQ(run.out, c.valueRead ? QString("53\n") : QString());
        // Without this check a -1, meaning that the silence was never seen, would pass the upper
        // limit below.
        ASSERT_GE(run.silenceToExitMs, 0) << sim.log().toStdString();
        RecordProperty(std::string("silence_to_exit_ms_") + c.fault, static_cast<int>(run.silenceToExitMs));
        // The tool itself waits 500 ms for the answer, so the other half second is for reporting
        // the failure and exiting.
        EXPECT_LE(run.silenceToExitMs, 1000);
    }
}

TEST(TuneCommand, APortThatCannotBeOpenedEndsWithExit3)
{
    const CliRun run = RunTune({"--port", "/dev/zqp3-no-such-device", "--item", "1"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.startsWith("zqp3-cli tune: cannot open /dev/zqp3-no-such-device: "))
        << run.err.toStdString();
    // Then the likely cause and what to do.
    EXPECT_TRUE(run.err.contains("\nzqp3-cli tune: Likely cause: There is no device /dev/zqp3-no-such-device.\n"
                                 "zqp3-cli tune: What to do: "))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}
