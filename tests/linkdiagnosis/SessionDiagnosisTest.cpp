/*
 * Runs clone sessions and radio probes against a simulated radio whose arguments choose how the
 * line misbehaves, and checks the cause named for each outcome. A failed session is handed to
 * DiagnoseCloneFailure together with its failure, and a probe's result goes to ProbeFindings. The
 * simulator has to be started before its device path is used, and a session has to outlive its
 * diagnosis, which takes the session itself.
 */
#include "link/CloneRunner.h"
#include "link/Handshake.h"
#include "linkdiagnosis/RadioProbe.h"
#include "linkdiagnosis/SessionDiagnosis.h"
#include "model/ProgramState.h"
#include "support/RadioSim.h"

#include <gtest/gtest.h>

namespace {

// A read from lines that fail as real ones do: each failure keeps the
// session's own message and names the cause.
TEST(SessionDiagnosis, EachFailingLineNamesItsCause)
{
    // The session's failure and the finding answer different questions. An echo of 6 bytes where
    // 18 were due is an incomplete answer to the session, while the finding says that only the
    // echo came back. The last row falls silent after 5 answered frames, and the cause must tell
    // this apart from a line on which nothing ever came back.
    const struct {
        QStringList simArgs;
        CloneSession::Failure failure;
        const char *message; // the session's own message begins so
        LinkFinding::Kind kind;
        const char *cause; // the cause begins so
    } cases[] = {
        {{"--silent"},
         CloneSession::Failure::NoAnswer,
         "no answer to the handshake (step 0)",
         LinkFinding::Kind::RadioSilent,
         "Nothing came back on "},
        {{"--echo"},
         CloneSession::Failure::IncompleteAnswer,
         "incomplete answer to the handshake (step 0): 6 of 18",
         LinkFinding::Kind::EchoOnly,
         "Only the echo of what was sent came back on "},
        {{"--garbage"},
         CloneSession::Failure::IncompleteAnswer,
         "incomplete answer to the handshake (step 0)",
         LinkFinding::Kind::Garbage,
         "Bytes came back on "},
        {{"--fault", "wrong-ack@3"},
         CloneSession::Failure::WrongAnswer,
         "wrong answer to the read of channel 3",
         LinkFinding::Kind::Garbage,
         "Bytes came back on "},
        {{"--fault", "silence@5"},
         CloneSession::Failure::NoAnswer,
         "no answer to the read of channel 5",
         LinkFinding::Kind::RadioSilent,
         "The radio answered 5 frames on "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.simArgs.join(' ').toStdString());
        // Each row gets a simulator of its own, so a fault from one row cannot leak into the next.
        RadioSim radio(c.simArgs);
        ASSERT_TRUE(radio.start()) << radio.log().toStdString();
        // Declared before the session that is given its image, so it is destroyed after the
        // session.
        ProgramState state;
        CloneSession session(CloneRead, state.RadioImage, nullptr);
        session.setDevicePath(radio.devicePath());
        const CloneRunResult result = RunCloneSession(session, 0);
        // A failed ASSERT leaves the whole test, so the rows after it do not run, whereas a failed
        // EXPECT lets the loop go on.
        ASSERT_FALSE(result.completed);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_TRUE(result.message.startsWith(QString::fromLatin1(c.message)))
            << result.message.toStdString();

        const QList<LinkFinding> findings =
            DiagnoseCloneFailure(session, result.failure, SystemPaths::Real(), 0);
        // Exactly one finding is expected: the device itself could be opened, so nothing about the
        // device may be mixed in with the cause on the line.
        ASSERT_EQ(findings.size(), 1);
        EXPECT_EQ(findings.front().kind, c.kind);
        EXPECT_EQ(findings.front().severity, LinkFinding::Severity::Problem);
        EXPECT_TRUE(findings.front().cause.startsWith(QString::fromLatin1(c.cause)))
            << findings.front().cause.toStdString();
        EXPECT_TRUE(findings.front().cause.contains(radio.devicePath()));
        EXPECT_FALSE(findings.front().remedy.isEmpty());
    }
}

// The line goes away part way (the cable is pulled): the device is examined
// as one that cannot be opened, and is missing.
TEST(SessionDiagnosis, ALineThatWentAwayIsExaminedAsADevice)
{
    RadioSim radio({QStringLiteral("--fault"), QStringLiteral("close@3")});
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();
    ProgramState state;
    CloneSession session(CloneRead, state.RadioImage, nullptr);
    session.setDevicePath(radio.devicePath());
    const CloneRunResult result = RunCloneSession(session, 0);
    ASSERT_FALSE(result.completed);
    EXPECT_EQ(result.failure, CloneSession::Failure::PortError);
    // The simulator must be gone before the diagnosis starts. While it still runs, its device may
    // still exist, and the finding would not be a missing device.
    ASSERT_TRUE(radio.waitForExit());
    const QList<LinkFinding> findings = DiagnoseCloneFailure(session, result.failure, SystemPaths::Real(), 0);
    ASSERT_FALSE(findings.isEmpty());
    // Only the first finding is checked, because the real system is examined and may add others,
    // such as an installed grabber.
    EXPECT_EQ(findings.front().kind, LinkFinding::Kind::DeviceMissing);
    EXPECT_EQ(findings.front().cause, QStringLiteral("There is no device %1.").arg(radio.devicePath()));
}

TEST(RadioProbe, TellsARadioFromASilentAnEchoingAndAGarbageLine)
{
    const struct {
        QStringList simArgs;
        RadioProbeResult::Outcome outcome;
        LinkFinding::Kind kind;
    } cases[] = {
        {{}, RadioProbeResult::Outcome::Radio, LinkFinding::Kind::RadioAnswered},
        {{"--silent"}, RadioProbeResult::Outcome::Silent, LinkFinding::Kind::RadioSilent},
        {{"--echo"}, RadioProbeResult::Outcome::EchoOnly, LinkFinding::Kind::EchoOnly},
        {{"--garbage"}, RadioProbeResult::Outcome::Garbage, LinkFinding::Kind::Garbage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.simArgs.join(' ').toStdString());
        // The band edges are given in tenths of a MHz: 4000 and 4800 appear in the finding below
        // as 400.0 and 480.0 MHz.
        RadioSim radio(QStringList{QStringLiteral("--band-low"), QStringLiteral("4000"),
                                   QStringLiteral("--band-high"), QStringLiteral("4800")}
                       + c.simArgs);
        ASSERT_TRUE(radio.start()) << radio.log().toStdString();
        const RadioProbeResult probe = ProbeRadio(radio.devicePath(), QByteArray(DefaultHandshake), 0);
        EXPECT_EQ(probe.outcome, c.outcome) << radio.log().toStdString();
        // The probe only reports an outcome. The wording and the kind are made from it here, with
        // the path passed again so that the cause can name the device.
        const QList<LinkFinding> findings = ProbeFindings(radio.devicePath(), probe, 0);
        ASSERT_EQ(findings.size(), 1);
        EXPECT_EQ(findings.front().kind, c.kind);
        // Only the row without a fault gets this far into the exchange, so the band and the end of
        // the session are checked for it alone.
        if (c.outcome == RadioProbeResult::Outcome::Radio) {
            EXPECT_EQ(
                findings.front().cause,
                QStringLiteral("A radio answered the handshake and a read on %1 (band 400.0\u2013480.0 MHz).")
                    .arg(radio.devicePath()));
            // The radio was told the session is over: nothing of its memory changed.
            ASSERT_TRUE(radio.waitForSessionsEnded(1)) << radio.log().toStdString();
            // Read only after the wait above, since the simulator is a separate process and may
            // log the end of the session after the probe has returned.
            EXPECT_TRUE(radio.log().contains(QStringLiteral("DONE")));
        }
    }
}

TEST(RadioProbe, ADeviceThatCannotBeOpenedIsSaidSo)
{
    const RadioProbeResult probe =
        ProbeRadio(QStringLiteral("/dev/ttyZQP3-not-here"), QByteArray(DefaultHandshake), 0);
    EXPECT_EQ(probe.outcome, RadioProbeResult::Outcome::CannotOpen);
    EXPECT_TRUE(probe.openError.startsWith(QStringLiteral("cannot open /dev/ttyZQP3-not-here: ")))
        << probe.openError.toStdString();
    // A device that cannot be opened says nothing about the radio, so no finding is made from the
    // probe. The reason is carried by openError instead.
    EXPECT_TRUE(ProbeFindings(QStringLiteral("/dev/ttyZQP3-not-here"), probe, 0).isEmpty());
}

} // namespace
