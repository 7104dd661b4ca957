#pragma once

#include "model/MemoryImage.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLockFile;

// The recovery files of running and ended sessions. Each running program
// holds a numbered slot under a lock file ("recovery-N.lock") and
// keeps its unsaved changes there: the image as a data file
// ("recovery-N.dat") and the name of its data file ("recovery-N.name"), both
// replaced atomically. A slot whose lock no process holds (the program ended,
// or was killed) but whose files remain holds changes a later start offers
// back.
class RecoveryFolder {
public:
    // More slots than programs ever run at once, or ended without their
    // changes being offered back.
    static constexpr int MaxSlots = 1000;

    struct Contents {
        MemoryImage image;
        QString fileName; // CurrentFileName when the changes were written
    };

    explicit RecoveryFolder(QString path);
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder &) = delete;
    RecoveryFolder &operator=(const RecoveryFolder &) = delete;

    QString path() const { return path_; }

    // Takes the lowest-numbered slot no other process holds and that holds no
    // changes of an ended session. Returns false (with the reason in error()) when
    // none can be taken; Write then fails too.
    bool Acquire();
    bool HasSlot() const { return slot_ > 0; }
    int slot() const { return slot_; }
    QString error() const { return error_; }

    // Replaces this session's recovery files. Returns an empty string on
    // success, else the system's description of the error.
    QString Write(const MemoryImage &image, const QString &fileName);
    // Removes this session's recovery files.
    void Remove();
    // Whether this session's recovery data file exists.
    bool Exists() const;
    QString DataFile() const;

    // The changes of every ended session, one at a time: each slot that no
    // process holds and that has a recovery data file is locked, read and
    // handed to `handle`; when it returns true the slot's files are removed.
    // A data file that is no data file is removed unseen; one that cannot be
    // read is left alone.
    void HandleAbandoned(const std::function<bool(const Contents &)> &handle);

    // Gives up this session's slot; its files stay.
    void Release();

private:
    QString FileOf(int slot, const char *extension) const;
    std::unique_ptr<QLockFile> TryLock(int slot) const;

    QString path_;
    QString error_;
    int slot_ = 0;
    std::unique_ptr<QLockFile> lock_;
};
