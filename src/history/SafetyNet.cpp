/*
 * Keeps undo steps, backups, recovery files and the recent list in line with the image in state_.
 * A change goes through RecordStep, which hands a snapshot to history_ and then lets
 * KeepRecoveryUpToDate write or remove the recovery files by comparing the image with savedImage_.
 * Saving, opening and clearing move savedImage_ to the present image. The recovery files are kept
 * up to date only between Start and Exit, while running_ is set.
 */
#include "history/SafetyNet.h"

#include "history/DataFolder.h"
#include "history/SafetyNetUi.h"
#include "model/ProgramState.h"
#include "settings/SettingsStore.h"
#include "texts/StringIds.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

SafetyNet::SafetyNet(ProgramState &state, SafetyNetUi &ui, const QString &dataFolder, QObject *parent)
    : QObject(parent),
      state_(state),
      ui_(ui),
      backups_(BackupsFolderIn(dataFolder)),
      recovery_(RecoveryFolderIn(dataFolder))
{
    recoveryTimer_.setInterval(RecoveryIntervalMs);
    connect(&recoveryTimer_, &QTimer::timeout, this, &SafetyNet::KeepRecoveryUpToDate);
}

SafetyNet::~SafetyNet() = default;

ImageDocument SafetyNet::CurrentDocument() const
{
    return {state_.RadioImage, state_.BaselineImage, state_.CurrentFileName};
}

// Leaves savedImage_ alone, so an undo past the last save counts as unsaved again, and one that
// lands on the saved image does not.
void SafetyNet::Apply(const ImageDocument &document)
{
    state_.RadioImage = document.image;
    state_.BaselineImage = document.baseline;
    state_.CurrentFileName = document.fileName;
}

void SafetyNet::Start()
{
    history_.Reset(CurrentDocument());
    savedImage_ = state_.RadioImage;
    inRecoveryFile_.reset();
    recovery_.Acquire(); // a failure is told at the first write that needs the slot
    recent_.Load(*OpenSettings());
    recoveryTimer_.start();
    running_ = true;
    ui_.SafetyStateChanged();
}

// Compares contents rather than keeping a flag: an edit taken back by hand leaves nothing unsaved.
// A changed file name or baseline does not count.
bool SafetyNet::HasUnsavedChanges() const { return state_.RadioImage != savedImage_; }

bool SafetyNet::RecordStep(const StepDescription &description)
{
    const bool added = history_.Record(CurrentDocument(), description);
    KeepRecoveryUpToDate();
    if (added)
        ui_.SafetyStateChanged();
    return added;
}

bool SafetyNet::Undo() { return Travel(&ImageHistory::Undo); }

bool SafetyNet::Redo() { return Travel(&ImageHistory::Redo); }

bool SafetyNet::Travel(std::optional<ImageDocument> (ImageHistory::*move)(const ImageDocument &))
{
    RecordStep({TextId::HistoryChannelEdits, {}});
    const std::optional<ImageDocument> document = (history_.*move)(CurrentDocument());
    if (!document)
        return false;
    // The state is replaced first, since the recovery check below works from it.
    Apply(*document);
    ui_.ReloadImage();
    KeepRecoveryUpToDate();
    ui_.SafetyStateChanged();
    return true;
}

void SafetyNet::MarkSaved()
{
    // With both images equal, the recovery check takes its removal branch. The caller must have
    // put the new image in place before.
    savedImage_ = state_.RadioImage;
    KeepRecoveryUpToDate();
}

void SafetyNet::FileOpened(const QString &path)
{
    MarkSaved();
    recent_.Add(path);
    StoreRecentFiles();
}

void SafetyNet::FileWritten(const QString &path)
{
    MarkSaved();
    recent_.Add(path);
    StoreRecentFiles();
}

void SafetyNet::ImageCleared() { MarkSaved(); }

void SafetyNet::StoreRecentFiles()
{
    recent_.Store(*OpenSettings());
    ui_.SafetyStateChanged();
}

std::optional<QString> SafetyNet::RecentFile(int index)
{
    const QStringList files = recent_.files();
    if (index < 0 || index >= files.size())
        return std::nullopt;
    const QString file = files.at(index);
    if (QFileInfo(file).isFile())
        return file;
    recent_.Remove(file);
    StoreRecentFiles();
    ui_.Tell(state_.LoadText(TextId::RecentFileMissing).arg(QDir::toNativeSeparators(file)));
    return std::nullopt;
}

void SafetyNet::Backup(BackupFolder::Kind kind)
{
    const BackupFolder::Result result = backups_.Save(state_.RadioImage, kind, QDateTime::currentDateTime());
    if (result.ok() || toldBackupFailure_)
        return;
    toldBackupFailure_ = true;
    ui_.Tell(
        state_.LoadText(TextId::BackupFailed).arg(QDir::toNativeSeparators(backups_.path()), result.error));
}

void SafetyNet::ReadCompleted() { Backup(BackupFolder::Kind::Read); }

void SafetyNet::BeforeWrite() { Backup(BackupFolder::Kind::Write); }

void SafetyNet::KeepRecoveryUpToDate()
{
    if (!running_)
        return;
    if (!HasUnsavedChanges()) {
        // A failed write empties inRecoveryFile_ while files of an earlier write may remain, so
        // the disk is asked too.
        if (inRecoveryFile_ || recovery_.Exists())
            recovery_.Remove();
        inRecoveryFile_.reset();
        return;
    }
    const ImageDocument now = CurrentDocument();
    // Skips the write when the files are current; the Exists test brings back a data file deleted
    // meanwhile. The baseline is not compared because Write does not take it.
    if (inRecoveryFile_ && inRecoveryFile_->image == now.image && inRecoveryFile_->fileName == now.fileName
        && recovery_.Exists())
        return;
    const QString error = recovery_.Write(now.image, now.fileName);
    if (error.isEmpty()) {
        inRecoveryFile_ = now;
        return;
    }
    // Forgets what the file held, so the next step or timer tick tries the write again.
    inRecoveryFile_.reset();
    if (toldRecoveryFailure_)
        return;
    toldRecoveryFailure_ = true;
    ui_.Tell(state_.LoadText(TextId::RecoveryFailed).arg(QDir::toNativeSeparators(recovery_.path()), error));
}

// Start must have run: without it the recovery check returns early, inRecoveryFile_ stays empty
// and accepted unsaved changes keep their old slot's files. The callback returns true to have
// those files removed, false to keep them for a later offer.
void SafetyNet::OfferRecovery()
{
    recovery_.HandleAbandoned([this](const RecoveryFolder::Contents &changes) {
        if (changes.image == state_.RadioImage)
            return true; // nothing that is not here already
        const QString name = changes.fileName.isEmpty() ? UntitledFileName() : changes.fileName;
        if (ui_.AskYesNo(state_.LoadText(TextId::OfferRecovery).arg(QDir::toNativeSeparators(name)))) {
            state_.RadioImage = changes.image;
            state_.CurrentFileName = name;
            ui_.ReloadImage();
            // Also writes this session's recovery file, which the test below relies on: if that
            // write fails, the old slot's files stay.
            RecordStep({TextId::HistoryRecover, {}});
            // The changes now live in this session's own recovery file.
            return !HasUnsavedChanges() || (inRecoveryFile_ && inRecoveryFile_->image == state_.RadioImage);
        }
        // A failed backup keeps the slot's files, so answering No does not lose the changes.
        return backups_.Save(changes.image, BackupFolder::Kind::Recovery, QDateTime::currentDateTime()).ok();
    });
}

void SafetyNet::Exit()
{
    recoveryTimer_.stop();
    // This last check needs running_ still set and the slot still held, so it comes before both
    // are given up.
    KeepRecoveryUpToDate();
    running_ = false;
    recovery_.Release();
}
