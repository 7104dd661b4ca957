// zqp3-cli write --port DEVICE [--retries N] IN.dat
#include "files/DataFile.h"
#include "link/CloneCommandLine.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"

#include <QTextStream>

int WriteCommand(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    CloneCommandLine line;
    QString error;
    if (!ParseCloneCommandLine(args, line, &error)) {
        err << "zqp3-cli write: " << error << "\n" << CloneCommandUsage(CloneWrite);
        return 1;
    }
    if (line.help) {
        out << CloneCommandUsage(CloneWrite);
        return 0;
    }
    const datafile::ReadResult file = datafile::ReadDataFile(line.file);
    switch (file.status) {
    case datafile::ReadResult::Status::Ok:
        break;
    case datafile::ReadResult::Status::IoError:
        err << "zqp3-cli write: cannot read " << line.file << ": " << file.errorText << Qt::endl;
        return 3;
    case datafile::ReadResult::Status::Empty:
    case datafile::ReadResult::Status::WrongType:
        err << "zqp3-cli write: " << line.file << ": Incorrect File Type." << Qt::endl;
        return 2;
    }
    ProgramState state;
    state.RadioImage = file.image;
    // The band filter tests the frequencies as the channel grid would show them.
    const ImageGridTexts texts(state);
    CloneSession session(CloneWrite, state.RadioImage, &texts);
    return RunCloneCommandSession(session, line, err) ? 0 : 3;
}
