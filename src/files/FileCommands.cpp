/*
 * Runs the New, Open, Save and Save As commands on the shared program state and talks to the user
 * only through FileCommandUi. New and Open change the image first and then have the grid reloaded
 * from it. Both save commands end in WriteDataFile, which writes to whatever CurrentFileName
 * holds. A successful open or write takes the baseline, so that a later Open asks about unsaved
 * changes only if there are some.
 */
#include "files/FileCommands.h"

#include "files/DataFile.h"
#include "model/ProgramState.h"
#include "texts/StringIds.h"

namespace {

const QString kProductCaption = QStringLiteral("ZQ-P3");
const QString kAlertCaption = QStringLiteral("Alert!");
const QString kErrorCaption = QStringLiteral("Error");

using Ui = FileCommandUi;

} // namespace

QString FileCommands::DataFileFilter() { return QStringLiteral("VEV Data Files (*.dat)"); }

FileCommands::FileCommands(ProgramState &state, FileCommandUi &ui) : state_(state), ui_(ui) { }

// Cancel is the default button and also the answer when the box is dismissed, so only an explicit
// OK clears the image.
bool FileCommands::FileNew()
{
    const Ui::Answer answer =
        ui_.ShowMessage({state_.LoadText(TextId::AllDataCleared), kAlertCaption, Ui::Icon::Exclamation,
                         Ui::Buttons::OkCancel, Ui::Answer::Cancel});
    if (answer != Ui::Answer::Ok)
        return false;
    state_.BuildDefaultImage();
    ui_.RefreshChannel();
    return true;
}

void FileCommands::FileOpen()
{
    if (state_.IsModified()) {
        const Ui::Answer answer =
            ui_.ShowMessage({state_.LoadText(TextId::SaveModified), kProductCaption, Ui::Icon::Exclamation,
                             Ui::Buttons::YesNoCancel, Ui::Answer::Yes});
        // No passes both tests below: the changes are given up, yet they stay in the image until
        // another file has been read successfully.
        if (answer == Ui::Answer::Cancel)
            return;
        // A failed save has shown its error; opening another file now would
        // throw the unsaved changes away, so the command ends instead.
        if (answer == Ui::Answer::Yes && !WriteDataFile())
            return;
    }

    const std::optional<QString> path = ui_.ChooseOpenFile(DataFileFilter());
    if (!path || path->isEmpty())
        return;

    const datafile::ReadResult read = datafile::ReadDataFile(*path);
    // Every status but Ok returns before the state is touched, so image, name and title survive a
    // failed open. An empty file ends the command without a message.
    switch (read.status) {
    case datafile::ReadResult::Status::Empty: return;
    case datafile::ReadResult::Status::IoError:
        ui_.ShowMessage(
            {read.errorText, kProductCaption, Ui::Icon::Exclamation, Ui::Buttons::Ok, Ui::Answer::Ok});
        return;
    case datafile::ReadResult::Status::WrongType:
        ui_.ShowMessage({state_.LoadText(TextId::IncorrectFileType), kErrorCaption, Ui::Icon::Critical,
                         Ui::Buttons::Ok, Ui::Answer::Ok});
        return;
    case datafile::ReadResult::Status::Ok: break;
    }

    state_.RadioImage = read.image;
    state_.ResetBandLimits();
    ui_.RefreshChannel();
    state_.TakeBaseline();
    state_.CurrentFileName = *path;
    ui_.SetTitle(state_.BuildTitle());
    ui_.FileOpened(*path);
}

void FileCommands::FileSave()
{
    // An image under the untitled name has no file chosen for it yet, so Save has to ask for one.
    if (state_.CurrentFileName == UntitledFileName())
        FileSaveAs();
    else
        WriteDataFile();
}

void FileCommands::FileSaveAs()
{
    const std::optional<QString> path = ui_.ChooseSaveFile(state_.CurrentFileName, DataFileFilter());
    if (!path || path->isEmpty())
        return;
    // WriteDataFile takes its path from CurrentFileName, so the choice is stored before the call.
    state_.CurrentFileName = *path;
    WriteDataFile();
}

bool FileCommands::WriteDataFile()
{
    const QString error = datafile::WriteDataFile(state_.RadioImage, state_.CurrentFileName);
    // Both values go into one arg call, so a percent sign in the file name is not taken for the
    // second placeholder.
    if (!error.isEmpty()) {
        // The image stays modified: nothing of it is on the disk.
        ui_.ShowMessage({state_.LoadText(TextId::SaveFailed).arg(state_.CurrentFileName, error),
                         kProductCaption, Ui::Icon::Exclamation, Ui::Buttons::Ok, Ui::Answer::Ok});
        return false;
    }
    // The file holds the image now: Open asks to save only after a change.
    state_.TakeBaseline();
    ui_.SetTitle(state_.BuildTitle());
    ui_.FileWritten(state_.CurrentFileName);
    return true;
}
