#pragma once

#include "files/FileCommandUi.h"

#include <QString>

class ProgramState;

// The New, Open, Save and Save As commands on the one RadioImage. The
// dispatcher commits the open cell editor and, for Open, Save and Save As,
// stores the channel grid into the image before calling them.
class FileCommands {
public:
    // The filter both file dialogs show (Qt's filter syntax).
    static QString DataFileFilter();

    FileCommands(ProgramState &state, FileCommandUi &ui);

    // Returns whether the image was cleared (the user did not cancel).
    bool FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();

    // Writes RadioImage to CurrentFileName, replacing the file atomically,
    // takes the baseline (the file now holds the image) and rebuilds the
    // title. On failure shows the system's error text and returns false; the
    // old file stays whole, the baseline and the title stay as they were.
    bool WriteDataFile();

private:
    ProgramState &state_;
    FileCommandUi &ui_;
};
