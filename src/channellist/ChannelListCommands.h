#pragma once

#include "files/FileCommandUi.h"

#include <QString>

class ProgramState;

// The Export Channels and Import Channels commands on the one RadioImage,
// asking through the same dialogs as the file commands. The dispatcher
// commits the open cell editor and stores the channel grid before both.
class ChannelListCommands {
public:
    // The filter both file dialogs show (Qt's filter syntax).
    static QString CsvFileFilter();

    ChannelListCommands(ProgramState &state, FileCommandUi &ui);

    // Asks for a file name (preset: the data file's name ending in ".csv")
    // and writes the channel list of RadioImage there, replacing the file
    // only once it is complete. A failure shows the system's error text.
    void ExportChannels();

    // Asks for a channel list and reads it into RadioImage. Success reloads
    // the channel grid and the title, and sums up what was kept (channels the
    // list does not name, columns it lacks) and the values that were changed
    // on the way in, if any. Failure shows the problems (or the system's
    // error text) and changes nothing.
    void ImportChannels();

private:
    ProgramState &state_;
    FileCommandUi &ui_;
};
