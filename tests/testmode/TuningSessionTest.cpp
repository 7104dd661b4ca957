// The tuning session against the simulated radio on a pseudo-terminal,
// through the real QSerialPort.
#include "testmode/TuningFrames.h"
#include "testmode/TuningSession.h"
#include "support/RadioSim.h"
#include "support/TuningMemory.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the event loop until the session is adjusting or idle again (or a
// watchdog of a few seconds fails the test).
void WaitForExchange(TuningSession &session)
{
    // If the exchange is already over, neither signal would come any more and the loop would run
    // until the watchdog fired.
    if (!session.isExchangeInFlight())
        return;
    QEventLoop loop;
    // Both signals are needed: a successful exchange ends in adjusting, while a failed one or a
    // cancel ends in idle.
    QObject::connect(&session, &TuningSession::adjusting, &loop, &QEventLoop::quit);
    QObject::connect(&session, &TuningSession::idle, &loop, &QEventLoop::quit);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool expired = false;
    // The flag separates a timeout from a normal quit, as both leave the loop the same way.
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        expired = true;
        loop.quit();
    });
    watchdog.start(5000);
    loop.exec();
    EXPECT_FALSE(expired) << "the exchange did not end";
}

// The reason starts as a real failure value, so only the count tells whether anything has failed.
struct Failed {
    int count = 0;
    TuningSession::Failure reason = TuningSession::Failure::NoAnswer;
    QString message;
};

// Later failures overwrite the reason and message while the count keeps rising, so a count of 1
// shows that they belong to the only failure.
void Watch(TuningSession &session, Failed &failed)
{
    QObject::connect(&session, &TuningSession::failed,
                     [&failed](TuningSession::Failure reason, const QString &message) {
                         ++failed.count;
                         failed.reason = reason;
                         failed.message = message;
                     });
}

// The values of the "A" frames the radio took, in order.
QList<int> LiveValues(const QString &log)
{
    QList<int> values;
    // The code is matched but not captured; group 1 is the value.
    static const QRegularExpression live(QStringLiteral("A code \\d+ -> live value (\\d+)"));
    for (auto it = live.globalMatch(log); it.hasNext();)
        values << it.next().captured(1).toInt();
    return values;
}

} // namespace

TEST(TuningSession, TheRadioEndsAtTheLatestValueHoweverQuicklyItChanges)
{
    RadioSim sim({"--pace"});
    sim.setMemory(TuningMemory());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    TuningSession session;
    session.setDevicePath(sim.devicePath());
    session.setTuningItem(3);

    ASSERT_TRUE(session.Run());
    // During the Run exchange neither save nor cancel starts.
    EXPECT_FALSE(session.Save());
    EXPECT_FALSE(session.Cancel());
    EXPECT_EQ(session.TestState(), TuningSession::HandshakeExchange);
    WaitForExchange(session);
    ASSERT_EQ(session.TestState(), TuningSession::Adjusting) << sim.log().toStdString();
    // TuningMemory() stores 66 for item 3 (code 2, address 0xAEE4).
    EXPECT_EQ(session.RadioValue(), 66);
    EXPECT_FALSE(session.isPortOpen()) << "the port is closed between exchanges";

    // Values that change before the adjust frame is built: it carries the last.
    session.SetValue(10);
    // No event loop runs between these calls, so the session has no chance to send 10 or 20 before
    // 30 is set.
    session.SetValue(20);
    session.SetValue(30);
    WaitForExchange(session);
    EXPECT_EQ(LiveValues(sim.log()), QList<int>{30});

    // A value that changes once the frame is on its way goes out after it.
    QTimer poll;
    int changes = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // An expected length of 1 is the wait for the adjust answer, and the last sent value of 40
        // shows that the frame already holds it. Only then does 41 come too late for this frame.
        // The counter keeps it to one change.
        if (session.TestState() == TuningSession::AdjustExchange && session.ExpectedLength() == 1
            && session.lastSentValue() == 40 && changes == 0) {
            ++changes;
            session.SetValue(41);
        }
    });
    poll.start(1);
    session.SetValue(40);
    // A single wait may return when the exchange for 40 ends although the one for 41 has begun, so
    // this repeats until nothing is in flight.
    while (session.isExchangeInFlight())
        WaitForExchange(session);
    // Proves that the poll hit the wait for the answer; without that, the list below would not
    // test a late change.
    ASSERT_EQ(changes, 1);
    EXPECT_EQ(LiveValues(sim.log()), (QList<int>{30, 40, 41}));
    EXPECT_EQ(session.lastSentValue(), 41);

    ASSERT_TRUE(session.Cancel());
    EXPECT_FALSE(session.Save()) << "a second click during the sequence starts nothing";
    WaitForExchange(session);
    EXPECT_EQ(session.TestState(), TuningSession::Idle);
    ASSERT_TRUE(sim.waitForSessionsEnded(1));
    // The adjust frames changed live values only, so the dump after the session must equal the
    // image set at the start.
    EXPECT_EQ(sim.memory(), TuningMemory()) << "cancel stores nothing";
}

TEST(TuningSession, ALineStateEventSendsTheCurrentFrameAgain)
{
    // The radio does not answer the first read-item frame; the line event
    // during its wait sends it once more, and that one is answered.
    RadioSim sim({"--fault", "silence@1"});
    sim.setMemory(TuningMemory());
    ASSERT_TRUE(sim.start()) << sim.log().toStdString();
    TuningSession session;
    session.setDevicePath(sim.devicePath());
    session.setTuningItem(6);
    session.setHighFrequency(true);

    QTimer poll;
    bool delivered = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The answer to a read-item frame is three bytes long, so this state with this length
        // means the session is waiting for the answer that the fault suppresses.
        if (!delivered && session.TestState() == TuningSession::ReadItemExchange
            && session.ExpectedLength() == 3) {
            // Set before the call, so later ticks do not send further events.
            delivered = true;
            session.LineStateEvent();
        }
    });
    poll.start(2);
    ASSERT_TRUE(session.Run());
    WaitForExchange(session);
    ASSERT_TRUE(delivered);
    ASSERT_EQ(session.TestState(), TuningSession::Adjusting) << sim.log().toStdString();
    // Item 6 with High at 25K is code 12, for which TuningMemory() stores 196.
    EXPECT_EQ(session.RadioValue(), 196);
    // Frame numbers count from 0 and the handshake is frame 0. Frames 1 and 2 with the same code
    // are therefore the unanswered read and its repeat.
    const QString log = sim.log();
    EXPECT_TRUE(log.contains("frame 1: T code 12") && log.contains("[fault: silence]")) << log.toStdString();
    EXPECT_TRUE(log.contains("frame 2: T code 12")) << log.toStdString();
    // Outside an exchange a line event sends nothing.
    session.LineStateEvent();
    // Leaves time for an unwanted frame to reach the simulator and its log before its absence is
    // checked.
    QTest::qWait(50);
    EXPECT_FALSE(sim.log().contains("frame 3")) << sim.log().toStdString();
}

TEST(TuningSession, EveryFaultEndsInIdleWithItsReasonAndTheRadioToleratesAnEcho)
{
    struct Case {
        const char *fault;
        bool adjust; // the fault hits the first adjust instead of the Run exchange
        bool fails;
        TuningSession::Failure reason;
        const char *says;
    };
    // For the silence, short and close faults the number after @ is the frame hit: 0 the
    // handshake, 1 the read, 2 the first adjust. Item 4 with Narrow gives code 5, as the messages
    // say. The echo row expects no failure, so its reason and text are not compared.
    const Case cases[] = {
        {"silence@0", false, true, TuningSession::Failure::NoAnswer,
         "no answer to the handshake within 500 ms"},
        {"short@0", false, true, TuningSession::Failure::IncompleteAnswer,
         "incomplete answer to the handshake: 9 of 18"},
        {"silence@1", false, true, TuningSession::Failure::NoAnswer,
         "no answer to the read of item 4 (code 5)"},
        {"close@1", false, true, TuningSession::Failure::PortError, "port error"},
        {"silence@2", true, true, TuningSession::Failure::NoAnswer,
         "no answer to the adjust of item 4 (code 5)"},
        {"echo@0", true, false, TuningSession::Failure::NoAnswer, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        RadioSim sim({"--fault", c.fault});
        sim.setMemory(TuningMemory());
        ASSERT_TRUE(sim.start()) << sim.log().toStdString();
        TuningSession session;
        session.setDevicePath(sim.devicePath());
        session.setTuningItem(4);
        session.setNarrow(true);
        Failed failed;
        Watch(session, failed);
        // Counted to show that a failure reports idle exactly once, not once for the error and
        // again for closing the port.
        int idles = 0;
        QObject::connect(&session, &TuningSession::idle, [&] { ++idles; });

        ASSERT_TRUE(session.Run());
        WaitForExchange(session);
        if (c.adjust) {
            ASSERT_EQ(session.TestState(), TuningSession::Adjusting) << sim.log().toStdString();
            // The Run exchange has to succeed first, with the 426 stored for code 5, so that a
            // later failure can only come from the adjust.
            EXPECT_EQ(session.RadioValue(), 426);
            session.SetValue(300);
            WaitForExchange(session);
        }
        if (c.fails) {
            EXPECT_EQ(session.TestState(), TuningSession::Idle);
            EXPECT_EQ(failed.count, 1);
            EXPECT_EQ(failed.reason, c.reason);
            EXPECT_TRUE(failed.message.contains(QLatin1String(c.says))) << failed.message.toStdString();
            EXPECT_EQ(idles, 1);
        } else {
            EXPECT_EQ(session.TestState(), TuningSession::Adjusting) << failed.message.toStdString();
            // A single 300 shows that the echo did not make the radio take the value twice.
            EXPECT_EQ(LiveValues(sim.log()), QList<int>{300});
            EXPECT_EQ(failed.count, 0);
        }
        // Holds for both outcomes: after a failure, and while adjusting between exchanges.
        EXPECT_FALSE(session.isPortOpen());
    }
}

TEST(TuningSession, APortThatCannotBeOpenedSendsNothingAndSaysWhy)
{
    TuningSession session;
    session.setDevicePath(QStringLiteral("/dev/zqp3-no-such-device"));
    Failed failed;
    Watch(session, failed);
    int idles = 0;
    QObject::connect(&session, &TuningSession::idle, [&] { ++idles; });
    // The open fails inside Run() itself, so both signals have arrived when it returns and no
    // event loop is needed. They must be connected before the call.
    EXPECT_FALSE(session.Run());
    EXPECT_EQ(session.TestState(), TuningSession::Idle);
    EXPECT_EQ(failed.count, 1);
    EXPECT_EQ(failed.reason, TuningSession::Failure::OpenError);
    // Only the start of the message is fixed; the reason after the colon is left open.
    EXPECT_TRUE(failed.message.startsWith("cannot open /dev/zqp3-no-such-device: "))
        << failed.message.toStdString();
    EXPECT_EQ(idles, 1);
    EXPECT_FALSE(session.isPortOpen());
}
