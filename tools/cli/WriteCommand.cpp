// zqp3-cli write --port DEVICE [--retries N] [--verify] [--drop-out-of-band] IN.dat
#include "CliSupport.h"

#include "CloneCommandLine.h"
#include "link/HandshakeSetting.h"
#include "link/SerialPortNames.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"

int WriteCommand(const QStringList &args)
{
    const QString usage = CloneCommandUsage(CloneWrite);
    CloneCommandLine line;
    QString error;
    if (!ParseCloneCommandLine(CloneWrite, args, line, &error))
        return UsageError(QStringLiteral("write"), error, usage);
    if (line.help) {
        CliOut() << usage << Qt::flush;
        return ExitOk;
    }
    int exitCode = ExitOk;
    const std::optional<MemoryImage> image = ReadDataFileOrReport(line.file, &exitCode);
    if (!image)
        return exitCode;
    ProgramState state;
    state.RadioImage = *image;
    // The band filter tests the frequencies as the channel grid would show them.
    const ImageGridTexts texts(state);
    QTextStream &err = CliErr();
    const HandshakeChoice handshake = LoadHandshake();
    if (!handshake.warning.isEmpty())
        err << "zqp3-cli write: " << handshake.warning << Qt::endl;

    RadioWriteOptions options;
    // Messages name the path really opened: "ttyUSB0" is /dev/ttyUSB0.
    options.devicePath = SerialDeviceLocation(line.device);
    options.handshake = handshake.letters;
    options.retries = line.retries;
    options.verify = line.verify;
    options.outOfBandPolicy =
        line.dropOutOfBand ? CloneSession::OutOfBandPolicy::WriteRest : CloneSession::OutOfBandPolicy::Refuse;
    RadioWriteJob job(state.RadioImage, texts, options);
    QObject::connect(&job, &RadioWriteJob::progress, [&](RadioWriteJob::Phase phase, int percent) {
        err << (phase == RadioWriteJob::Phase::Write ? "write: " : "verify: ") << percent << "%" << Qt::endl;
    });
    QObject::connect(&job, &RadioWriteJob::notice,
                     [&](const QString &text) { err << "zqp3-cli write: " << text << Qt::endl; });
    const RadioWriteResult result = RunRadioWrite(job);

    for (const OutOfBandChannel &channel : result.outOfBand)
        err << OutOfBandLine(channel, result.band) << Qt::endl;
    if (!result.written) {
        ReportCloneFailure(QStringLiteral("write"), job.lastSession(), result.failure, result.message,
                           result.attempts, err);
        return ExitIoError;
    }
    if (!result.outOfBand.isEmpty())
        err << "zqp3-cli write: " << result.outOfBand.size()
            << " channels outside the radio's band were written as the lines above say" << Qt::endl;
    if (!line.verify)
        return ExitOk;
    if (!result.differences.isEmpty()) {
        for (const VerifyDifference &difference : result.differences)
            err << VerifyDifferenceText(difference, 0) << Qt::endl;
        err << "zqp3-cli write: verify failed: " << result.differences.size()
            << " bytes read back differ from what was written" << Qt::endl;
        return ExitIoError;
    }
    if (result.verifyFailed) {
        ReportCloneFailure(QStringLiteral("write"), job.lastSession(), result.failure, result.message,
                           result.attempts, err);
        return ExitIoError;
    }
    err << "zqp3-cli write: verified: every byte read back is the byte written" << Qt::endl;
    return ExitOk;
}
