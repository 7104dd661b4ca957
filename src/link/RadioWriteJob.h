#pragma once

#include "link/CloneRunner.h"
#include "link/CloneSession.h"
#include "link/WriteVerify.h"

#include <QObject>

#include <memory>

// One radio written from start to end without windows: the write session with
// its band check and its policy for channels outside the band, then, when
// asked, a read that checks every byte written. Nothing blocks, so a fleet of
// jobs, one per cable, runs side by side in one thread; the command line runs
// one in an event loop of its own.
struct RadioWriteOptions {
    QString devicePath;
    QByteArray handshake;
    int retries = 0; // for the write and for the verify read, each
    bool verify = false;
    CloneSession::OutOfBandPolicy outOfBandPolicy = CloneSession::OutOfBandPolicy::Refuse;
    int languageIndex = 0;
};

struct RadioWriteResult {
    bool written = false;        // the write session completed
    bool verified = false;       // the read-back matched every byte written
    bool verifyFailed = false;   // the read-back found differences, or could not be done
    bool stopped = false;        // stop() ended it
    bool writeFrameSent = false; // a write frame went out: the radio may hold part of the data
    int stoppedAtPercent = 0;    // how far the write had come when stop() ended it
    CloneSession::Failure failure = CloneSession::Failure::NoAnswer;
    QString message; // what failed, when something did
    QList<VerifyDifference> differences;
    QList<OutOfBandChannel> outOfBand; // the channels the band filter changed
    MemoryImage sentImage;             // the image the write sends, after the band filter
    RadioBand band;
    QByteArray handshakeReply;
    int attempts = 0;
    bool succeeded() const { return written && !verifyFailed && !stopped; }
};

class RadioWriteJob : public QObject {
    Q_OBJECT
public:
    enum class Phase { Write, Verify };
    Q_ENUM(Phase)

    // image: what to write; grid: the texts the band filter tests (copied now).
    RadioWriteJob(const MemoryImage &image, const GridTexts &grid, const RadioWriteOptions &options,
                  QObject *parent = nullptr);
    ~RadioWriteJob() override;

    void start();
    void stop();
    bool isRunning() const { return running_; }
    const RadioWriteResult &result() const { return result_; }
    const RadioWriteOptions &options() const { return options_; }
    // Whether the next start() reads the radio back and compares.
    void setVerify(bool verify) { options_.verify = verify; }
    // The session that ran last (the verify read once it has started).
    CloneSession &lastSession() { return verifySession_ ? *verifySession_ : writeSession_; }

signals:
    void progress(RadioWriteJob::Phase phase, int percent);
    void notice(const QString &text);
    void finished();

private:
    void onWriteFinished();
    void onVerifyFinished();
    void finish();
    void retireRun();
    void startRun(CloneSession &session, Phase phase, void (RadioWriteJob::*onFinished)());

    RadioWriteOptions options_;
    MemoryImage image_;
    MemoryImage readBack_;
    CloneSession writeSession_;
    std::unique_ptr<CloneSession> verifySession_;
    CloneRun *run_ = nullptr; // a child: deleted with the job at the latest
    RadioWriteResult result_;
    bool running_ = false;
};

// The job to its end in an event loop of its own.
RadioWriteResult RunRadioWrite(RadioWriteJob &job);
