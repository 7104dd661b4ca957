// The clone session against the simulated radio on a pseudo-terminal, through
// the real QSerialPort.
#include "link/CloneRunner.h"
#include "link/CloneSession.h"
#include "link/Handshake.h"
#include "model/ChannelCodec.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"
#include "link/LinkFixtures.h"
#include "support/RadioSim.h"
#include "support/TimingPriority.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <gtest/gtest.h>

using namespace linktest;

namespace {

// Passes no callbacks and, unless told otherwise, allows no retry, so the result describes a
// single attempt.
CloneRunResult RunSession(CloneSession &session, int retries = 0)
{
    return RunCloneSession(session, retries);
}

} // namespace

TEST(CloneSession, ReadBringsChannelsAndSettingsRowsAndKeepsEveryOtherByte)
{
    const MemoryImage radio = RandomImage(1);
    RadioSim sim;
    sim.setMemory(radio.toByteArray());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();

    ProgramState state;
    // The image starts with noise from another seed than the radio's, so the comparison can tell a
    // byte that was kept from a byte that came from the radio.
    state.RadioImage = RandomImage(2);
    // Copied before the run because the session writes what it reads straight into
    // state.RadioImage.
    const MemoryImage before = state.RadioImage;
    CloneSession session(CloneRead, state.RadioImage, nullptr);
    session.setDevicePath(sim.devicePath());
    QList<int> progress;
    QObject::connect(&session, &CloneSession::progressChanged,
                     [&](int value, int maximum) { progress << value << maximum; });

    const CloneRunResult result = RunSession(session);
    ASSERT_TRUE(result.completed) << result.message.toStdString() << sim.log().toStdString();
    // The list holds value and maximum in turn, so its last two entries are the final report. A
    // read counts 130 data answers: 128 channel records and two settings reads.
    EXPECT_EQ(progress.mid(progress.size() - 2), (QList<int>{130, 130}));
    EXPECT_EQ(state.RadioImage, ExpectedAfterRead(before, radio));
    EXPECT_EQ(state.BaselineImage, ProgramState().BaselineImage); // the engine takes no baseline
    EXPECT_TRUE(sim.waitForSessionsEnded(1)) << "the radio saw no DONE";
    EXPECT_FALSE(session.isPortOpen());
}

TEST(CloneSession, WriteSendsTheFilteredWorkImageAndLeavesTheImageAlone)
{
    const MemoryImage radioBefore = RandomImage(3);
    // The limits are in tenths of a megahertz: 4000 to 4800 is 400 to 480 MHz. That leaves
    // channels 2 and 19 and the transmit side of channels 3 and 127 outside the band.
    RadioSim sim({"--band-low", "4000", "--band-high", "4800"});
    sim.setMemory(radioBefore.toByteArray());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();

    ProgramState state;
    ProgramChannels(state);
    const MemoryImage imageBefore = state.RadioImage;
    const MemoryImage baselineBefore = state.BaselineImage;
    ImageGridTexts texts(state);
    CloneSession session(CloneWrite, state.RadioImage, &texts);
    session.setDevicePath(sim.devicePath());

    const CloneRunResult result = RunSession(session);
    ASSERT_TRUE(result.completed) << result.message.toStdString() << sim.log().toStdString();
    // The radio may still be handling the end of the session when the run returns, so its memory
    // is fetched only after it has seen that end. If it never does, the test stops here, since a
    // comparison would mean nothing.
    ASSERT_TRUE(sim.waitForSessionsEnded(1));
    ExpectWrittenRadio(ImageFrom(sim.memory()), radioBefore, imageBefore);
    // Channels outside the band reach the radio changed, yet the image must still hold them as
    // they were programmed; the filter may not work in place.
    EXPECT_EQ(state.RadioImage, imageBefore);
    EXPECT_EQ(state.BaselineImage, baselineBefore);
}

TEST(CloneSession, EveryFaultEndsInAFailureWithinTwoSeconds)
{
    struct Case {
        const char *fault;
        int direction;
        CloneSession::Failure expected;
    };
    // The number after the @ is the step whose answer goes wrong: 0 is the handshake, and the data
    // frames count from 1. A read has 130 of them and a write 116 (115 rows of 16 bytes and one
    // frame of three bytes), so garbage@130 and wrong-ack@116 hit the last data frame of their
    // direction.
    const Case cases[] = {
        {"silence@0", CloneRead, CloneSession::Failure::NoAnswer},
        {"silence@5", CloneWrite, CloneSession::Failure::NoAnswer},
        {"wrong-ack@5", CloneRead, CloneSession::Failure::WrongAnswer},
        {"wrong-ack@116", CloneWrite, CloneSession::Failure::WrongAnswer},
        {"garbage@130", CloneRead, CloneSession::Failure::WrongAnswer},
        {"garbage@3", CloneWrite, CloneSession::Failure::WrongAnswer},
        {"short@5", CloneRead, CloneSession::Failure::IncompleteAnswer},
        {"short@0", CloneWrite, CloneSession::Failure::IncompleteAnswer},
        {"close@5", CloneRead, CloneSession::Failure::PortError},
        {"close@9", CloneWrite, CloneSession::Failure::PortError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case gets its own radio, state and session, so no fault carries over into the next.
        // An ASSERT that fails inside the loop leaves the whole test, and the cases after it do
        // not run.
        RadioSim sim({"--band-low", "4000", "--band-high", "4800", "--fault", c.fault});
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        ProgramState state;
        ProgramChannels(state);
        const MemoryImage imageBefore = state.RadioImage;
        ImageGridTexts texts(state);
        CloneSession session(c.direction, state.RadioImage, &texts);
        session.setDevicePath(sim.devicePath());
        // The faulty frame leaves right after the data answer before it (the
        // handshake's frame right after Begin): time the failure from there.
        QElapsedTimer clock;
        // -1 stands for a signal that has not come; the checks for 0 or more below catch a run in
        // which progress or failure was never reported.
        qint64 lastAnswerAt = -1;
        qint64 failedAfter = -1;
        int failedAtStep = -1;
        QObject::connect(&session, &CloneSession::progressChanged, [&] { lastAnswerAt = clock.elapsed(); });
        QObject::connect(&session, &CloneSession::failed, [&] {
            failedAfter = clock.elapsed() - lastAnswerAt;
            // A lambda connected without a context object runs during the emission, so this is the
            // step at which the session failed, before the runner can go on.
            failedAtStep = session.Step();
        });
        // The handlers read this clock, and the first progress report comes before any answer, so
        // it must be running before the session begins.
        clock.start();
        const CloneRunResult result = RunSession(session);
        EXPECT_FALSE(result.completed);
        EXPECT_EQ(result.failure, c.expected) << result.message.toStdString();
        EXPECT_FALSE(result.message.isEmpty());
        // With silence@0 the radio answers nothing at all, so this holds only if the session also
        // reports progress when it begins.
        EXPECT_GE(lastAnswerAt, 0);
        EXPECT_GE(failedAfter, 0);
        EXPECT_LT(failedAfter, 2000);
        // Silence waits out the 800 ms; an answer that starts but stays short
        // fails once its 30 polls of 10 ms have passed (the failure kind tells
        // the two waits apart).
        if (c.expected == CloneSession::Failure::NoAnswer) {
            EXPECT_GE(failedAfter, 800);
        }
        if (c.expected == CloneSession::Failure::IncompleteAnswer) {
            // A refusal names fewer bytes than it awaited.
            const QRegularExpressionMatch counts =
                QRegularExpression(R"((\d+) of (\d+) bytes)").match(result.message);
            // Without a match both captures would be empty and convert to 0, and the comparison
            // below would fail with a misleading reason.
            ASSERT_TRUE(counts.hasMatch()) << result.message.toStdString();
            EXPECT_LT(counts.captured(1).toInt(), counts.captured(2).toInt()) << result.message.toStdString();
            EXPECT_GE(failedAfter, 300);
        }
        // The expected step is cut out of the fault text: "silence@5" splits into "silence" and
        // "5". A suffix such as ",once" would make toInt() return 0, so the faults in this table
        // carry none.
        EXPECT_EQ(failedAtStep, QByteArray(c.fault).split('@')[1].toInt());
        if (c.direction == CloneWrite) {
            EXPECT_EQ(state.RadioImage, imageBefore);
        }
        EXPECT_FALSE(session.isPortOpen());
    }
}

TEST(CloneSession, AnEchoBeforeEveryAnswerIsCutOff)
{
    const MemoryImage radio = RandomImage(5);
    RadioSim sim({"--fault", "echo@0"});
    sim.setMemory(radio.toByteArray());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    const MemoryImage before = state.RadioImage;
    CloneSession session(CloneRead, state.RadioImage, nullptr);
    session.setDevicePath(sim.devicePath());
    const CloneRunResult result = RunSession(session);
    ASSERT_TRUE(result.completed) << result.message.toStdString();
    // The whole image is compared, so an echo left in front of even one answer would show up as
    // wrong bytes in a channel record or a settings row.
    EXPECT_EQ(state.RadioImage, ExpectedAfterRead(before, radio));
}

// On a real line an echo comes back as the frame goes out, well before the
// radio answers; the pause between them must not pass for the end of the answer.
TEST(CloneSession, AnEchoThatArrivesLongBeforeTheAnswerIsNotTakenForIt)
{
    RadioSim sim({"--pace", "--fault", "echo@0"});
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    // A write puts the most weight on the echo: a row goes out as 4 + 16 bytes and is answered by
    // a single byte, so the echo is twenty times as long as the answer awaited.
    CloneSession session(CloneWrite, state.RadioImage, nullptr);
    session.setDevicePath(sim.devicePath());
    QEventLoop loop;
    QString failure;
    // Eight steps are enough to show the pattern. A full write is 2451 bytes on the line, which at
    // 2400 baud and 11 bits a byte would take about 11 seconds.
    QObject::connect(&session, &CloneSession::progressChanged, [&](int value) {
        if (value == 8)
            loop.quit();
    });
    // A failure has to leave the loop too, or the test would hang instead of reporting the
    // message.
    QObject::connect(&session, &CloneSession::failed, [&](CloneSession::Failure, const QString &message) {
        failure = message;
        loop.quit();
    });
    // The loop is entered only if the session has started; otherwise no later signal would come to
    // end it.
    ASSERT_TRUE(session.Begin());
    loop.exec();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(session.progressValue(), 8);
    // The session is still in the middle of its write. The handlers hold loop and failure by
    // reference, and both are destroyed before session, so it is closed while they still exist.
    session.Close();
}

// The radio's 18-byte handshake reply is not interpreted beyond its band
// limits: a reply that happens to begin with the handshake letters is the
// reply, not an echo; only bytes beyond the 18 make a leading copy an echo.
TEST(CloneSession, AnyEighteenByteHandshakeReplyIsTakenAndOnlyARealEchoIsSkipped)
{
    struct Case {
        QStringList args;
        const char *what;
    };
    const QString lettersFirst = QString(DefaultHandshake) + "-V1.0";
    // The first three replies come without an echo and must be kept whole, even where they begin
    // with the letters the session has just sent. The last two have a real echo in front, which
    // must go while the same letters inside the reply stay.
    const Case cases[] = {
        {{"--reply-id", lettersFirst}, "reply beginning with the handshake letters"},
        {{"--reply-id", QString(DefaultHandshake) + DefaultHandshake}, "reply of the letters twice"},
        {{"--reply-id", "0x065A5150474D58FF0080FE0D0A00"}, "reply of arbitrary bytes"},
        {{"--reply-id", lettersFirst, "--fault", "echo@0"}, "true echo before such a reply"},
        {{"--fault", "echo@0"}, "true echo before the usual reply"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const MemoryImage radio = RandomImage(7);
        RadioSim sim(c.args + QStringList{"--band-low", "4000", "--band-high", "4800"});
        sim.setMemory(radio.toByteArray());
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        ProgramState state;
        const MemoryImage before = state.RadioImage;
        CloneSession session(CloneRead, state.RadioImage, nullptr);
        session.setDevicePath(sim.devicePath());
        const CloneRunResult result = RunSession(session);
        ASSERT_TRUE(result.completed) << result.message.toStdString() << sim.log().toStdString();
        // The band limits come out of the handshake reply, so they are right only if the reply was
        // taken from its true first byte.
        EXPECT_EQ(session.radioBand().low, 4000);
        EXPECT_EQ(session.radioBand().high, 4800);
        EXPECT_EQ(state.RadioImage, ExpectedAfterRead(before, radio));
    }
}

// At the line's own pace the reply arrives byte by byte after the echo; the
// echo's copy of the letters followed by the first 12 reply bytes is not the
// answer either.
TEST(CloneSession, AHandshakeReplyBeginningWithTheLettersIsTakenAtTheLinePace)
{
    // The echo is 6 bytes, so together with the first 12 bytes of the reply it makes 18, exactly
    // the length of a whole reply. Length alone cannot settle it at that moment; without an echo,
    // the same opening letters belong to the reply.
    for (const bool echo : {false, true}) {
        SCOPED_TRACE(echo ? "with echo" : "without echo");
        QStringList args{"--pace",     "--reply-id", QString(DefaultHandshake) + "-V1.0",
                         "--band-low", "4000",       "--band-high",
                         "4800"};
        if (echo)
            args << "--fault"
                 << "echo@0";
        RadioSim sim(args);
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        ProgramState state;
        CloneSession session(CloneRead, state.RadioImage, nullptr);
        session.setDevicePath(sim.devicePath());
        QEventLoop loop;
        QString failure;
        QObject::connect(&session, &CloneSession::progressChanged, [&](int value) {
            // Stopping at 2 lets data answers follow the handshake, so reply bytes wrongly left
            // over from it would upset the frames after it.
            if (value == 2)
                loop.quit();
        });
        QObject::connect(&session, &CloneSession::failed, [&](CloneSession::Failure, const QString &message) {
            failure = message;
            loop.quit();
        });
        ASSERT_TRUE(session.Begin());
        loop.exec();
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        EXPECT_EQ(session.progressValue(), 2);
        EXPECT_EQ(session.radioBand().low, 4000);
        EXPECT_EQ(session.radioBand().high, 4800);
        session.Close();
    }
}

TEST(CloneSession, RetryAfterAOneTimeFaultStartsOverAndCompletes)
{
    const MemoryImage radioBefore = RandomImage(6);
    // Each fault strikes once, and the lower step comes first whatever the order here. The first
    // attempt stops at step 20 with no answer, the second passes 20 and stops at step 60 with a
    // wrong answer, and the third runs through.
    RadioSim sim({"--band-low", "4000", "--band-high", "4800", "--fault", "wrong-ack@60,once", "--fault",
                  "silence@20,once"});
    sim.setMemory(radioBefore.toByteArray());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    ProgramChannels(state);
    const MemoryImage imageBefore = state.RadioImage;
    ImageGridTexts texts(state);
    CloneSession session(CloneWrite, state.RadioImage, &texts);
    session.setDevicePath(sim.devicePath());
    QStringList notices;
    CloneRunCallbacks callbacks;
    callbacks.notice = [&](const QString &text) { notices << text; };
    // Two retries on top of the first attempt allow the three attempts this needs.
    const CloneRunResult result = RunCloneSession(session, 2, callbacks);
    ASSERT_TRUE(result.completed) << result.message.toStdString() << sim.log().toStdString();
    EXPECT_EQ(result.attempts, 3);
    // The size is asserted first because the next lines index into the list.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[0].startsWith("no answer")) << notices[0].toStdString();
    EXPECT_TRUE(notices[1].startsWith("wrong answer")) << notices[1].toStdString();
    // The two broken attempts count as sessions for the radio too. The second had already written
    // rows before step 60, so the memory is final only after the third has ended.
    ASSERT_TRUE(sim.waitForSessionsEnded(3));
    ExpectWrittenRadio(ImageFrom(sim.memory()), radioBefore, imageBefore);
}

// A line that goes away (cable pulled) makes Qt report read errors without end
// while the port stays open; the session must close it and stay quiet.
TEST(CloneSession, AVanishedPortEndsTheSessionWithoutSpinning)
{
    RadioSim sim({"--fault", "close@3"});
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    CloneSession session(CloneRead, state.RadioImage, nullptr);
    session.setDevicePath(sim.devicePath());
    // The test drives the session itself rather than through the runner, so that it can watch the
    // session after the failure with the event loop still turning.
    QEventLoop loop;
    QString failure;
    QObject::connect(&session, &CloneSession::failed,
                     [&](CloneSession::Failure reason, const QString &message) {
                         EXPECT_EQ(reason, CloneSession::Failure::PortError);
                         failure = message;
                         loop.quit();
                     });
    ASSERT_TRUE(session.Begin());
    loop.exec();
    EXPECT_TRUE(failure.contains(sim.devicePath())) << failure.toStdString();
    EXPECT_FALSE(session.isPortOpen());
    // As if the Retry/Cancel question were open: the event loop runs on.
    const std::clock_t cpuBefore = std::clock();
    // std::clock() counts processor time, not time passed. An idle wait of 500 ms costs next to
    // nothing, while a handler called without pause would use up most of it, far above the 100 ms
    // allowed.
    QTest::qWait(500);
    const double cpuMs = 1000.0 * (std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    EXPECT_LT(cpuMs, 100.0);
}

TEST(CloneSession, AMissingDeviceFailsAtBeginWithTheSystemsText)
{
    ProgramState state;
    CloneSession session(CloneRead, state.RadioImage, nullptr);
    session.setDevicePath("/dev/zqp3-no-such-device");
    // The failure is known as soon as Begin returns, so no event loop is needed here.
    EXPECT_FALSE(session.Begin());
    EXPECT_TRUE(session.errorString().contains("/dev/zqp3-no-such-device"));
    // The text must be longer than its own fixed beginning, which proves that a reason from the
    // system follows without depending on its wording or language.
    EXPECT_GT(session.errorString().size(), QString("cannot open /dev/zqp3-no-such-device: ").size());
    EXPECT_FALSE(session.isPortOpen());
}

// A radio on a line paced as the real one, at twice its 2400 baud so the
// test takes half the time (bench/paced-clone.sh times the real speed): the
// session adds little to the time the bytes need on the line (11 bit times a
// byte, both directions), though each frame's own delay then weighs twice
// as much.
constexpr int TestBaud = 4800;

TEST(CloneSessionPaced, ReadAndWriteTakeAtMostAQuarterMoreThanTheLineTime)
{
    // Named, so that it lives until the end of the test and covers both directions.
    const TimingPriority priority;
    for (const int direction : {CloneRead, CloneWrite}) {
        RadioSim sim({"--pace-baud", QString::number(TestBaud), "--band-low", "4000", "--band-high", "4800"});
        sim.setMemory(RandomImage(7).toByteArray());
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        ProgramState state;
        ProgramChannels(state);
        ImageGridTexts texts(state);
        CloneSession session(direction, state.RadioImage, &texts);
        session.setDevicePath(sim.devicePath());
        QElapsedTimer clock;
        qint64 elapsed = 0;
        // The time is taken when the session reports completion, so whatever the runner does
        // afterwards is not counted.
        QObject::connect(&session, &CloneSession::completed, [&] { elapsed = clock.elapsed(); });
        clock.start();
        const CloneRunResult result = RunSession(session);
        ASSERT_TRUE(result.completed) << result.message.toStdString();
        // A read is 2518 line bytes: 2518 * 11 * 1000 / 4800 is about 5770 ms. With the quarter
        // allowed below, it may take about 7213 ms.
        const double lineMs = LineBytes(direction) * 11 * 1000.0 / TestBaud;
        const double ratio = elapsed / lineMs;
        std::printf("%s: %lld ms for %d line bytes (%.0f ms on the line): ratio %.3f\n",
                    direction == CloneRead ? "read" : "write", static_cast<long long>(elapsed),
                    LineBytes(direction), lineMs, ratio);
        ::testing::Test::RecordProperty(direction == CloneRead ? "read_ratio" : "write_ratio",
                                        QString::number(ratio, 'f', 3).toStdString());
        EXPECT_LE(ratio, 1.25);
    }
}

// Nothing waits inside the event loop's thread: a timer that ticks every
// 10 ms keeps ticking while a whole read goes over a paced line.
TEST(CloneSessionPaced, TheEventLoopKeepsTurningDuringAPacedRead)
{
    const TimingPriority priority;
    RadioSim sim({"--pace-baud", QString::number(TestBaud)});
    sim.setMemory(RandomImage(8).toByteArray());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    ProgramState state;
    CloneSession session(CloneRead, state.RadioImage, nullptr);
    session.setDevicePath(sim.devicePath());
    QTimer ticker;
    // A coarse timer, the default, may stray by about 5 percent, which would use up half of the 10
    // percent slack allowed below.
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    QElapsedTimer clock;
    qint64 elapsed = 0;
    QObject::connect(&session, &CloneSession::completed, [&] { elapsed = clock.elapsed(); });
    clock.start();
    // Started right after the clock, so that the ticks and the elapsed time cover the same span.
    ticker.start();
    const CloneRunResult result = RunSession(session);
    ASSERT_TRUE(result.completed) << result.message.toStdString();
    // A read of about 5770 ms is due 577 ticks and needs at least 520. Qt does not make up for
    // timeouts missed while the loop was blocked, so any long wait in this thread lowers the count
    // for good.
    const double due = elapsed / 10.0;
    std::printf("%d of %.0f ticks in %lld ms\n", ticks, due, static_cast<long long>(elapsed));
    EXPECT_GE(ticks, 0.9 * due);
}
