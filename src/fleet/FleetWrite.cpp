/*
 * Writes one image to several radios side by side, with a RadioWriteJob for each device at the
 * same index as its FleetRadio. setDevices() builds the pairs, and start(), retryFailed() and
 * writeAgain() all set radios going through startRadio(). Each job that ends comes back through
 * onJobFinished(), which sets the state, the result text, the tally and the log row before it
 * tells listeners. running_ counts the radios under way, and finished() goes out when it falls to
 * zero.
 */
#include "fleet/FleetWrite.h"

#include "fleet/ProgrammingLog.h"
#include "linkdiagnosis/SerialDeviceList.h"
#include "model/ProgramState.h"

#include <QEventLoop>

FleetWrite::FleetWrite(const MemoryImage &image, const GridTexts &grid, const FleetWriteOptions &options,
                       QObject *parent)
    : QObject(parent), image_(image), texts_(grid), options_(options)
{
}

FleetWrite::~FleetWrite() = default;

void FleetWrite::start(const QStringList &devices)
{
    if (isRunning())
        return;
    setDevices(devices);
    for (int index = 0; index < radios_.size(); ++index)
        startRadio(index);
    // No job will end when there are no devices, so a waiting caller gets its signal from here.
    if (radios_.isEmpty())
        emit finished();
}

void FleetWrite::setDevices(const QStringList &devices)
{
    if (isRunning())
        return;
    radios_.clear();
    jobs_.clear();
    for (const QString &device : devices) {
        FleetRadio radio;
        radio.device = device;
        radio.byIdName = ByIdNames(ResolvedDevicePath(device), SystemPaths::Real()).value(0);
        radios_ << radio;
        RadioWriteOptions jobOptions;
        jobOptions.devicePath = device;
        jobOptions.handshake = options_.handshake;
        jobOptions.retries = options_.retries;
        jobOptions.verify = options_.verify;
        jobOptions.outOfBandPolicy = options_.outOfBandPolicy;
        jobOptions.languageIndex = options_.languageIndex;
        jobs_.push_back(std::make_unique<RadioWriteJob>(image_, texts_, jobOptions));
        // Captured by value in the lambdas, because radios_ can move its elements as it grows.
        const int index = int(radios_.size()) - 1;
        RadioWriteJob *job = jobs_.back().get();
        connect(job, &RadioWriteJob::progress, this, [this, index](RadioWriteJob::Phase phase, int percent) {
            FleetRadio &radio = radios_[index];
            radio.state = phase == RadioWriteJob::Phase::Write ? FleetRadio::State::Writing
                                                               : FleetRadio::State::Verifying;
            radio.percent = percent;
            emit radioChanged(index);
        });
        connect(job, &RadioWriteJob::notice, this,
                [this, index](const QString &text) { emit radioNotice(index, text); });
        connect(job, &RadioWriteJob::finished, this, [this, index] { onJobFinished(index); });
    }
}

void FleetWrite::retryFailed()
{
    if (isRunning())
        return;
    bool any = false;
    for (int index = 0; index < radios_.size(); ++index) {
        const FleetRadio::State state = radios_[index].state;
        if (state == FleetRadio::State::Failed || state == FleetRadio::State::Stopped) {
            startRadio(index);
            any = true;
        }
    }
    // With nothing to retry, no job would ever emit the signal a caller may be waiting for.
    if (!any)
        emit finished();
}

bool FleetWrite::writeAgain(int index)
{
    if (index < 0 || index >= radios_.size() || isRunning(index))
        return false;
    // The job keeps the verify it was built with, so a later setVerify() reaches it only through
    // this call.
    jobs_[size_t(index)]->setVerify(options_.verify);
    startRadio(index);
    return true;
}

bool FleetWrite::isRunning(int index) const
{
    // Asks the job itself, since running_ only says how many radios run. An index outside the list
    // gives false.
    return index >= 0 && index < radios_.size() && jobs_[size_t(index)]->isRunning();
}

void FleetWrite::stop()
{
    for (const auto &job : jobs_)
        job->stop();
}

void FleetWrite::startRadio(int index)
{
    FleetRadio &radio = radios_[index];
    radio.state = FleetRadio::State::Writing;
    radio.percent = 0;
    // What the last write left must go, or a retry would show the old result and log error while
    // it runs. radioId stays until the new write ends.
    radio.result = {};
    radio.resultText.clear();
    radio.logError.clear();
    // Raised for a radio started alone too: with two others running it goes from 2 to 3, and
    // finished() waits for all three.
    ++running_;
    emit radioChanged(index);
    jobs_[size_t(index)]->start();
}

void FleetWrite::onJobFinished(int index)
{
    FleetRadio &radio = radios_[index];
    radio.result = jobs_[size_t(index)]->result();
    // Stopped is tested first, so a radio stopped during its verify shows as Stopped even though
    // the write was whole.
    radio.state = radio.result.stopped ? FleetRadio::State::Stopped
        : radio.result.succeeded()     ? FleetRadio::State::Written
                                       : FleetRadio::State::Failed;
    // Set before appendLogRow(), which puts this text in the row. The signal comes after both, so
    // listeners also see a log error.
    radio.resultText = RadioWriteLogResult(radio.result, jobs_[size_t(index)]->lastSession());
    count(radio.result);
    appendLogRow(radio);
    emit radioChanged(index);
    if (--running_ == 0)
        emit finished();
}

bool FleetWrite::allSucceeded() const
{
    // True for an empty list as well. A radio that is waiting or stopped makes it false.
    return std::all_of(radios_.begin(), radios_.end(),
                       [](const FleetRadio &radio) { return radio.state == FleetRadio::State::Written; });
}

// As RadioWriteLogResult words it: written (and verified) or failed.
void FleetWrite::count(const RadioWriteResult &result)
{
    // Counts writes, not radios: one that fails and then succeeds on a retry adds one to failed
    // and one to written. A write stopped during its verify counts as written, though its state is
    // Stopped.
    if (result.succeeded() || (result.stopped && result.written)) {
        ++tally_.written;
        tally_.verified += result.verified ? 1 : 0;
    } else {
        ++tally_.failed;
    }
}

void FleetWrite::appendLogRow(FleetRadio &radio)
{
    ProgrammingLogRow row =
        RadioLogRow(radio.device, radio.byIdName, radio.result.handshakeReply, radio.result.band);
    // Kept before the test of the log path, so the radio is known even when there is no log.
    radio.radioId = row.radioId;
    if (options_.logPath.isEmpty())
        return;
    row.dataFile = options_.dataFileName;
    row.dataFileSha256 = options_.dataFileSha256;
    row.result = FleetResultText(radio);
    row.verified = radio.result.verified;
    NoteImageSent(row, radio.result.writeFrameSent, radio.result.sentImage, radio.result.outOfBand);
    QString error;
    // A row that cannot be appended leaves the state and the tally as they are. The error is kept
    // with the radio and as the fleet's last one.
    if (!AppendProgrammingLogRow(options_.logPath, row, &error)) {
        radio.logError = error;
        logError_ = error;
    }
}

QString RadioWriteLogResult(const RadioWriteResult &result, const CloneSession &lastSession)
{
    // Stopped during the read that checks it, the radio holds the whole write.
    if (result.stopped && result.written)
        return LogResultWritten(false);
    // Only a stop before the write was whole gets here: at 40 percent the reason reads "stopped at
    // 40%".
    if (result.stopped)
        return LogResultFailed(QStringLiteral("stopped at %1%").arg(result.stoppedAtPercent));
    if (result.succeeded())
        return LogResultWritten(result.verified);
    if (result.written && !result.differences.isEmpty())
        return LogResultFailed(LogVerifyReason(int(result.differences.size())));
    // What remains is a failed session. If the write was whole, it was the read back that failed,
    // and the prefix says so.
    const QString reason = LogFailureReason(lastSession, result.failure);
    return LogResultFailed(result.written ? QStringLiteral("not verified: ") + reason : reason);
}

QString FleetResultText(const FleetRadio &radio) { return radio.resultText; }

QString FleetSummaryLine(const FleetRadio &radio)
{
    return radio.device + QStringLiteral(": ") + FleetResultText(radio)
        + (radio.logError.isEmpty() ? QString() : QStringLiteral(", not logged"));
}

QStringList DistinctDevices(const QStringList &devices)
{
    // setDevices() makes a job for every name it gets, so duplicates have to be dropped before.
    // Given a by-id link to /dev/ttyUSB0, then /dev/ttyUSB0 and /dev/ttyUSB1, the link and
    // /dev/ttyUSB1 remain.
    QStringList distinct;
    QStringList resolved;
    for (const QString &device : devices) {
        const QString target = ResolvedDevicePath(device);
        if (resolved.contains(target))
            continue;
        resolved << target;
        distinct << device;
    }
    return distinct;
}

void RunFleetWrite(FleetWrite &fleet, const QStringList &devices)
{
    QEventLoop loop;
    QObject::connect(&fleet, &FleetWrite::finished, &loop, &QEventLoop::quit);
    fleet.start(devices);
    // If everything ended within start(), quit() has already been called to no effect, and exec()
    // would not return.
    if (fleet.isRunning())
        loop.exec();
}
