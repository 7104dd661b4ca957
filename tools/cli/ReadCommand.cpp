// zqp3-cli read --port DEVICE [--retries N] OUT.dat
// zqp3-cli read --port DEVICE --port DEVICE... [--retries N] OUTDIR
#include "CliSupport.h"

#include "files/DataFile.h"
#include "files/NewFile.h"
#include "CloneCommandLine.h"
#include "ProgressLines.h"
#include "link/CloneRunner.h"
#include "link/HandshakeSetting.h"
#include "link/SerialPortNames.h"
#include "linkdiagnosis/SerialDeviceList.h"
#include "model/ProgramState.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

// One radio of several, read into an image of its own.
struct RadioRead {
    QString device;
    ProgramState state;
    std::unique_ptr<CloneSession> session;
    std::unique_ptr<CloneRun> run;
};

// Where the data files of a read go must take them before any radio is
// asked for anything: a read takes the radio's time. Prints the reason and
// returns false when it cannot.
bool CanCreateIn(const QString &folder, const QString &what)
{
    const QString problem = CheckCanCreateIn(folder);
    if (problem.isEmpty())
        return true;
    CliErr() << "zqp3-cli read: " << what << " cannot be written: " << problem << Qt::endl;
    return false;
}

int ReadSeveral(const CloneCommandLine &line)
{
    QTextStream &err = CliErr();
    if (!QFileInfo(line.file).isDir()) {
        err << "zqp3-cli read: " << line.file << " is not a folder (several --port read into a folder)"
            << Qt::endl;
        return ExitIoError;
    }
    if (!CanCreateIn(line.file, QStringLiteral("the data files")))
        return ExitIoError;
    const HandshakeChoice handshake = LoadHandshake();
    if (!handshake.warning.isEmpty())
        err << "zqp3-cli read: " << handshake.warning << Qt::endl;
    std::vector<std::unique_ptr<RadioRead>> radios;
    int running = 0;
    QEventLoop loop;
    ProgressLines progress(err, int(line.devices.size()), StandardErrorIsTerminal());
    for (const QString &given : line.devices) {
        auto radio = std::make_unique<RadioRead>();
        radio->device = SerialDeviceLocation(given);
        // The radio sends its channels and settings rows; everything else
        // keeps the values of a new document.
        radio->state.BuildDefaultImage();
        radio->session = std::make_unique<CloneSession>(CloneRead, radio->state.RadioImage, nullptr);
        radio->session->setHandshake(handshake.letters);
        radio->session->setDevicePath(radio->device);
        radio->run = std::make_unique<CloneRun>(*radio->session, line.retries);
        const QString device = radio->device;
        const int index = int(radios.size());
        QObject::connect(radio->run.get(), &CloneRun::progress, [&progress, device, index](int percent) {
            progress.setLine(index, device + QStringLiteral(": read: %1%").arg(percent));
        });
        QObject::connect(radio->run.get(), &CloneRun::notice, [&progress, device](const QString &text) {
            progress.note(device + QStringLiteral(": zqp3-cli read: ") + text);
        });
        QObject::connect(radio->run.get(), &CloneRun::finished, &loop, [&] {
            if (--running == 0)
                loop.quit();
        });
        radios.push_back(std::move(radio));
    }
    for (const auto &radio : radios) {
        ++running;
        radio->run->start();
    }
    loop.exec();
    progress.finish();

    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss"));
    bool allRead = true;
    QStringList summary;
    for (const auto &radio : radios) {
        const CloneRunResult &result = radio->run->result();
        if (!result.completed) {
            allRead = false;
            QString lines;
            QTextStream failure(&lines);
            ReportCloneFailure(QStringLiteral("read"), *radio->session, result.failure, result.message,
                               result.attempts, failure);
            for (const QString &text : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                err << radio->device << ": " << text << Qt::endl;
            summary << radio->device + QStringLiteral(": failed: ") + result.message;
            continue;
        }
        // Named by the device and the time, and never in place of a file
        // that is there: two devices whose paths end alike, or a read in the
        // same second as another, each get a file of their own.
        const QString stem = DeviceFileStem(radio->device, SystemPaths::Real()) + time;
        const std::optional<QByteArray> file = datafile::EncodeImage(radio->state.RadioImage);
        QString path;
        const QString problem = file ? WriteNewFile(line.file, stem, QStringLiteral(".dat"), *file, &path)
                                     : QStringLiteral("the image could not be encoded");
        if (!problem.isEmpty()) {
            allRead = false;
            err << radio->device << ": zqp3-cli read: " << problem << Qt::endl;
            summary << radio->device + QStringLiteral(": failed: not saved: ") + problem;
            continue;
        }
        summary << radio->device + QStringLiteral(": read ") + path;
    }
    for (const QString &text : summary)
        CliOut() << text << '\n';
    CliOut() << Qt::flush;
    return allRead ? ExitOk : ExitIoError;
}

} // namespace

int ReadCommand(const QStringList &args)
{
    const QString usage = CloneCommandUsage(CloneRead);
    CloneCommandLine line;
    QString error;
    if (!ParseCloneCommandLine(CloneRead, args, line, &error))
        return UsageError(QStringLiteral("read"), error, usage);
    if (line.help) {
        CliOut() << usage << Qt::flush;
        return ExitOk;
    }
    if (line.devices.size() > 1)
        return ReadSeveral(line);
    const QFileInfo out(line.file);
    if (out.isDir()) {
        CliErr() << "zqp3-cli read: " << line.file
                 << " is a folder: give the data file's name, or several --port" << Qt::endl;
        return ExitIoError;
    }
    if (!CanCreateIn(out.absolutePath(), line.file))
        return ExitIoError;
    // The radio sends its channels and settings rows; everything else keeps
    // the values of a new document.
    ProgramState state;
    state.BuildDefaultImage();
    CloneSession session(CloneRead, state.RadioImage, nullptr);
    if (!RunCloneCommandSession(session, line, CliErr()))
        return ExitIoError;
    const std::optional<QByteArray> file = datafile::EncodeImage(state.RadioImage);
    if (!file) {
        CliErr() << line.file << ": the image could not be encoded" << Qt::endl;
        return ExitIoError;
    }
    return WriteOutputOrReport(line.file, *file);
}
