#pragma once

#include "imagecompare/ImageCompare.h"
#include "link/CloneSession.h"
#include "model/GridTextsCopy.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

// Several radios read at once, one cable each, all in the caller's thread,
// and each compared with what a write of one image would have put there: the
// image as the write prepares it, after the band filter of that radio's
// answer to the handshake (ImageAsWrittenTo), over what a write sends and a
// read brings back (CloneWriteCheckRanges). Nothing is ever written to a
// radio. A radio that fails neither stops nor slows the others. Every radio
// that ends appends its row to the programming log.
struct FleetCheckOptions {
    QByteArray handshake;
    int retries = 0;
    int languageIndex = 0;     // of the sessions' messages
    QString dataFileName;      // for the log and the comparison's caption
    QByteArray dataFileSha256; // for the log
    QString logPath;           // empty: no log
};

struct FleetCheckRadio {
    enum class State { Waiting, Reading, Same, Differs, Failed, Stopped };
    QString device; // as given: messages and the summary name it so
    QString byIdName;
    QString radioId; // bytes 1-14 of the handshake reply in hex, as the programming log holds it
    QString band;    // "400.0-480.0 MHz" as the log holds it, empty when no reply came
    QByteArray handshakeReply;
    RadioBand radioBand;
    State state = State::Waiting;
    int percent = 0;
    // Same or Differs: the data file as written (first) against the radio
    // (second). `differences` has the English texts the command line and the
    // log use; comparison.Differences(languageIndex) makes them in a window's
    // language.
    int differenceCount = 0; // lines of the list (ImageDifferences::count)
    ImageDifferences differences;
    Comparison comparison;
    QList<OutOfBandChannel> outOfBand; // what the band filter of a write would change
    // Failed: why, in the sessions' language, and the session's own failure.
    CloneSession::Failure failure = CloneSession::Failure::NoAnswer;
    QString message;
    int attempts = 0;
    QString resultText; // the result in the programming log's words, once it ended
    QString logError;   // why its row is not in the programming log, empty when it is
};

class FleetCheck : public QObject {
    Q_OBJECT
public:
    FleetCheck(const MemoryImage &image, const GridTexts &grid, const FleetCheckOptions &options,
               QObject *parent = nullptr);
    ~FleetCheck() override;

    // Reads every device, all at once. Ignored while a check runs.
    void start(const QStringList &devices);
    // Ends every read at its next frame, with the end frame sent.
    void stop();

    bool isRunning() const { return running_ > 0; }
    const QList<FleetCheckRadio> &radios() const { return radios_; }
    // Whether every radio holds what a write would have put there.
    bool allSame() const;
    // The read session of a radio, for the diagnosis of a failure.
    CloneSession &sessionOf(int index);
    // The last failure to append to the programming log, empty when none.
    QString logError() const { return logError_; }
    QString logPath() const { return options_.logPath; }

signals:
    void radioChanged(int index);
    void radioNotice(int index, const QString &text);
    void finished();

private:
    struct RadioCheck;
    void onRunFinished(int index);
    void compareRadio(int index);
    void appendLogRow(FleetCheckRadio &radio);

    MemoryImage image_;
    GridTextsCopy texts_; // the grid as the check was made: the band filter tests it
    FleetCheckOptions options_;
    QList<FleetCheckRadio> radios_;
    std::vector<std::unique_ptr<RadioCheck>> checks_;
    std::vector<std::unique_ptr<RadioCheck>> retired_; // the last check's, deleted from the event loop
    int running_ = 0;
    QString logError_;
};

// "DEVICE: same", "DEVICE: differs (N)", "DEVICE: failed: REASON" (REASON in
// English, as the programming log has it), and ", not logged" when its row is
// not in the log.
QString FleetCheckSummaryLine(const FleetCheckRadio &radio);

// Runs the check to its end in an event loop of its own.
void RunFleetCheck(FleetCheck &check, const QStringList &devices);
