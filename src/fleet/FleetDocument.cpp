#include "fleet/FleetDocument.h"

#include "files/DataFile.h"
#include "fleet/ProgrammingLog.h"
#include "history/DataFolder.h"
#include "link/HandshakeSetting.h"
#include "model/ProgramState.h"

#include <QCryptographicHash>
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

DocumentLogName DocumentLogNameOf(const ProgramState &state)
{
    DocumentLogName name;
    name.dataFile = QFileInfo(state.CurrentFileName).fileName();
    if (const std::optional<QByteArray> file = datafile::EncodeImage(state.RadioImage))
        name.sha256 = QCryptographicHash::hash(*file, QCryptographicHash::Sha256);
    return name;
}
