// zqp3-cli read --port DEVICE [--retries N] OUT.dat
#include "files/DataFile.h"
#include "link/CloneCommandLine.h"
#include "model/ProgramState.h"

#include <QTextStream>

int ReadCommand(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    CloneCommandLine line;
    QString error;
    if (!ParseCloneCommandLine(args, line, &error)) {
        err << "zqp3-cli read: " << error << "\n" << CloneCommandUsage(CloneRead);
        return 1;
    }
    if (line.help) {
        out << CloneCommandUsage(CloneRead);
        return 0;
    }
    // The radio sends its channels and settings rows; everything else keeps
    // the values of a new document.
    ProgramState state;
    state.BuildDefaultImage();
    CloneSession session(CloneRead, state.RadioImage, nullptr);
    if (!RunCloneCommandSession(session, line, err))
        return 3;
    const QString writeError = datafile::WriteDataFile(state.RadioImage, line.file);
    if (!writeError.isEmpty()) {
        err << "zqp3-cli read: cannot write " << line.file << ": " << writeError << Qt::endl;
        return 3;
    }
    return 0;
}
