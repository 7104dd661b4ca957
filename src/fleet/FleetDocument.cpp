/*
 * Turns the open document into the options of a fleet write, and those into the options of a
 * matching check. DocumentLogNameOf() supplies the name and hash that both put in the log. The log
 * path and the handshake come from the program's own settings, not from the document.
 */
#include "fleet/FleetDocument.h"

#include "files/DataFile.h"
#include "fleet/ProgrammingLog.h"
#include "history/DataFolder.h"
#include "link/HandshakeSetting.h"
#include "model/ProgramState.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

DocumentFleet DocumentFleetOptions(const ProgramState &state, bool verify)
{
    DocumentFleet fleet;
    const HandshakeChoice handshake = LoadHandshake(state.LanguageIndex);
    fleet.handshakeWarning = handshake.warning;
    FleetWriteOptions &options = fleet.options;
    options.handshake = handshake.letters;
    options.verify = verify;
    options.outOfBandPolicy = CloneSession::OutOfBandPolicy::Refuse;
    options.languageIndex = state.LanguageIndex;
    const DocumentLogName name = DocumentLogNameOf(state);
    options.dataFileName = name.dataFile;
    options.dataFileSha256 = name.sha256;
    options.logPath = ProgrammingLogPath(AppDataFolder());
    return fleet;
}

// Copied field by field, so a new option that both should share must be added here. Verify and the
// out-of-band policy have no counterpart in a check.
FleetCheckOptions CheckOptionsOf(const FleetWriteOptions &write)
{
    FleetCheckOptions options;
    options.handshake = write.handshake;
    options.retries = write.retries;
    options.languageIndex = write.languageIndex;
    options.dataFileName = write.dataFileName;
    options.dataFileSha256 = write.dataFileSha256;
    options.logPath = write.logPath;
    return options;
}

DocumentLogName DocumentLogNameOf(const ProgramState &state)
{
    DocumentLogName name;
    name.dataFile = QFileInfo(state.CurrentFileName).fileName();
    bool sameAsFile = false;
    QFile file(state.CurrentFileName);
    // The size is tested before the file is opened, so an oversized one is never read into memory.
    // A file that is skipped or fails to open leaves the hash empty and the name marked.
    if (state.CurrentFileName != UntitledFileName() && file.size() <= datafile::MaxFileSize
        && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        name.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        const std::optional<MemoryImage> saved = datafile::DecodeImage(bytes);
        sameAsFile = saved && *saved == state.RadioImage;
    }
    if (!sameAsFile)
        name.dataFile += QLatin1String(UnsavedChangesMark);
    return name;
}
