#pragma once

#include "fleet/FleetCheck.h"
#include "fleet/FleetWrite.h"

class ProgramState;

// How the program's window writes its document to a fleet: with the
// handshake letters of the settings, refusing any radio whose band some
// channel lies outside (as the command line does), and logging each radio to
// the programming log in the program's data folder under the document's
// file name and the SHA-256 of the data file its image saves as.
struct DocumentFleet {
    FleetWriteOptions options;
    QString handshakeWarning; // empty when the handshake setting was used as it stands
};

DocumentFleet DocumentFleetOptions(const ProgramState &state, bool verify);
// A check of the radios against the document, as its write to them would go:
// the same handshake, retries, language, data file and log.
FleetCheckOptions CheckOptionsOf(const FleetWriteOptions &write);

// How the programming log names the document: its file's name and that
// file's SHA-256; the name is followed by " (unsaved changes)" when the image
// is not what the file holds (edited since, or never saved: then without a
// SHA-256).
inline constexpr char UnsavedChangesMark[] = " (unsaved changes)";
struct DocumentLogName {
    QString dataFile;
    QByteArray sha256;
};
DocumentLogName DocumentLogNameOf(const ProgramState &state);
