/*
 * Turns the state of a serial device into findings with a cause and a remedy. CheckSerialDevice()
 * gathers the facts once into a DeviceCheck, and the helpers above it only read that.
 * DeviceFindings() also reports what is fine, DiagnoseDeviceTrouble() reports trouble alone, and
 * DiagnoseOpenFailure() makes sure that at least one problem is named. Whether the path is a
 * character device is settled first, since permissions and holders are judged only for one.
 */
#include "linkdiagnosis/PortDiagnosis.h"

#include "texts/StringIds.h"
#include "texts/StringTable.h"

namespace {

using Kind = LinkFinding::Kind;
using Severity = LinkFinding::Severity;

LinkFinding Finding(Kind kind, Severity severity, QString cause, QString remedy = {})
{
    return LinkFinding{kind, severity, std::move(cause), std::move(remedy)};
}

bool ForCommandLine() { return CurrentRemedyAudience() == RemedyAudience::CommandLine; }

// The group's read and write bits are what membership would give.
bool GroupMayReadWrite(const DeviceAccess &access) { return (access.mode.toInt(nullptr, 8) & 060) == 060; }

// Gives at most one finding. An empty list means that the path exists and is a character device,
// and callers take it as leave to go on with the other checks.
QList<LinkFinding> MissingFindings(const DeviceCheck &check, int lang)
{
    if (!check.access.exists) {
        QStringList others;
        for (const SerialDeviceInfo &device : check.devices)
            others << device.path;
        // With no other device present the advice is to plug the cable in; otherwise the paths
        // found are offered, worded for the window or the command line.
        const QString remedy = others.isEmpty()
            ? LoadText(lang, TextId::RemedyPlugCableIn)
            : LoadText(lang, ForCommandLine() ? TextId::RemedyGiveExistingPort : TextId::RemedyChooseExisting)
                  .arg(others.join(QStringLiteral(", ")));
        return {Finding(Kind::DeviceMissing, Severity::Problem,
                        LoadText(lang, TextId::FindingDeviceMissing).arg(check.path), remedy)};
    }
    if (!check.access.characterDevice)
        return {Finding(
            Kind::NotCharacterDevice, Severity::Problem,
            LoadText(lang, TextId::FindingNotCharacterDevice).arg(check.path),
            LoadText(lang,
                     ForCommandLine() ? TextId::RemedyGiveCablePort : TextId::RemedyChooseCableDevice))};
    return {};
}

// The order of the tests decides the advice. Joining the group cannot help when the process
// already has it, or when the mode does not give the group both rights: 0600 & 060 is 0, while
// 0660 & 060 is 060 and goes on to the membership tests.
QList<LinkFinding> PermissionFindings(const DeviceCheck &check, int lang)
{
    const DeviceAccess &access = check.access;
    if (access.readWrite)
        return {};
    // The package's udev rule covers USB cables only.
    if (access.groupInProcess || !GroupMayReadWrite(access))
        return {Finding(
            Kind::PermissionDenied, Severity::Problem,
            LoadText(lang, TextId::FindingNoAccess).arg(check.path, access.owner, access.group, access.mode),
            LoadText(lang, check.usb ? TextId::RemedyAskForAccess : TextId::RemedyAskForAccessOnly))};
    // The database lists the user but this process lacks the group, so a new login is what is
    // needed. Without this case the user would be told to join a group they are already in.
    if (access.groupInDatabase)
        return {Finding(
            Kind::PermissionDenied, Severity::Problem,
            LoadText(lang, TextId::FindingGroupNotInSession).arg(check.path, access.group, access.mode),
            LoadText(lang, TextId::RemedyLogInAgain).arg(access.group))};
    // What remains is a user outside a group that has both rights, so membership would give
    // access.
    return {Finding(
        Kind::PermissionDenied, Severity::Problem,
        LoadText(lang, TextId::FindingNotInGroup).arg(check.path, access.group, access.mode),
        LoadText(lang, check.usb ? TextId::RemedyJoinGroup : TextId::RemedyJoinGroupOnly).arg(access.group))};
}

QString CommandOf(const DeviceHolder &holder)
{
    return holder.command.isEmpty() ? QStringLiteral("?") : holder.command;
}

QList<LinkFinding> HolderFindings(const DeviceCheck &check, int lang)
{
    QList<LinkFinding> findings;
    for (const DeviceHolder &holder : check.holders) {
        // A holder found by its open files has no lock file and gets the wording without one. The
        // process number needs its own arg() call, because the form with several arguments takes
        // only strings.
        const QString cause = holder.lockFile.isEmpty()
            ? LoadText(lang, TextId::FindingHeldBy).arg(check.path, CommandOf(holder)).arg(holder.pid)
            : LoadText(lang, TextId::FindingLockedBy)
                  .arg(check.path, CommandOf(holder))
                  .arg(holder.pid)
                  .arg(holder.lockFile);
        findings << Finding(Kind::DeviceBusy, Severity::Problem, cause,
                            LoadText(lang, TextId::RemedyCloseHolder).arg(holder.pid));
    }
    return findings;
}

// installedToo decides whether a brltty that is installed but not running is worth a warning.
QList<LinkFinding> GrabberFindings(const DeviceCheck &check, int lang, bool installedToo)
{
    QList<LinkFinding> findings;
    // A running brltty hides the finding that it is installed, as the remedy is the same.
    // ModemManager is tested separately below, so both programs can be reported.
    if (!check.grabbers.brlttyRunning.isEmpty())
        findings << Finding(Kind::GrabberRunning, Severity::Warning,
                            LoadText(lang, TextId::FindingBrlttyRunning),
                            LoadText(lang, TextId::RemedyRemoveBrltty));
    else if (installedToo && check.grabbers.brlttyInstalled)
        findings << Finding(Kind::GrabberInstalled, Severity::Warning,
                            LoadText(lang, TextId::FindingBrlttyInstalled),
                            LoadText(lang, TextId::RemedyRemoveBrltty));
    if (!check.grabbers.modemManagerRunning.isEmpty())
        findings << Finding(Kind::GrabberRunning, Severity::Warning,
                            LoadText(lang, TextId::FindingModemManagerRunning),
                            LoadText(lang, TextId::RemedyModemManager));
    return findings;
}

} // namespace

DeviceCheck CheckSerialDevice(const QString &path, const SystemPaths &paths)
{
    DeviceCheck check;
    check.path = path;
    check.access = CheckDeviceAccess(path);
    // An absent path or an ordinary file gets no search, and its empty holder list then says
    // nothing about use.
    if (check.access.exists && check.access.characterDevice)
        check.holders = FindDeviceHolders(path, paths);
    check.grabbers = FindSerialGrabbers(paths);
    // The device list serves two ends: for an absent path it supplies the alternatives to suggest,
    // and for a character device it tells whether this one is on USB. A path of another type needs
    // neither.
    if (!check.access.exists) {
        check.devices = ListSerialDevices(paths);
    } else if (check.access.characterDevice) {
        for (const SerialDeviceInfo &device : ListSerialDevices(paths))
            check.usb = check.usb || (device.path == path && device.vendorId.has_value());
    }
    return check;
}

QList<LinkFinding> DeviceFindings(const DeviceCheck &check, int lang)
{
    QList<LinkFinding> findings = MissingFindings(check, lang);
    if (findings.isEmpty()) {
        findings << Finding(Kind::DeviceExists, Severity::Ok,
                            LoadText(lang, TextId::FindingDeviceExists).arg(check.path));
        // Permission and holders are judged independently, so a device that is both forbidden and
        // in use yields both problems. Each check that finds nothing adds its fine finding
        // instead.
        const QList<LinkFinding> permission = PermissionFindings(check, lang);
        if (permission.isEmpty())
            findings << Finding(Kind::AccessOk, Severity::Ok,
                                LoadText(lang, TextId::FindingAccessOk).arg(check.path));
        findings << permission;
        const QList<LinkFinding> holders = HolderFindings(check, lang);
        if (holders.isEmpty())
            findings << Finding(Kind::NotHeld, Severity::Ok,
                                LoadText(lang, TextId::FindingNotHeld).arg(check.path));
        findings << holders;
    }
    // Looked at even when the device is absent, because a grabber may be the reason for that.
    const QList<LinkFinding> grabbers = GrabberFindings(check, lang, true);
    if (grabbers.isEmpty())
        findings << Finding(Kind::NoGrabber, Severity::Ok, LoadText(lang, TextId::FindingNoGrabber));
    findings << grabbers;
    return findings;
}

QList<LinkFinding> DiagnoseDeviceTrouble(const QString &path, const SystemPaths &paths, int lang)
{
    const DeviceCheck check = CheckSerialDevice(path, paths);
    QList<LinkFinding> findings = MissingFindings(check, lang);
    if (!findings.isEmpty()) {
        // A cable that vanishes as it is plugged in may have been taken by brltty.
        findings << GrabberFindings(check, lang, true);
        return findings;
    }
    findings << PermissionFindings(check, lang);
    findings << HolderFindings(check, lang);
    // With the device present, brltty is reported only when it is running.
    findings << GrabberFindings(check, lang, false);
    return findings;
}

QList<LinkFinding> DiagnoseOpenFailure(const QString &path, const SystemPaths &paths, int lang)
{
    QList<LinkFinding> findings = DiagnoseDeviceTrouble(path, paths, lang);
    // Warnings alone, such as a running ModemManager, do not explain the failure for certain, so a
    // device held by an unknown process is put in front of them. When a problem was found, the
    // list stays as it is.
    if (!HasProblem(findings))
        findings.prepend(Finding(Kind::DeviceBusy, Severity::Problem,
                                 LoadText(lang, TextId::FindingBusyUnknownHolder).arg(path),
                                 LoadText(lang, TextId::RemedyBusyUnknownHolder)));
    return findings;
}

// Grabbers are left out, as they are only warnings. The answer holds for the moment of the check;
// another process may take the device before it is opened.
bool DeviceCanOpen(const DeviceCheck &check)
{
    return check.access.exists && check.access.characterDevice && check.access.readWrite
        && check.holders.isEmpty();
}

// Tests the same conditions in the same order as DeviceCanOpen(), so a new condition there needs a
// reason here. The first that fails gives the reason, and later ones are not mentioned.
QString DeviceStateText(const DeviceCheck &check, int lang)
{
    QString reason;
    if (!check.access.exists)
        reason = LoadText(lang, TextId::DeviceStateMissing);
    else if (!check.access.characterDevice)
        reason = LoadText(lang, TextId::DeviceStateNotCharacterDevice);
    else if (!check.access.readWrite)
        reason = LoadText(lang, TextId::DeviceStatePermission).arg(check.access.group);
    else if (!check.holders.isEmpty())
        reason = LoadText(lang, TextId::DeviceStateHeldBy)
                     .arg(CommandOf(check.holders.front()))
                     .arg(check.holders.front().pid);
    if (reason.isEmpty())
        return LoadText(lang, TextId::DeviceStateCanOpen);
    return LoadText(lang, TextId::DeviceStateCannotOpen).arg(reason);
}
