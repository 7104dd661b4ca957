/*
 * Runs a write session and, when verify is set, a read session after it, led by the signals of a
 * CloneRun instead of blocking calls. start() clears the result and launches the write,
 * onWriteFinished() records its outcome and either ends the job or launches the read, and
 * onVerifyFinished() compares the two images. Both handlers end in finish() unless a further run
 * begins. run_ is the run in progress or the last one; it works on a session the job owns, so it
 * must be retired before that session is replaced.
 */
#include "link/RadioWriteJob.h"

#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QEventLoop>

// Members are initialised in declaration order, so image_ has to stay declared before
// writeSession_, which is given the job's own copy and not the caller's image.
RadioWriteJob::RadioWriteJob(const MemoryImage &image, const GridTexts &grid,
                             const RadioWriteOptions &options, QObject *parent)
    : QObject(parent), options_(options), image_(image), writeSession_(CloneWrite, image_, &grid)
{
    writeSession_.setDevicePath(options_.devicePath);
    if (!options_.handshake.isEmpty())
        writeSession_.setHandshake(options_.handshake);
    writeSession_.setLanguageIndex(options_.languageIndex);
    // Ask becomes Refuse, because the job has no way to take an answer; the other policies pass
    // unchanged.
    writeSession_.setOutOfBandPolicy(options_.outOfBandPolicy == CloneSession::OutOfBandPolicy::Ask
                                         ? CloneSession::OutOfBandPolicy::Refuse
                                         : options_.outOfBandPolicy);
}

RadioWriteJob::~RadioWriteJob() = default;

void RadioWriteJob::retireRun()
{
    if (!run_)
        return;
    // Disconnecting first keeps late signals of the old run away from the job. The deletion is
    // deferred because this can be reached from the run's own finished signal, through
    // onWriteFinished() and startRun().
    run_->disconnect(this);
    run_->deleteLater();
    run_ = nullptr;
}

void RadioWriteJob::start()
{
    result_ = {};
    running_ = true;
    retireRun(); // before the session it runs on goes
    verifySession_.reset();
    startRun(writeSession_, Phase::Write, &RadioWriteJob::onWriteFinished);
}

// Connects before starting, so that a signal sent from within start() is not lost. The phase is
// captured with the progress connection, which is how one signal serves both runs.
void RadioWriteJob::startRun(CloneSession &session, Phase phase, void (RadioWriteJob::*onFinished)())
{
    retireRun(); // the run before may still be telling that it finished
    run_ = new CloneRun(session, options_.retries, this);
    connect(run_, &CloneRun::progress, this, [this, phase](int percent) { emit progress(phase, percent); });
    connect(run_, &CloneRun::notice, this, &RadioWriteJob::notice);
    connect(run_, &CloneRun::finished, this, onFinished);
    run_->start();
}

void RadioWriteJob::stop()
{
    if (!running_)
        return;
    // Set before the run reacts, so a write that still completes counts as stopped and no verify
    // follows.
    result_.stopped = true;
    run_->stop();
}

void RadioWriteJob::onWriteFinished()
{
    const CloneRunResult &run = run_->result();
    // Counts the write's attempts only; the verify run does not add to it.
    result_.attempts = run.attempts;
    result_.band = writeSession_.radioBand();
    result_.handshakeReply = writeSession_.handshakeReply();
    // A band that holds none of the channels lists none of them: the write was refused as a whole.
    if (!result_.handshakeReply.isEmpty() && IsUsableBand(result_.band)
        && (run.completed || run.failure != CloneSession::Failure::UnusableBand))
        result_.outOfBand = writeSession_.outOfBandChannels();
    result_.sentImage = writeSession_.workImage();
    result_.written = run.completed;
    result_.stopped = result_.stopped || run.stopped;
    result_.writeFrameSent = writeSession_.writeFrameSent();
    result_.stoppedAtPercent = writeSession_.progressPercent();
    if (!run.completed) {
        result_.failure = run.failure;
        result_.message = run.message;
        finish();
        return;
    }
    // A completed write that was stopped ends here with written true, yet succeeded() is false.
    if (!options_.verify || result_.stopped) {
        finish();
        return;
    }
    // Bytes the read does not bring back keep what was written, so only the
    // bytes read can differ.
    readBack_ = writeSession_.workImage();
    verifySession_ = std::make_unique<CloneSession>(CloneRead, readBack_, nullptr);
    verifySession_->setDevicePath(options_.devicePath);
    // Taken from the write session and not from options_, where the handshake may be empty.
    verifySession_->setHandshake(writeSession_.handshake());
    verifySession_->setLanguageIndex(options_.languageIndex);
    startRun(*verifySession_, Phase::Verify, &RadioWriteJob::onVerifyFinished);
}

void RadioWriteJob::onVerifyFinished()
{
    const CloneRunResult &run = run_->result();
    result_.stopped = result_.stopped || run.stopped;
    if (!run.completed) {
        // A read that fails leaves written true and the differences empty: the data was sent but
        // is unconfirmed.
        result_.verifyFailed = true;
        result_.failure = run.failure;
        result_.message =
            LoadText(options_.languageIndex, TextId::WrittenNotVerified) + QLatin1Char(' ') + run.message;
        finish();
        return;
    }
    result_.differences = CompareReadBack(writeSession_.workImage(), readBack_);
    result_.verified = result_.differences.isEmpty();
    result_.verifyFailed = !result_.verified;
    if (result_.verifyFailed) {
        QStringList lines;
        for (const VerifyDifference &difference : result_.differences)
            lines << VerifyDifferenceText(difference, options_.languageIndex);
        // The count is filled in before the lines, so a percent sign in the lines cannot be taken
        // for a placeholder.
        result_.message = LoadText(options_.languageIndex,
                                   result_.differences.size() == 1 ? TextId::VerifyFoundOneDifference
                                                                   : TextId::VerifyFoundDifferences)
                              .arg(result_.differences.size())
                              .arg(lines.join(QLatin1Char('\n')));
    }
    finish();
}

void RadioWriteJob::finish()
{
    // Cleared before the signal, so a slot on finished() sees the job idle.
    running_ = false;
    emit finished();
}

RadioWriteResult RunRadioWrite(RadioWriteJob &job)
{
    QEventLoop loop;
    QObject::connect(&job, &RadioWriteJob::finished, &loop, &QEventLoop::quit);
    job.start();
    // quit() has no effect on a loop that is not yet running, so entering it after a job that
    // ended inside start() would wait forever.
    if (job.isRunning())
        loop.exec();
    return job.result();
}
