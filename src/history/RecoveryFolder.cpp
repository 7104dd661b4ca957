/*
 * Gives a running session its own numbered slot: a lock file, a data file for the image and a name
 * file for the document's file name. Acquire takes the slot that Write, Remove and Exists work on
 * until Release. HandleAbandoned goes through data files whose lock is free and lets a callback
 * decide whether a readable one is deleted.
 */
#include "history/RecoveryFolder.h"

#include "files/AtomicWrite.h"
#include "files/DataFile.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>

#include <algorithm>

RecoveryFolder::RecoveryFolder(QString path) : path_(std::move(path)) { }

RecoveryFolder::~RecoveryFolder() = default;

QString RecoveryFolder::FileOf(int slot, const char *extension) const
{
    return QDir(path_).filePath(QStringLiteral("recovery-%1.%2").arg(slot).arg(QLatin1String(extension)));
}

std::unique_ptr<QLockFile> RecoveryFolder::TryLock(int slot) const
{
    auto lock = std::make_unique<QLockFile>(FileOf(slot, "lock"));
    // The lock is held for a whole session: it is stale only when the process
    // that took it is gone, never because of its age.
    lock->setStaleLockTime(0);
    // Does not wait: a slot locked elsewhere gives null at once. The lock lasts as long as the
    // returned object.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

bool RecoveryFolder::Acquire()
{
    // Any slot held before is given up first, so a failed Acquire leaves none.
    Release();
    if (!QDir(path_).mkpath(QStringLiteral("."))) {
        error_ = QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(path_));
        return false;
    }
    for (int slot = 1; slot <= MaxSlots; ++slot) {
        // A data file here is work left by a session, so the slot is passed over even when
        // unlocked; Write would replace that work.
        if (QFile::exists(FileOf(slot, "dat")))
            continue;
        if (auto lock = TryLock(slot)) {
            // Another start may have written it between the check and the lock.
            if (QFile::exists(FileOf(slot, "dat")))
                continue;
            lock_ = std::move(lock);
            slot_ = slot;
            error_.clear();
            return true;
        }
    }
    error_ = QStringLiteral("all %1 recovery slots in %2 are taken")
                 .arg(MaxSlots)
                 .arg(QDir::toNativeSeparators(path_));
    return false;
}

QString RecoveryFolder::DataFile() const { return slot_ > 0 ? FileOf(slot_, "dat") : QString(); }

QString RecoveryFolder::Write(const MemoryImage &image, const QString &fileName)
{
    if (!HasSlot())
        return error_.isEmpty() ? QStringLiteral("no recovery slot is taken") : error_;
    // The name first: a data file never stands beside an older session's name.
    const QString nameError = WriteFileAtomically(FileOf(slot_, "name"), fileName.toUtf8());
    if (!nameError.isEmpty())
        return nameError;
    return datafile::WriteDataFile(image, FileOf(slot_, "dat"));
}

void RecoveryFolder::Remove()
{
    if (!HasSlot())
        return;
    // The data file goes first: if only the name file is left behind, neither Acquire nor
    // HandleAbandoned takes the slot for a recovery.
    QFile::remove(FileOf(slot_, "dat"));
    QFile::remove(FileOf(slot_, "name"));
}

bool RecoveryFolder::Exists() const { return HasSlot() && QFile::exists(FileOf(slot_, "dat")); }

void RecoveryFolder::HandleAbandoned(const std::function<bool(const Contents &)> &handle)
{
    static const QRegularExpression pattern(QStringLiteral("^recovery-(\\d+)\\.dat$"));
    QList<int> numbers;
    for (const QString &name : QDir(path_).entryList({QStringLiteral("recovery-*.dat")}, QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch())
            numbers.append(match.captured(1).toInt());
    }
    std::sort(numbers.begin(), numbers.end());
    for (const int slot : std::as_const(numbers)) {
        if (slot == slot_)
            continue;
        // Held to the end of this pass, so no other start can take or handle the slot while the
        // callback runs.
        const std::unique_ptr<QLockFile> lock = TryLock(slot);
        if (!lock)
            continue; // a running session's own
        const datafile::ReadResult read = datafile::ReadDataFile(FileOf(slot, "dat"));
        bool remove = false;
        if (read.status == datafile::ReadResult::Status::Ok) {
            Contents contents{read.image, {}};
            QFile name(FileOf(slot, "name"));
            if (name.open(QIODevice::ReadOnly))
                contents.fileName = QString::fromUtf8(name.readAll());
            remove = handle(contents);
        } else {
            // A file that could not be read for an I/O error stays for a later try; one that was
            // read but is no valid data file is deleted without asking the callback.
            remove = read.status != datafile::ReadResult::Status::IoError;
        }
        if (remove) {
            QFile::remove(FileOf(slot, "dat"));
            QFile::remove(FileOf(slot, "name"));
        }
    }
}

void RecoveryFolder::Release()
{
    // Destroying the lock object unlocks the slot. The data file stays, and a later
    // HandleAbandoned can find it.
    lock_.reset();
    slot_ = 0;
}
