#pragma once

#include "history/BackupFolder.h"
#include "history/ImageHistory.h"
#include "history/RecentFiles.h"
#include "history/RecoveryFolder.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class ProgramState;
class SafetyNetUi;

// The safety net under the user's data, over the one RadioImage:
// - undo and redo: every change that reaches the image is recorded as a step
//   by whoever made it (RecordStep);
// - automatic backups of every completed read and of the image before every
//   write, in <data folder>/backups; a backup that cannot be written never
//   stops the read or write, and the user is told once per run;
// - the recovery file: while the image differs from the last one opened,
//   saved or cleared by New ("unsaved changes"), it is kept in
//   <data folder>/recovery, rewritten on every step and every
//   RecoveryIntervalMs; a later start offers it back;
// - the recent files, kept in the settings store.
class SafetyNet : public QObject {
    Q_OBJECT

public:
    static constexpr int RecoveryIntervalMs = 30000;

    // dataFolder: where the backups and recovery folders live.
    SafetyNet(ProgramState &state, SafetyNetUi &ui, const QString &dataFolder, QObject *parent = nullptr);
    ~SafetyNet() override;

    // Starts on the state as it is now: no step to undo, the image counts as
    // saved, a recovery slot is taken, the recent files are read from the
    // settings store and the recovery timer runs.
    void Start();

    // A change may have reached the image: records it as one step and keeps
    // the recovery file up to date. Returns whether a step was added.
    bool RecordStep(const StepDescription &description);

    std::optional<StepDescription> UndoStep() const { return history_.UndoStep(); }
    std::optional<StepDescription> RedoStep() const { return history_.RedoStep(); }
    // Puts back the image before the last step (after it, for Redo), reloads
    // the windows through the interface. A change that reached the image
    // without being recorded is first recorded as a step of its own, so Undo
    // never loses it.
    bool Undo();
    bool Redo();
    const ImageHistory &history() const { return history_; }

    // The image was loaded from, or written to, a data file: it is saved now,
    // and the file becomes the newest recent file.
    void FileOpened(const QString &path);
    void FileWritten(const QString &path);
    // New cleared the image: the cleared image counts as saved.
    void ImageCleared();

    // A read from the radio completed: the image goes to the backups.
    void ReadCompleted();
    // A write to the radio is about to start: the image goes to the backups.
    void BeforeWrite();

    // Offers the unsaved changes of every ended session (Yes/No). Yes puts
    // them into the image as a step, with their file name; No moves them to
    // the backups.
    void OfferRecovery();

    // The program ends: unsaved changes stay in the recovery file for the
    // next start, otherwise it is removed; the slot is given up.
    void Exit();

    // The recovery timer's work: writes the recovery file if the image has
    // unsaved changes the file does not hold yet.
    void KeepRecoveryUpToDate();

    // Recent files, newest first.
    QStringList RecentFileList() const { return recent_.files(); }
    // The recent file of index 0 ... Max-1, when it still exists; a missing
    // one is removed from the list and the user is told.
    std::optional<QString> RecentFile(int index);

    QString BackupsFolder() const { return backups_.path(); }
    QString RecoveryFile() const { return recovery_.DataFile(); }
    bool HasUnsavedChanges() const;

private:
    // Undo or Redo: a change not yet recorded becomes a step first.
    bool Travel(std::optional<ImageDocument> (ImageHistory::*move)(const ImageDocument &));
    ImageDocument CurrentDocument() const;
    void Apply(const ImageDocument &document);
    void MarkSaved();
    void Backup(BackupFolder::Kind kind);
    void StoreRecentFiles();

    ProgramState &state_;
    SafetyNetUi &ui_;
    ImageHistory history_;
    BackupFolder backups_;
    RecoveryFolder recovery_;
    RecentFiles recent_;
    QTimer recoveryTimer_;
    MemoryImage savedImage_;
    std::optional<ImageDocument> inRecoveryFile_; // what the recovery file holds
    bool running_ = false;                        // from Start to Exit
    bool toldBackupFailure_ = false;
    bool toldRecoveryFailure_ = false;
};
