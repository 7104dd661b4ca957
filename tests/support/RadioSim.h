#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Starts zqp3-radiosim, the simulated radio, for a test and stops it again.
// The simulator opens a pseudo-terminal and prints its device path first; a
// test opens that path with a real QSerialPort and talks to the radio.
//
//   RadioSim radio({"--band-low", "1365", "--fault", "silence@5,once"});
//   radio.setMemory(image);              // optional, before start()
//   ASSERT_TRUE(radio.start());
//   ... open radio.devicePath() at 2400 baud 8N2, run a session ...
//   ASSERT_TRUE(radio.waitForSessionsEnded(1));
//   QByteArray after = radio.memory();   // the radio's memory after the session
//
// The simulator writes its memory to dumpPath() at start and after every
// session (end frame received, or the line closed by the application).
class RadioSim {
public:
    explicit RadioSim(QStringList extraArgs = {});
    ~RadioSim();
    RadioSim(const RadioSim &) = delete;
    RadioSim &operator=(const RadioSim &) = delete;

    // Before start(): the radio's memory (4096 bytes, address 0xA000 first).
    // Without it the radio starts with every byte 0xFF.
    void setMemory(const QByteArray &image);

    // Starts the simulator and waits for its device path. False on failure;
    // log() then tells why.
    bool start(int timeoutMs = 5000);

    QString devicePath() const { return devicePath_; }
    QString dumpPath() const;

    // The radio's memory as last dumped (4096 bytes), empty if no dump exists.
    QByteArray memory() const;

    // Number of sessions the simulator has reported as ended so far.
    int sessionsEnded() const;
    // Waits until at least `count` sessions have ended (their dump is then on disk).
    bool waitForSessionsEnded(int count, int timeoutMs = 3000);

    bool isRunning() const;
    // Waits for the simulator to exit by itself (for example after a close fault).
    bool waitForExit(int timeoutMs = 3000);
    // Exit status once it has exited: 0 after a signal or a close fault.
    int exitCode() const { return process_.exitCode(); }

    // Everything the simulator wrote to its error output: one line per frame.
    QString log() const;
    // Waits until the log holds `count` occurrences of `text`.
    bool waitForLog(const QString &text, int count = 1, int timeoutMs = 3000);

    // Ends the simulator (SIGTERM, then kill if it does not go). Idempotent.
    void stop();

    // Path of the simulator program built with the tests.
    static QString programPath();

private:
    void drainLog() const;

    QStringList extraArgs_;
    QTemporaryDir dir_;
    mutable QProcess process_;
    mutable QByteArray log_;
    QString devicePath_;
    bool memoryGiven_ = false;
};
