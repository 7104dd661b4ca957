/*
 * Checks how bytes that came back for a frame are classified, and how a serial device that is
 * missing, busy or of the wrong type is explained to the user. CheckSerialDevice examines a path,
 * and its result is either worded by DeviceStateText or turned into findings by DeviceFindings,
 * while DiagnoseOpenFailure goes from path to findings in one call. Pseudo terminals and child
 * processes play the device and the program holding it. SystemPaths::Real looks at the running
 * machine, so those tests check only what holds everywhere, while SystemPaths::Under looks at a
 * folder the test lays out. The last argument picks the language, 0 for English and 1 for Chinese.
 */
#include "link/LineAnswer.h"
#include "linkdiagnosis/PortDiagnosis.h"
#include "support/PortHolder.h"
#include "PseudoTerminal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Order and duplicates are kept, so a test can compare the sequence of findings as well as count
// one kind.
QList<LinkFinding::Kind> KindsOf(const QList<LinkFinding> &findings)
{
    QList<LinkFinding::Kind> kinds;
    for (const LinkFinding &finding : findings)
        kinds << finding.kind;
    return kinds;
}

// The pointer leads into the caller's list, so that list must be a named variable that outlives it
// and stays unchanged. The first match wins, and a null result means the kind is absent, which
// callers must rule out before reading the finding.
const LinkFinding *FindKind(const QList<LinkFinding> &findings, LinkFinding::Kind kind)
{
    for (const LinkFinding &finding : findings) {
        if (finding.kind == kind)
            return &finding;
    }
    return nullptr;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    // Opening a file for writing does not create its folders, so they are made first. If that
    // fails, the open below fails too and the result is false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as failure. The file is closed when it goes out of scope, so its bytes
    // are on disk for the code under test once this returns.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(LineAnswer, WhatCameBackForAFrame)
{
    // A row is an echo when what came back is a beginning of the sent frame or the frame repeated.
    // "ZQP" therefore still counts, while "QPGMX", which lost its first byte, does not. The row
    // with 0xff, 0x00, 0xfe gives its length because a plain string would end at the zero byte.
    const struct {
        const char *sent;
        QByteArray received;
        LineAnswer expected;
    } cases[] = {
        {"ZQPGMX", "", LineAnswer::Nothing},
        {"ZQPGMX", "ZQPGMX", LineAnswer::EchoOnly},
        {"ZQPGMX", "ZQP", LineAnswer::EchoOnly},          // the echo, cut short
        {"ZQPGMX", "ZQPGMXZQPGMX", LineAnswer::EchoOnly}, // the frame went out twice
        {"ZQPGMX", "ZQPGMX\x06", LineAnswer::OtherBytes}, // echo and the start of an answer
        {"ZQPGMX", "QPGMX", LineAnswer::OtherBytes},
        {"ZQPGMX", QByteArray("\xff\x00\xfe", 3), LineAnswer::OtherBytes},
        {"", "x", LineAnswer::OtherBytes},
    };
    for (const auto &c : cases) {
        // Hex keeps the trace readable for rows that hold control or zero bytes.
        SCOPED_TRACE(c.received.toHex().toStdString());
        EXPECT_EQ(ClassifyLineAnswer(QByteArray(c.sent), c.received), c.expected);
    }
}

TEST(DeviceDiagnosis, AMissingPathIsNamedWithTheSerialDevicesThatExist)
{
    const QString path = QStringLiteral("/dev/ttyZQP3-not-here");
    const QList<LinkFinding> findings = DiagnoseOpenFailure(path, SystemPaths::Real(), 0);
    // Stops the test here if the list is empty, because front() on an empty list is undefined.
    ASSERT_FALSE(findings.isEmpty());
    EXPECT_EQ(findings.front().kind, LinkFinding::Kind::DeviceMissing);
    EXPECT_EQ(findings.front().severity, LinkFinding::Severity::Problem);
    EXPECT_EQ(findings.front().cause, QStringLiteral("There is no device /dev/ttyZQP3-not-here."));
    // The remedy lists what the system has, or says to plug the cable in.
    const QList<SerialDeviceInfo> devices = ListSerialDevices(SystemPaths::Real());
    // Which branch runs depends on the machine. Both lists are taken from the real system, so a
    // cable plugged in or pulled between the two calls would make them differ.
    if (devices.isEmpty()) {
        EXPECT_TRUE(findings.front().remedy.startsWith(QStringLiteral("No serial device was found")));
    } else {
        for (const SerialDeviceInfo &device : devices)
            EXPECT_TRUE(findings.front().remedy.contains(device.path)) << device.path.toStdString();
    }
    EXPECT_EQ(DeviceStateText(CheckSerialDevice(path, SystemPaths::Real()), 0),
              QStringLiteral("cannot open: no such device"));

    const QList<LinkFinding> chinese = DiagnoseOpenFailure(path, SystemPaths::Real(), 1);
    EXPECT_EQ(chinese.front().cause, QStringLiteral("设备 /dev/ttyZQP3-not-here 不存在。"));
    // Only the first finding is worded, since others may follow it, depending on what the machine
    // has installed or running.
    EXPECT_EQ(FindingsText(chinese.mid(0, 1), 1),
              QStringLiteral("可能的原因：设备 /dev/ttyZQP3-not-here 不存在。\n处理方法：")
                  + chinese.front().remedy);
}

TEST(DeviceDiagnosis, AFileThatIsNoDeviceIsSaidToBeNone)
{
    // The name looks like a serial device but the file is an ordinary one, so this passes only if
    // the type of the file is examined and not its name.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ttyUSB0"));
    ASSERT_TRUE(WriteFile(path, "x"));
    const QList<LinkFinding> findings = DiagnoseOpenFailure(path, SystemPaths::Real(), 0);
    ASSERT_FALSE(findings.isEmpty());
    EXPECT_EQ(findings.front().kind, LinkFinding::Kind::NotCharacterDevice);
    EXPECT_TRUE(findings.front().cause.contains(path));
    EXPECT_EQ(DeviceStateText(CheckSerialDevice(path, SystemPaths::Real()), 0),
              QStringLiteral("cannot open: not a character device"));
}

TEST(DeviceDiagnosis, AFreeDeviceIsFineOnEveryCount)
{
    PseudoTerminal line;
    std::string error;
    ASSERT_TRUE(line.open(error, PseudoTerminal::DeviceSide::Kept)) << error;
    const QString path = QString::fromStdString(line.devicePath());
    const DeviceCheck check = CheckSerialDevice(path, SystemPaths::Real());
    const QList<LinkFinding> findings = DeviceFindings(check, 0);
    // The first three findings come in a fixed order. What follows them concerns the grabbers on
    // the machine running the test, so it is cut off before the comparison.
    EXPECT_EQ(KindsOf(findings).mid(0, 3),
              (QList<LinkFinding::Kind>{LinkFinding::Kind::DeviceExists, LinkFinding::Kind::AccessOk,
                                        LinkFinding::Kind::NotHeld}));
    EXPECT_FALSE(HasProblem(findings));
    // This process keeps the device's other side open: it is not "another program".
    EXPECT_TRUE(check.holders.isEmpty());
    EXPECT_EQ(DeviceStateText(check, 0), QStringLiteral("can open"));
    EXPECT_EQ(DeviceStateText(check, 1), QStringLiteral("可以打开"));
}

// Another program has the device open through Qt's serial port: its lock file
// names it, and a second open fails.
TEST(DeviceDiagnosis, ADeviceHeldByAnotherProgramNamesItsCommandProcessAndLockFile)
{
    PseudoTerminal line;
    std::string error;
    ASSERT_TRUE(line.open(error)) << error;
    const QString path = QString::fromStdString(line.devicePath());
    PortHolder holder;
    // The holder must have the port before the second open below is tried, or that open could
    // succeed and there would be nothing to diagnose.
    ASSERT_TRUE(holder.start(path)) << holder.error().toStdString();

    QSerialPort second(path);
    EXPECT_FALSE(second.open(QIODevice::ReadWrite));

    const QList<LinkFinding> findings = DiagnoseOpenFailure(path, SystemPaths::Real(), 0);
    const LinkFinding *busy = FindKind(findings, LinkFinding::Kind::DeviceBusy);
    ASSERT_NE(busy, nullptr);
    const QString pid = QString::number(holder.pid());
    // The cause is checked in two parts, because the folder of the lock file lies between them and
    // is not fixed here. The start must carry the command and process number, and the file name
    // must follow a slash.
    EXPECT_TRUE(busy->cause.startsWith(path + QStringLiteral(" is locked by zqp3-portholder (process ") + pid
                                       + QStringLiteral("), lock file ")))
        << busy->cause.toStdString();
    EXPECT_TRUE(busy->cause.contains(QStringLiteral("/") + SerialLockFileName(path)))
        << busy->cause.toStdString();
    EXPECT_EQ(busy->remedy,
              QStringLiteral("Close that program (or end it: kill %1), then try again.").arg(pid));
    EXPECT_EQ(DeviceStateText(CheckSerialDevice(path, SystemPaths::Real()), 0),
              QStringLiteral("cannot open: in use by zqp3-portholder (process %1)").arg(pid));
    // One finding per holder, though both its lock file and its open file name it.
    EXPECT_EQ(KindsOf(findings).count(LinkFinding::Kind::DeviceBusy), 1);
}

// A program that holds the device without a lock file is found among the
// open files of the processes.
TEST(DeviceDiagnosis, ADeviceHeldWithoutALockFileIsFoundInTheProcessTable)
{
    PseudoTerminal line;
    std::string error;
    ASSERT_TRUE(line.open(error)) << error;
    const QString path = QString::fromStdString(line.devicePath());
    QProcess sleeper;
    // The child gets the device as its standard input. It thus has the device open without going
    // through QSerialPort, and no lock file is made.
    sleeper.setStandardInputFile(path);
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(sleeper.waitForStarted());

    QList<DeviceHolder> holders;
    // Looks up to 500 times with 10 ms between, so about five seconds of waiting at most. If the
    // child never shows up, the list stays empty and the size check below fails.
    for (int pass = 0; pass < 500 && holders.isEmpty(); ++pass) { // until the child has its input open
        holders = FindOpenFileHolders(path, SystemPaths::Real());
        if (holders.isEmpty())
            QThread::msleep(10);
    }
    ASSERT_EQ(holders.size(), 1);
    EXPECT_EQ(holders.front().pid, sleeper.processId());
    EXPECT_EQ(holders.front().command, QStringLiteral("sleep"));
    // The lock file search must find nothing here, which proves that the busy finding below rests
    // on the open files alone.
    EXPECT_TRUE(FindLockHolders(path, SystemPaths::Real()).isEmpty());
    const QList<LinkFinding> findings = DiagnoseOpenFailure(path, SystemPaths::Real(), 0);
    const LinkFinding *busy = FindKind(findings, LinkFinding::Kind::DeviceBusy);
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->cause,
              QStringLiteral("%1 is in use by sleep (process %2).").arg(path).arg(sleeper.processId()));
    // Ends the child now instead of after its 60 seconds, and waits so that it is gone before the
    // pseudo terminal is closed.
    sleeper.kill();
    sleeper.waitForFinished();
}

// The grabbers are found by their process names and brltty by its program,
// here in a system laid out in a folder.
TEST(DeviceDiagnosis, GrabbersAreFoundByTheirProcessNamesAndBrlttyByItsProgram)
{
    QTemporaryDir running;
    // The names end in a newline, as they do in the real proc, so the search has to strip it
    // before comparing.
    ASSERT_TRUE(WriteFile(running.filePath(QStringLiteral("proc/4242/comm")), "brltty\n"));
    ASSERT_TRUE(WriteFile(running.filePath(QStringLiteral("proc/4243/comm")), "ModemManager\n"));
    ASSERT_TRUE(WriteFile(running.filePath(QStringLiteral("proc/77/comm")), "bash\n"));
    // This entry also says brltty but its folder is not a process number. It must be skipped, or
    // the same program could be listed twice.
    ASSERT_TRUE(WriteFile(running.filePath(QStringLiteral("proc/self/comm")), "brltty\n"));
    const SerialGrabbers both = FindSerialGrabbers(SystemPaths::Under(running.path()));
    EXPECT_EQ(both.brlttyRunning, QList<qint64>{4242});
    EXPECT_EQ(both.modemManagerRunning, QList<qint64>{4243});
    // No program file was laid out in this folder, so a running brltty is enough to count as
    // installed.
    EXPECT_TRUE(both.brlttyInstalled);

    QTemporaryDir installed;
    ASSERT_TRUE(WriteFile(installed.filePath(QStringLiteral("usr/bin/brltty")), "#!/bin/sh\n"));
    // A process folder without a comm file must be passed over without being taken for a grabber.
    ASSERT_TRUE(QDir().mkpath(installed.filePath(QStringLiteral("proc/1"))));
    const SystemPaths paths = SystemPaths::Under(installed.path());
    const SerialGrabbers idle = FindSerialGrabbers(paths);
    EXPECT_TRUE(idle.brlttyRunning.isEmpty());
    EXPECT_TRUE(idle.modemManagerRunning.isEmpty());
    EXPECT_TRUE(idle.brlttyInstalled);

    // A cable that vanished may have been taken by brltty: the missing device says so.
    const QList<LinkFinding> findings = DiagnoseOpenFailure(QStringLiteral("/dev/ttyUSB7-missing"), paths, 0);
    // The whole list can be compared here because the grabbers are looked for in the test's own
    // folder, not on the machine.
    EXPECT_EQ(
        KindsOf(findings),
        (QList<LinkFinding::Kind>{LinkFinding::Kind::DeviceMissing, LinkFinding::Kind::GrabberInstalled}));
    EXPECT_EQ(findings.back().severity, LinkFinding::Severity::Warning);
    EXPECT_TRUE(findings.back().remedy.contains(QStringLiteral("sudo apt remove brltty")));

    const DeviceCheck check =
        CheckSerialDevice(QStringLiteral("/dev/null"), SystemPaths::Under(running.path()));
    // The first folder is used again, with process 4242 as brltty and 4243 as ModemManager, which
    // makes two running grabbers.
    const QList<LinkFinding> doctor = DeviceFindings(check, 0);
    EXPECT_EQ(KindsOf(doctor).count(LinkFinding::Kind::GrabberRunning), 2);
    EXPECT_FALSE(KindsOf(doctor).contains(LinkFinding::Kind::NoGrabber));
}

TEST(SerialDeviceList, ByIdLinksLeadToTheirDeviceAndAreShownWithIt)
{
    PseudoTerminal line;
    std::string error;
    ASSERT_TRUE(line.open(error, PseudoTerminal::DeviceSide::Kept)) << error;
    const QString path = QString::fromStdString(line.devicePath());
    QTemporaryDir root;
    const QString byId = root.filePath(QStringLiteral("dev/serial/by-id"));
    ASSERT_TRUE(QDir().mkpath(byId));
    const QString cable = byId + QStringLiteral("/usb-1a86_USB_Serial_1234-if00-port0");
    ASSERT_TRUE(QFile::link(path, cable));
    // A second link in the same folder leads elsewhere and must be left out, so links have to be
    // followed and not merely listed.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), byId + QStringLiteral("/usb-other-if00")));
    const SystemPaths paths = SystemPaths::Under(root.path());
    // The names returned are full paths of the links, not of the device they lead to.
    EXPECT_EQ(ByIdNames(path, paths), QStringList{cable});
    EXPECT_TRUE(ByIdNames(QStringLiteral("/dev/ttyUSB9-missing"), paths).isEmpty());
    // A read's file is named by the by-id link, else by the whole path.
    EXPECT_EQ(DeviceFileStem(path, paths), QStringLiteral("usb-1a86_USB_Serial_1234-if00-port0"));
    // The leading slash is dropped and the other slashes become hyphens, which leaves a name
    // without folders.
    EXPECT_EQ(DeviceFileStem(QStringLiteral("/dev/ttyZQP3-not-here"), paths),
              QStringLiteral("dev-ttyZQP3-not-here"));
    // A space becomes an underscore, so "/tmp/a b/0" gives "tmp-a_b-0".
    EXPECT_EQ(DeviceFileStem(QStringLiteral("/tmp/a b/0"), paths), QStringLiteral("tmp-a_b-0"));

    // Filled in by hand, so the wording can be checked without a real cable. Only the by-id names
    // are looked up.
    SerialDeviceInfo device;
    device.path = path;
    device.description = QStringLiteral("USB Serial");
    device.manufacturer = QStringLiteral("QinHeng");
    device.serialNumber = QStringLiteral("1234");
    device.vendorId = 0x1a86;
    device.productId = 0x7523;
    device.byIdNames = ByIdNames(path, paths);
    // The vendor and product numbers are written in hex without a prefix, so 0x1a86 and 0x7523
    // give "1a86:7523".
    EXPECT_EQ(DescribeSerialDevice(device, 0),
              path + QStringLiteral(" - USB Serial, QinHeng, serial number 1234, 1a86:7523 (") + cable + ")");
    EXPECT_EQ(SerialDeviceDetails(device, 1), QStringLiteral("USB Serial, QinHeng, 序列号 1234, 1a86:7523"));
    // Empty parts vanish together with their commas. With the vendor number gone, the product
    // number is dropped too although it is still set, since the pair is shown only whole.
    device.description.clear();
    device.serialNumber.clear();
    device.vendorId.reset();
    EXPECT_EQ(SerialDeviceDetails(device, 0), QStringLiteral("QinHeng"));
}

} // namespace
