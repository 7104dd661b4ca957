// zqp3-cli read --port DEVICE [--retries N] OUT.dat
// zqp3-cli read --port DEVICE --port DEVICE... [--retries N] OUTDIR
#include "CliSupport.h"

#include "files/DataFile.h"
#include "CloneCommandLine.h"
#include "ProgressLines.h"
#include "link/CloneRunner.h"
#include "link/HandshakeSetting.h"
#include "link/SerialPortNames.h"
#include "model/ProgramState.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>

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

// "ttyUSB0-20261216-093000.dat" for /dev/ttyUSB0; a by-id path keeps only its last part.
QString ReadFileName(const QString &device, const QDateTime &time)
{
    QString name = QFileInfo(device).fileName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return name + time.toString(QStringLiteral("-yyyyMMdd-HHmmss")) + QStringLiteral(".dat");
}

int ReadSeveral(const CloneCommandLine &line)
{
    QTextStream &err = CliErr();
    if (!QFileInfo(line.file).isDir()) {
        err << "zqp3-cli read: " << line.file << " is not a folder (several --port read into a folder)"
            << Qt::endl;
        return ExitIoError;
    }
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

    const QDateTime now = QDateTime::currentDateTime();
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
        const QString path = QDir(line.file).filePath(ReadFileName(radio->device, now));
        const std::optional<QByteArray> file = datafile::EncodeImage(radio->state.RadioImage);
        if (!file || WriteOutputOrReport(path, *file) != ExitOk) {
            allRead = false;
            summary << radio->device + QStringLiteral(": failed: ") + path
                    + QStringLiteral(" could not be written");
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
