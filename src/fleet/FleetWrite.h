#pragma once

#include "link/RadioWriteJob.h"
#include "model/GridTextsCopy.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

// One image written to several radios at once, one cable each: a
// RadioWriteJob per device, all in the caller's thread, each with its own band
// check, refusal of channels outside the band and verify. A radio that fails
// neither stops nor slows the others, and any radio that is not running can be
// written again alone while the others run (the next radio on its cable).
// Every radio that ends appends its row to the programming log.
struct FleetWriteOptions {
    QByteArray handshake;
    int retries = 0;
    bool verify = false;
    CloneSession::OutOfBandPolicy outOfBandPolicy = CloneSession::OutOfBandPolicy::Refuse;
    int languageIndex = 0;
    QString dataFileName;      // for the log
    QByteArray dataFileSha256; // for the log
    QString logPath;           // empty: no log
};

// What came of the writes of a fleet since it was made, as their log rows
// say: written (verified among them) or failed.
struct FleetTally {
    int written = 0;
    int verified = 0;
    int failed = 0;
};

struct FleetRadio {
    enum class State { Waiting, Writing, Verifying, Written, Failed, Stopped };
    QString device; // as given: messages and the summary name it so
    QString byIdName;
    State state = State::Waiting;
    int percent = 0;
    RadioWriteResult result;
    QString resultText; // the result in the programming log's words, once it ended
    // Bytes 1 to 14 of the handshake reply of its last write, as its log row
    // holds them: the radio last written on this cable. Empty when that
    // write got no answer.
    QByteArray radioId;
    QString logError; // why its row is not in the programming log, empty when it is
};

class FleetWrite : public QObject {
    Q_OBJECT
public:
    FleetWrite(const MemoryImage &image, const GridTexts &grid, const FleetWriteOptions &options,
               QObject *parent = nullptr);
    ~FleetWrite() override;

    // Writes every device, all at once. Ignored while a radio runs.
    void start(const QStringList &devices);
    // A radio for every device, each waiting for writeAgain(); the radios
    // before and what came of them go. Ignored while a radio runs.
    void setDevices(const QStringList &devices);
    // Writes again only the radios that failed or were stopped.
    void retryFailed();
    // Writes the radio of the index again, alone, whatever the others do; the
    // verify is as setVerify() last said. False (and nothing done) while that
    // radio runs or when there is no such radio.
    bool writeAgain(int index);
    // Ends every session at its next frame, with the end frame sent.
    void stop();
    // Whether the radios of the next start() or writeAgain() are read back
    // and compared; Retry Failed keeps what their start() was given.
    void setVerify(bool verify) { options_.verify = verify; }

    bool isRunning() const { return running_ > 0; }
    bool isRunning(int index) const;
    const QList<FleetRadio> &radios() const { return radios_; }
    bool allSucceeded() const;
    // The session that ran last for a radio, for the diagnosis of a failure.
    CloneSession &sessionOf(int index) { return jobs_[size_t(index)]->lastSession(); }
    // The last failure to append to the programming log, empty when none.
    QString logError() const { return logError_; }
    // The log file the rows go to, empty when none.
    QString logPath() const { return options_.logPath; }
    const FleetTally &tally() const { return tally_; }

signals:
    void radioChanged(int index);
    void radioNotice(int index, const QString &text);
    void finished();

private:
    void startRadio(int index);
    void onJobFinished(int index);
    void appendLogRow(FleetRadio &radio);
    void count(const RadioWriteResult &result);

    MemoryImage image_;
    GridTextsCopy texts_; // the grid as the fleet was made, shared by its jobs
    FleetWriteOptions options_;
    QList<FleetRadio> radios_;
    std::vector<std::unique_ptr<RadioWriteJob>> jobs_;
    int running_ = 0;
    QString logError_;
    FleetTally tally_;
};

// What came of a radio's write in the programming log's words: "written",
// "written, verified" or "failed: REASON", REASON in English whatever the
// language of the session (lastSession: the one that ran last).
QString RadioWriteLogResult(const RadioWriteResult &result, const CloneSession &lastSession);
QString FleetResultText(const FleetRadio &radio);
// "DEVICE: RESULT", and ", not logged" when its row is not in the log.
QString FleetSummaryLine(const FleetRadio &radio);

// The devices with each one once, however it was named (a by-id link and the
// /dev/ttyUSB0 it leads to are one device): two sessions on one line would
// garble each other. The first name given stays.
QStringList DistinctDevices(const QStringList &devices);

// Runs the fleet to its end in an event loop of its own.
void RunFleetWrite(FleetWrite &fleet, const QStringList &devices);
