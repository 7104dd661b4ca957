/*
 * Runs the `ports`, `doctor` and `read` commands against devices made for the test and checks the
 * diagnosis they print. A pseudo-terminal serves where the device's name, owner or mode matters,
 * the radio simulator where the answers on the line matter, and a second process holds the device
 * for the locked case. The two permission tests need root: they change the device's owner and mode
 * and run the tool as user 65534, and they are skipped where that cannot be done. The last test
 * runs the simulator's own program for its options.
 */
#include "support/CliRun.h"
#include "support/PortHolder.h"
#include "support/RadioSim.h"
#include "PseudoTerminal.h"

#include <QFile>

#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

namespace {

// Returns the first line that begins with `start`, or an empty text when there is none, so a
// missing line fails the caller's comparison. Further lines with the same start are not looked at.
// A caller that searches for a device adds the tab after its path, so /dev/pts/1 does not match
// /dev/pts/10.
QString DoctorLine(const QString &text, const QString &start)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(start))
            return line;
    }
    return {};
}

// A command run as user and group 65534 with no other groups, through setpriv.
struct NobodyRun {
    bool ran = false; // ended normally
    int exitCode = -1;
    QString out;
};

// setpriv replaces itself with the command, so the exit code is the command's own. Clearing the
// groups matters: without it the process would keep the caller's extra groups and might reach a
// device it should be refused. If setpriv is not installed, `ran` stays false; if it may not
// switch users, it exits with an error. Callers try it with `true` first to catch both.
NobodyRun RunAsNobody(const QStringList &command)
{
    QProcess process;
    process.start(QStringLiteral("setpriv"),
                  QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups")}
                      + command);
    NobodyRun run;
    // The exit status is asked for only once the process has finished; a timeout of 60 seconds
    // already makes `ran` false.
    run.ran = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

TEST(PortsCommand, ListsANamedDeviceWithItsStateOneLineEach)
{
    // Nobody holds the device side (this process keeping it would be "another program" to the tool).
    PseudoTerminal line;
    std::string error;
    ASSERT_TRUE(line.open(error, PseudoTerminal::DeviceSide::Released)) << error;
    const QString path = QString::fromStdString(line.devicePath());
    // One device that exists and one that does not. The exit code is 0 all the same: `ports`
    // reports a device that cannot be opened as a state, not as a failure of its own.
    const CliRun run = RunCli({QStringLiteral("ports"), path, QStringLiteral("/dev/ttyZQP3-not-here")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The fields are separated by tabs: the path, two that hold a dash for this device, and the
    // state.
    EXPECT_EQ(DoctorLine(run.out, path + '\t'), path + QStringLiteral("\t-\t-\tcan open"));
    EXPECT_EQ(DoctorLine(run.out, QStringLiteral("/dev/ttyZQP3-not-here\t")),
              QStringLiteral("/dev/ttyZQP3-not-here\t-\t-\tcannot open: no such device"));
    // Every line has its four fields.
    for (const QString &entry : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_EQ(entry.count(QLatin1Char('\t')), 3) << entry.toStdString();

    const CliRun help = RunCli({QStringLiteral("ports"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("/dev/serial/by-id")));
}

TEST(DoctorCommand, AMissingDeviceIsOneProblemLine)
{
    // The name is given without its folder, and the answer must show it completed to
    // /dev/ttyZQP3-not-here.
    const CliRun run =
        RunCli({QStringLiteral("doctor"), QStringLiteral("--port"), QStringLiteral("ttyZQP3-not-here")});
    EXPECT_EQ(run.exitCode, 1);
    const QString problem = DoctorLine(run.out, QStringLiteral("problem: "));
    EXPECT_TRUE(
        problem.startsWith(QStringLiteral("problem: There is no device /dev/ttyZQP3-not-here. What to do: ")))
        << run.out.toStdString();

    // A usage error has the same exit code as a problem that was found, so the text on standard
    // error is what tells them apart.
    const CliRun usage = RunCli({QStringLiteral("doctor")});
    EXPECT_EQ(usage.exitCode, 1);
    EXPECT_TRUE(usage.err.contains(QStringLiteral("--port DEVICE is required")));
    const CliRun help = RunCli({QStringLiteral("doctor"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("Exit status: 0 the radio answered, 1 it did not")));
}

// The checks and the probe against a radio and against lines that fail as real ones do.
TEST(DoctorCommand, ProbesTheLineAndExitsZeroOnlyWhenTheRadioAnswered)
{
    // One row per way the line can behave. In the four rows with `--fault` the handshake succeeds
    // and the next exchange goes wrong, so the message must say how far it got. The band options
    // count in tenths of a megahertz: 34451 is reported as 3445.1 MHz. Several expected texts stop
    // early, for example at an opening bracket, where the detail that follows is left open.
    const struct {
        const char *simArg; // nullptr: the radio
        int exitCode;
        const char *lastLine; // begins so, with %1 the device
    } cases[] = {
        {nullptr, 0, "ok: A radio answered the handshake and a read on %1 (band 136.0\u2013174.0 MHz)."},
        {"--silent", 1,
         "problem: Nothing came back on %1: the radio is silent. What to do: Check that the cable is pushed "
         "fully"},
        {"--echo", 1,
         "problem: Only the echo of what was sent came back on %1: the cable answers, the radio does not."},
        {"--garbage", 1,
         "problem: Bytes came back on %1 that are neither the echo of what was sent nor a valid answer."},
        // A reply whose band no radio of this kind has: garbled, or another device.
        {"--band-low 34451 --band-high 45692", 1,
         "problem: A device answered the handshake and a read on %1, but the band it reported, "
         "3445.1\u20134569.2 MHz, is not one a radio of this kind has"},
        // A radio that answered the handshake, then failed as read says.
        {"--fault silence@1", 1,
         "problem: The radio answered 1 frame on %1, then fell silent. What to do: Check that the cable"},
        {"--fault short@1", 1,
         "problem: The radio answered the handshake on %1, then only 7 of the 15 bytes of its answer to the "
         "read of the first channels came"},
        {"--fault wrong-ack@1", 1,
         "problem: The radio answered the handshake on %1, then answered the read of the first channels with "
         "0x15 where 0x06 was expected"},
        {"--fault close@1", 1,
         "problem: The radio answered the handshake on %1, then the device went away ("},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.simArg ? c.simArg : "radio");
        // An entry can hold several arguments, so it is split at the spaces: "--fault silence@1"
        // becomes two. Without an entry the simulator starts with no options and acts as a working
        // radio.
        RadioSim radio(c.simArg ? QString::fromLatin1(c.simArg).split(QLatin1Char(' ')) : QStringList{});
        ASSERT_TRUE(radio.start()) << radio.log().toStdString();
        const CliRun run = RunCli({QStringLiteral("doctor"), QStringLiteral("--port"), radio.devicePath()});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out.toStdString() << run.err.toStdString();
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Fatal, because the lines are indexed below. The first three are the same in each case:
        // the faults concern what is answered, not whether the device exists, may be opened or is
        // free.
        ASSERT_GE(lines.size(), 5) << run.out.toStdString();
        EXPECT_EQ(lines[0],
                  QStringLiteral("ok: %1 exists and is a character device.").arg(radio.devicePath()));
        EXPECT_EQ(lines[1], QStringLiteral("ok: You may read and write %1.").arg(radio.devicePath()));
        EXPECT_EQ(lines[2], QStringLiteral("ok: No other program holds %1.").arg(radio.devicePath()));
        // The expected text contains an en dash, so it has to be read as UTF-8 for the comparison
        // to match. The verdict of the probe is the last line of the output.
        EXPECT_TRUE(lines.back().startsWith(QString::fromUtf8(c.lastLine).arg(radio.devicePath())))
            << lines.back().toStdString();
    }
}

// Only advice that can work: a device no group may use needs the
// administrator (no group to join), and a device that is not on USB is not
// one the package's udev rule covers.
TEST(DoctorCommand, ADeviceOnlyRootMayUseGetsOnlyTheAdviceThatCanWork)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the device to root alone and drop to another user";
    // A trial run with a command that does nothing, so a system where setpriv is missing or not
    // allowed skips the test instead of failing it.
    if (const NobodyRun probe = RunAsNobody({QStringLiteral("true")}); !probe.ran || probe.exitCode != 0)
        GTEST_SKIP() << "setpriv cannot drop to user 65534 here";

    PseudoTerminal line;
    std::string error;
    ASSERT_TRUE(line.open(error, PseudoTerminal::DeviceSide::Kept)) << error;
    const QString path = QString::fromStdString(line.devicePath());
    ASSERT_EQ(::chown(line.devicePath().c_str(), 0, 0), 0);
    // With mode 0600 and owner root, neither the group nor others have any right, so joining a
    // group could not help.
    ASSERT_EQ(::chmod(line.devicePath().c_str(), 0600), 0);

    // The program's own path must be reachable and executable for user 65534 too; otherwise `ran`
    // is still true and the exit code and the text fail instead.
    const NobodyRun doctor = RunAsNobody(
        {QStringLiteral(ZQP3_CLI_PATH), QStringLiteral("doctor"), QStringLiteral("--port"), path});
    ASSERT_TRUE(doctor.ran);
    const QString &out = doctor.out;
    EXPECT_EQ(doctor.exitCode, 1) << out.toStdString();
    EXPECT_EQ(
        DoctorLine(out, QStringLiteral("problem: ")),
        QStringLiteral("problem: You may not open %1 (owner root, group root, mode 0600). What to do: Ask "
                       "the administrator for read and write access.")
            .arg(path))
        << out.toStdString();
    // Advice that would be wrong for this device must be absent, wherever in the output it might
    // stand.
    EXPECT_FALSE(out.contains(QStringLiteral("dialout"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("udev"))) << out.toStdString();
}

// The command-line tool names its own option, not the window's menu.
TEST(DoctorCommand, AMissingDeviceIsAnsweredWithPortNotAMenu)
{
    const CliRun run =
        RunCli({QStringLiteral("doctor"), QStringLiteral("--port"), QStringLiteral("ttyZQP3-not-here")});
    EXPECT_FALSE(run.out.contains(QStringLiteral("Setup"))) << run.out.toStdString();
    // Whether the list of devices appears depends on the machine. The check is therefore an
    // implication: if the heading is printed, the hint about `--port` must be there as well;
    // without the heading it passes.
    EXPECT_TRUE(!run.out.contains(QStringLiteral("Serial devices found"))
                || run.out.contains(QStringLiteral("or give one of them with --port.")))
        << run.out.toStdString();
}

TEST(DoctorCommand, ADeviceHeldByAnotherProgramNamesIt)
{
    RadioSim radio;
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();
    PortHolder holder;
    // Started after the simulator, because the simulator creates the device that is to be held.
    // The holder is a separate process with a process number of its own, and the message must name
    // it.
    ASSERT_TRUE(holder.start(radio.devicePath())) << holder.error().toStdString();
    const CliRun run = RunCli({QStringLiteral("doctor"), QStringLiteral("--port"), radio.devicePath()});
    EXPECT_EQ(run.exitCode, 1);
    // The text is checked up to "lock file "; the path after it is left open.
    EXPECT_TRUE(
        DoctorLine(run.out, QStringLiteral("problem: "))
            .startsWith(QStringLiteral("problem: %1 is locked by zqp3-portholder (process %2), lock file ")
                            .arg(radio.devicePath())
                            .arg(holder.pid())))
        << run.out.toStdString();
    // The number in the suggested kill command must be the holder's, since a user may copy the
    // line as it stands.
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("What to do: Close that program (or end it: kill %1)").arg(holder.pid())));
}

// Runs as an unprivileged user on a device of group dialout, mode 0660.
TEST(DoctorCommand, ADeviceOfAGroupTheUserIsNotInNamesTheGroupAndTheFix)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the device to group dialout and drop to another user";
    // Null when the system has no such group. The result points to storage that a later group
    // lookup may overwrite.
    const group *dialout = ::getgrnam("dialout");
    if (!dialout)
        GTEST_SKIP() << "no group dialout on this system";
    if (const NobodyRun probe = RunAsNobody({QStringLiteral("true")}); !probe.ran || probe.exitCode != 0)
        GTEST_SKIP() << "setpriv cannot drop to user 65534 here";

    PseudoTerminal line;
    std::string error;
    ASSERT_TRUE(line.open(error, PseudoTerminal::DeviceSide::Kept)) << error;
    const QString path = QString::fromStdString(line.devicePath());
    ASSERT_EQ(::chown(line.devicePath().c_str(), 0, dialout->gr_gid), 0);
    // Mode 0660 gives the owner and the group full access and others none. User 65534, with its
    // groups cleared, counts as others, so opening fails for want of the group alone.
    ASSERT_EQ(::chmod(line.devicePath().c_str(), 0660), 0);

    const NobodyRun doctor = RunAsNobody(
        {QStringLiteral(ZQP3_CLI_PATH), QStringLiteral("doctor"), QStringLiteral("--port"), path});
    ASSERT_TRUE(doctor.ran);
    const QString &out = doctor.out;
    EXPECT_EQ(doctor.exitCode, 1) << out.toStdString();
    EXPECT_EQ(DoctorLine(out, QStringLiteral("problem: ")),
              QStringLiteral(
                  "problem: You may not open %1: it belongs to group dialout (mode 0660) and you are not in "
                  "group dialout. What to do: Run: sudo usermod -aG dialout $USER, then log out and in "
                  "again.") // a pseudo-terminal is no USB cable: the udev rule would not help
                  .arg(path))
        << out.toStdString();
    // The same output must not also report the access check as passed.
    EXPECT_FALSE(out.contains(QStringLiteral("ok: You may read and write")));
}

// zqp3-cli read keeps its own message and adds the cause and what to do.
TEST(CloneCommandDiagnosis, AFailedReadNamesTheCause)
{
    // In this mode the tool receives its own bytes back. That is more than silence but no valid
    // answer, so the read ends as incomplete.
    RadioSim radio({QStringLiteral("--echo")});
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();
    QTemporaryDir dir;
    const CliRun run = RunCli({QStringLiteral("read"), QStringLiteral("--port"), radio.devicePath(),
                               dir.filePath(QStringLiteral("out.dat"))});
    EXPECT_EQ(run.exitCode, 3);
    // Three texts are looked for separately: the message of the read itself, the likely cause, and
    // what to do.
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("zqp3-cli read: incomplete answer: incomplete answer to the handshake")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("zqp3-cli read: Likely cause: Only the echo of what was sent came back on %1")
            .arg(radio.devicePath())))
        << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("zqp3-cli read: What to do: This is a cable without the radio")));

    // Fails earlier than the run above, when the device is opened, and must still get a cause
    // after its own message.
    const CliRun missing =
        RunCli({QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("/dev/ttyZQP3-not-here"),
                dir.filePath(QStringLiteral("out.dat"))});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("cannot open /dev/ttyZQP3-not-here")));
    EXPECT_TRUE(
        missing.err.contains(QStringLiteral("Likely cause: There is no device /dev/ttyZQP3-not-here.")))
        << missing.err.toStdString();
    // Both failed reads were given this path, so one check covers them.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.dat"))));
}

TEST(RadioSimLineModes, OnlyOneModeAtATime)
{
    QProcess sim;
    // Started directly instead of as a running radio, because here the program is expected to
    // refuse its options and exit at once.
    sim.start(RadioSim::programPath(), {QStringLiteral("--silent"), QStringLiteral("--echo")});
    ASSERT_TRUE(sim.waitForFinished(10000));
    // Two modes together are refused with an error, so neither silently wins over the other.
    EXPECT_EQ(sim.exitCode(), 1);
    EXPECT_TRUE(sim.readAllStandardError().contains("only one of --silent, --echo and --garbage"));
    QProcess help;
    help.start(RadioSim::programPath(), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(10000));
    const QByteArray text = help.readAllStandardOutput();
    // The help must name each of the three modes that the error message above lists.
    for (const char *option : {"--silent", "--echo", "--garbage"})
        EXPECT_TRUE(text.contains(option)) << option;
}

} // namespace
