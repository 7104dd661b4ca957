// zqp3-cli read --port DEVICE [--retries N] [--json] OUT.dat
// zqp3-cli read --port DEVICE --port DEVICE... [--retries N] [--json] OUTDIR
#include "CliSupport.h"

#include "files/DataFile.h"
#include "files/NewFile.h"
#include "CloneCommandLine.h"
#include "JsonResults.h"
#include "fleet/ProgrammingLog.h"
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
#include <QScopeGuard>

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

// A radio's read for --json: "read" with the file it went to (path), or
// "failed" with the reason: the link's, or why its file was not saved (an
// empty path after a completed read).
QJsonObject ReadRadioJson(const QString &device, const CloneSession &session, const CloneRunResult &result,
                          const QString &path, const QString &summary)
{
    QJsonObject json = RadioJson(device, ByIdNames(ResolvedDevicePath(device), SystemPaths::Real()).value(0),
                                 session.handshakeReply(), session.radioBand());
    const bool read = result.completed && !path.isEmpty();
    SetRadioResult(json, read ? QStringLiteral("read") : QStringLiteral("failed"), summary);
    if (read)
        json[QStringLiteral("file")] = path;
    else
        json[QStringLiteral("reason")] = result.completed ? summary.mid(QStringLiteral("failed: ").size())
                                                          : LogFailureReason(session, result.failure);
    return json;
}

// Where the data files of a read go must take them before any radio is
// asked for anything: a read takes the radio's time. Prints the reason and
// returns false when it cannot.
bool CanCreateIn(const QString &folder, const QString &what, bool json)
{
    const QString problem = CheckCanCreateIn(folder);
    if (problem.isEmpty())
        return true;
    const QString text = what + QStringLiteral(" cannot be written: ") + problem;
    CliErr() << "zqp3-cli read: " << text << Qt::endl;
    if (json)
        PrintJson(CommandErrorJson(QStringLiteral("read"), text));
    return false;
}

int ReadSeveral(const CloneCommandLine &line)
{
    QTextStream &err = CliErr();
    if (!QFileInfo(line.file).isDir()) {
        const QString problem =
            line.file + QStringLiteral(" is not a folder (several --port read into a folder)");
        err << "zqp3-cli read: " << problem << Qt::endl;
        if (line.json)
            PrintJson(CommandErrorJson(QStringLiteral("read"), problem));
        return ExitIoError;
    }
    if (!CanCreateIn(line.file, QStringLiteral("the data files"), line.json))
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
    QJsonArray json;
    for (const auto &radio : radios) {
        const CloneRunResult &result = radio->run->result();
        const qsizetype before = summary.size();
        QString path;
        const auto addJson = qScopeGuard([&] {
            json.append(ReadRadioJson(radio->device, *radio->session, result, path,
                                      summary.value(before).mid(radio->device.size() + 2)));
        });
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
        const QString problem = file ? WriteNewFile(line.file, stem, QStringLiteral(".dat"), *file, &path)
                                     : QStringLiteral("the image could not be encoded");
        if (!problem.isEmpty()) {
            allRead = false;
            err << radio->device << ": zqp3-cli read: " << problem << Qt::endl;
            summary << radio->device + QStringLiteral(": failed: not saved: ") + problem;
            path.clear();
            continue;
        }
        summary << radio->device + QStringLiteral(": read ") + path;
    }
    if (line.json) {
        PrintJson(CommandJson(QStringLiteral("read"), line.file, json));
    } else {
        for (const QString &text : summary)
            CliOut() << text << '\n';
        CliOut() << Qt::flush;
    }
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
        const QString problem =
            line.file + QStringLiteral(" is a folder: give the data file's name, or several --port");
        CliErr() << "zqp3-cli read: " << problem << Qt::endl;
        if (line.json)
            PrintJson(CommandErrorJson(QStringLiteral("read"), problem));
        return ExitIoError;
    }
    if (!CanCreateIn(out.absolutePath(), line.file, line.json))
        return ExitIoError;
    // The radio sends its channels and settings rows; everything else keeps
    // the values of a new document.
    ProgramState state;
    state.BuildDefaultImage();
    CloneSession session(CloneRead, state.RadioImage, nullptr);
    CloneRunResult run;
    const QString device = SerialDeviceLocation(line.devices.value(0));
    int status = ExitOk;
    QString summary;
    if (!RunCloneCommandSession(session, line, CliErr(), &run)) {
        status = ExitIoError;
        summary = QStringLiteral("failed: ") + run.message;
    } else if (const std::optional<QByteArray> file = datafile::EncodeImage(state.RadioImage); !file) {
        CliErr() << line.file << ": the image could not be encoded" << Qt::endl;
        status = ExitIoError;
        summary = QStringLiteral("failed: not saved: the image could not be encoded");
    } else {
        status = WriteOutputOrReport(line.file, *file);
        summary = status == ExitOk ? QStringLiteral("read ") + line.file
                                   : QStringLiteral("failed: not saved: ") + line.file;
    }
    if (line.json) {
        const QString path = status == ExitOk ? line.file : QString();
        PrintJson(CommandJson(QStringLiteral("read"), line.file,
                              QJsonArray{ReadRadioJson(device, session, run, path, summary)}));
    }
    return status;
}
