/*
 * Gathers the facts about a device path from stat(), access() and the user and group databases,
 * and leaves judging them to the caller. Group membership is looked up twice, for the running
 * process and in the database, because the two differ when a user was added to a group after
 * logging in.
 */
#include "linkdiagnosis/DeviceAccess.h"

#include <QFile>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

QString GroupName(gid_t gid)
{
    // The entry lies in storage that a later lookup may overwrite, so the name is copied out at
    // once.
    if (const group *entry = ::getgrgid(gid))
        return QString::fromLocal8Bit(entry->gr_name);
    return QString::number(gid);
}

QString UserName(uid_t uid)
{
    if (const passwd *entry = ::getpwuid(uid))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(uid);
}

bool ProcessHasGroup(gid_t gid)
{
    // getgroups() need not list the effective group, so the primary ones are tested on their own.
    if (::getegid() == gid || ::getgid() == gid)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    // If the second call fails, got is -1 and the loop does not run.
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<std::size_t>(i)] == gid)
            return true;
    }
    return false;
}

// The groups the user database gives this user at the next login.
bool DatabaseHasGroup(gid_t gid)
{
    const passwd *user = ::getpwuid(::getuid());
    if (!user)
        return false;
    if (user->pw_gid == gid)
        return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // When 64 places are too few, the call fails and leaves the number needed in count, which
    // sizes the second try. On success count is the number actually filled in, so the loop below
    // stops there.
    if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0)
            return false;
    }
    for (int i = 0; i < count; ++i) {
        if (groups[static_cast<std::size_t>(i)] == gid)
            return true;
    }
    return false;
}

} // namespace

DeviceAccess CheckDeviceAccess(const QString &path)
{
    DeviceAccess access;
    const QByteArray name = QFile::encodeName(path);
    struct stat info { };
    // stat() follows symbolic links, so a link is described by its target. Any failure of it
    // leaves the default record, with exists false.
    if (path.isEmpty() || ::stat(name.constData(), &info) != 0)
        return access;
    access.exists = true;
    access.characterDevice = S_ISCHR(info.st_mode);
    access.deviceNumber = static_cast<unsigned long long>(info.st_rdev);
    access.readWrite = ::access(name.constData(), R_OK | W_OK) == 0;
    access.owner = UserName(info.st_uid);
    access.group = GroupName(info.st_gid);
    // The mask drops the file type bits: 020660 becomes "0660".
    access.mode = QStringLiteral("%1").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    access.groupInProcess = ProcessHasGroup(info.st_gid);
    access.groupInDatabase = DatabaseHasGroup(info.st_gid);
    return access;
}
