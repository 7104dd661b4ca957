// The simulated radio, driven through a real QSerialPort on its pseudo-terminal.
#include "support/RadioSim.h"
#include "support/TimingPriority.h"

#include "link/Handshake.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <memory>

namespace {

// Starts the radio simulator as a program of its own, talks to it over its pseudo-terminal in
// frames built by hand, and compares the answers, the dumped memory and the log with expected
// bytes. startRadio gives a test its simulator and an open Line, and Line::exchange sends one
// frame and collects the answer. Frames count only after a handshake opens a session, so most
// tests begin with that exchange. The 4096 bytes of radio memory sit at 0xA000 to 0xAFFF, so an
// image offset is the address minus 0xA000. Memory is dumped when a session ends, so tests wait
// for that end before they compare it.
constexpr char Ack = 0x06;
// One start bit, eight data bits and two stop bits make 11 bits per byte, so a byte takes about
// 4.58 ms at 2400 baud.
constexpr double ByteMs = 11.0 * 1000.0 / 2400.0;

// Takes ints so that values above 0x7F can be listed without casts. Only the low eight bits of a
// value survive, so callers split 16-bit addresses themselves.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// The count travels in one byte and the address high byte first: 16 bytes at 0xA010 become 'R'
// 0x10 0xA0 0x10. The largest count that fits is 255.
QByteArray readRequest(int count, int address)
{
    return QByteArray("R") + bytes({count, address >> 8, address & 0xFF});
}

// The count byte comes from the data itself, so data must stay within 255 bytes or the count would
// wrap.
QByteArray writeFrame(int address, const QByteArray &data)
{
    return QByteArray("W") + bytes({static_cast<int>(data.size()), address >> 8, address & 0xFF}) + data;
}

QByteArray patternImage()
{
    QByteArray image(4096, '\0');
    // Because 7 is odd, the 256 bytes of a page are all different, and i / 256 shifts each page by
    // one more. An answer from the wrong page therefore shows: offset 0x010 holds 0x70 and offset
    // 0x110 holds 0x71.
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return image;
}

// The application's side of the line: 2400 baud 8N2, as the clone opens it.
class Line {
public:
    explicit Line(const QString &device)
    {
        port_.setPortName(device);
        port_.setBaudRate(QSerialPort::Baud2400);
        port_.setDataBits(QSerialPort::Data8);
        port_.setParity(QSerialPort::NoParity);
        port_.setStopBits(QSerialPort::TwoStop);
        // The handler captures this, so a Line has to stay at one address. Radio therefore holds
        // it through a pointer, which can be moved without moving the Line.
        QObject::connect(&port_, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError error) {
            // A wait that runs out is reported through this signal too, as a timeout error. It
            // must not close the port, since many tests wait for an answer that is meant not to
            // come.
            if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError) {
                lineLost_ = true;
                port_.close();
            }
        });
    }

    bool open() { return port_.open(QIODevice::ReadWrite); }
    void close() { port_.close(); }
    bool lineLost() const { return lineLost_; }
    QSerialPort &port() { return port_; }

    void send(const QByteArray &frame)
    {
        port_.write(frame);
        // These tests run no event loop that would empty the write buffer later. Without the
        // flush, a frame sent with no receive after it, such as DONE, could stay in the buffer.
        port_.flush();
    }

    // Everything that arrives until `count` bytes are there or the time is up.
    QByteArray receive(int count, int timeoutMs = 1000)
    {
        // One deadline covers the whole call, so an answer that trickles in does not restart the
        // time.
        QDeadlineTimer deadline(timeoutMs);
        // Bytes kept from an earlier call count first, so the loop may end without touching the
        // port. A port closed by the error handler ends it before the deadline.
        while (received_.size() < count && !deadline.hasExpired() && port_.isOpen()) {
            port_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
            // The error handler may have closed the port during the wait above, and a closed port
            // must not be read.
            if (port_.isOpen())
                received_ += port_.readAll();
        }
        // Bytes beyond count stay in received_ for the next call. An answer that is too long
        // therefore spoils the next comparison instead of vanishing.
        QByteArray out = received_.left(count);
        received_.remove(0, out.size());
        return out;
    }

    // Everything that arrives within `ms`.
    QByteArray receiveFor(int ms) { return receive(1 << 20, ms); }

    // Nothing received earlier is thrown away before sending. When no answer is expected the whole
    // timeout passes, which is why such calls use 300 ms instead of the default.
    QByteArray exchange(const QByteArray &frame, int count, int timeoutMs = 1000)
    {
        send(frame);
        return receive(count, timeoutMs);
    }

private:
    QSerialPort port_;
    QByteArray received_;
    bool lineLost_ = false;
};

// Fourteen identity characters and two 16-bit limits make the 18 bytes that the tests ask for. The
// default limits 1360 and 1740 become 0x05 0x50 0x06 0xCC.
QByteArray handshakeReply(int low, int high)
{
    return QByteArray("ZQP3-SIMULATED") + bytes({low >> 8, low & 0xFF, high >> 8, high & 0xFF});
}

// Members are destroyed in reverse order, so the line closes before the simulator goes away.
struct Radio {
    std::unique_ptr<RadioSim> sim;
    std::unique_ptr<Line> line;
};

// The order matters: memory has to be set before the start, and the device path is asked for only
// once the simulator runs. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value.
Radio startRadio(const QStringList &args = {}, const QByteArray &memory = {})
{
    Radio radio{std::make_unique<RadioSim>(args), nullptr};
    if (!memory.isEmpty())
        radio.sim->setMemory(memory);
    EXPECT_TRUE(radio.sim->start()) << radio.sim->log().toStdString();
    radio.line = std::make_unique<Line>(radio.sim->devicePath());
    EXPECT_TRUE(radio.line->open()) << radio.line->port().errorString().toStdString();
    return radio;
}

} // namespace

TEST(RadioSim, HandshakeReplyCarriesTheBandLimitsHighByteFirst)
{
    struct Case {
        QStringList args;
        int low, high;
    };
    // The cases cover the defaults, both ends of the 16-bit range, values with the top bit set,
    // and decimal as well as 0x notation.
    const Case cases[] = {
        {{}, 1360, 1740},
        {{"--band-low", "4000", "--band-high", "4800"}, 4000, 4800},
        {{"--band-low", "0", "--band-high", "65535"}, 0, 65535},
        {{"--band-low", "0x8000", "--band-high", "40000"}, 0x8000, 40000},
    };
    for (const Case &c : cases) {
        Radio radio = startRadio(c.args);
        EXPECT_EQ(radio.line->exchange(DefaultHandshake, 18), handshakeReply(c.low, c.high))
            << c.args.join(' ').toStdString();
    }
}

TEST(RadioSim, ReplyIdGivesTheFirstFourteenBytesOfTheHandshakeReply)
{
    struct Case {
        const char *replyId;
        QByteArray first14;
    };
    // Text shorter than 14 characters is filled up with spaces. An id that starts with 0x is read
    // as hex digits, here 28 of them for 14 raw bytes, which allows bytes that cannot be typed,
    // such as 0x00.
    const Case cases[] = {
        {"ZQPGMX-V1.0", "ZQPGMX-V1.0   "},
        {"", QByteArray(14, ' ')},
        {"0x065A51FF00803132333435363738", bytes({0x06, 0x5A, 0x51, 0xFF, 0x00, 0x80}) + "12345678"},
    };
    for (const Case &c : cases) {
        Radio radio = startRadio({"--reply-id", c.replyId});
        // The last four bytes are the default limits 1360 and 1740, so a different id must leave
        // the band untouched.
        EXPECT_EQ(radio.line->exchange(DefaultHandshake, 18), c.first14 + bytes({0x05, 0x50, 0x06, 0xCC}))
            << c.replyId;
    }
}

TEST(RadioSim, AnswersOnlyItsOwnHandshakeLetters)
{
    Radio radio = startRadio({"--handshake", "ABCDEF"});
    EXPECT_EQ(radio.line->exchange(DefaultHandshake, 18, 300), QByteArray());
    // The same simulator answers its own letters right after the foreign ones, so the silence
    // before was a refusal and not a dead line.
    EXPECT_EQ(radio.line->exchange("ABCDEF", 18), handshakeReply(1360, 1740));
}

TEST(RadioSim, ReadRequestsAnswerAckThenMemoryBytes)
{
    const QByteArray image = patternImage();
    Radio radio = startRadio({}, image);
    ASSERT_EQ(radio.line->exchange(DefaultHandshake, 18).size(), 18);
    // The counts go up to 255, the most a count byte can hold. Two requests end exactly on the
    // last byte of memory: 0xAFF0 plus 16 and 0xAF01 plus 255 both reach 0xB000, one past the end.
    const struct {
        int count, address;
    } requests[] = {{14, 0xA000}, {14, 0xA0EE}, {14, 0xA200}, {16, 0xAE90},
                    {32, 0xAEB0}, {16, 0xAFF0}, {255, 0xAF01}};
    for (const auto &r : requests) {
        const QByteArray expected = Ack + image.mid(r.address - 0xA000, r.count);
        EXPECT_EQ(radio.line->exchange(readRequest(r.count, r.address), r.count + 1), expected)
            << std::hex << r.address;
    }
}

TEST(RadioSim, WriteFramesAreStoredAndDumpedWhenTheSessionEnds)
{
    Radio radio = startRadio();
    // With no memory given the simulator starts with 0xFF everywhere, and a dump exists before any
    // session has ended.
    EXPECT_EQ(radio.sim->memory(), QByteArray(4096, '\xFF')) << "dumped at start";
    ASSERT_EQ(radio.line->exchange(DefaultHandshake, 18).size(), 18);
    const QByteArray row = patternImage().left(16);
    EXPECT_EQ(radio.line->exchange(writeFrame(0xA010, row), 1), QByteArray(1, Ack));
    EXPECT_EQ(radio.line->exchange(writeFrame(0xAED3, bytes({0x09, 0x0A, 0x1B})), 1), QByteArray(1, Ack));
    // Reads the row back within the same session, so a write must take effect at once and not only
    // in the dump.
    EXPECT_EQ(radio.line->exchange(readRequest(16, 0xA010), 17), Ack + row);
    radio.line->send("DONE");
    // The dump is compared only after the session has ended. Reading it earlier could still show
    // the one from the start.
    ASSERT_TRUE(radio.sim->waitForSessionsEnded(1)) << radio.sim->log().toStdString();

    QByteArray expected(4096, '\xFF');
    expected.replace(0x10, 16, row);
    expected.replace(0xED3, 3, bytes({0x09, 0x0A, 0x1B}));
    EXPECT_EQ(radio.sim->memory(), expected);
    EXPECT_EQ(radio.line->receiveFor(100), QByteArray()) << "no answer to DONE";

    // After DONE the radio waits for a new handshake: frames are ignored.
    EXPECT_EQ(radio.line->exchange(readRequest(16, 0xA010), 17, 300), QByteArray());
}

TEST(RadioSim, ClosingThePortEndsTheSessionAndDumpsTheMemory)
{
    Radio radio = startRadio();
    ASSERT_EQ(radio.line->exchange(DefaultHandshake, 18).size(), 18);
    ASSERT_EQ(radio.line->exchange(writeFrame(0xA000, "0123456789abcdef"), 1), QByteArray(1, Ack));
    // No DONE is sent here: the closed line alone has to end the session.
    radio.line->close();
    ASSERT_TRUE(radio.sim->waitForSessionsEnded(1)) << radio.sim->log().toStdString();
    EXPECT_EQ(radio.sim->memory().left(16), QByteArray("0123456789abcdef"));

    // The device can be opened again for a new session.
    ASSERT_TRUE(radio.line->open());
    EXPECT_EQ(radio.line->exchange(DefaultHandshake, 18).size(), 18);
    // Nothing is written in this second session, so the bytes can only come from memory kept since
    // the first.
    EXPECT_EQ(radio.line->exchange(readRequest(4, 0xA000), 5), QByteArray(1, Ack) + "0123");
}

TEST(RadioSim, UnrecognisedBytesAreSkippedUntilAFrameStarts)
{
    const QByteArray image = patternImage();
    Radio radio = startRadio({}, image);
    // Before the handshake a read request gets no answer.
    EXPECT_EQ(radio.line->exchange(readRequest(14, 0xA000), 15, 300), QByteArray());
    // Noise, a partial handshake and an out-of-range request, then a real handshake.
    radio.line->send(bytes({0x00, 0x13, 0xFF}) + "ZQP" + readRequest(16, 0x9000) + "DONX");
    // Any answer to the noise would still lie in front of this reply in the receive buffer, so the
    // exact comparison also proves that the noise stayed unanswered.
    EXPECT_EQ(radio.line->exchange(DefaultHandshake, 18), handshakeReply(1360, 1740));
    // A request that would run past 0xAFFF is ignored as well.
    EXPECT_EQ(radio.line->exchange(readRequest(32, 0xAFF0), 33, 300), QByteArray());
    // A frame cut off and left alone is dropped; the next one is served.
    radio.line->send(QByteArray("W") + bytes({16, 0xA0, 0x00, 1, 2, 3}));
    // The cut-off frame promises 16 data bytes and brings 3. The pause gives the simulator time to
    // drop it; sent at once, the four bytes of the next request would be taken as more of its
    // data.
    EXPECT_EQ(radio.line->receiveFor(400), QByteArray());
    EXPECT_EQ(radio.line->exchange(readRequest(4, 0xA000), 5), Ack + image.left(4));
}

TEST(RadioSim, AnswerFaultsHitTheirFrameInEverySession)
{
    const QByteArray image = patternImage();
    const QByteArray request = readRequest(16, 0xA000);
    const QByteArray good = Ack + image.left(16);
    struct Case {
        const char *fault;
        std::function<void(const QByteArray &)> check;
    };
    // The number after @ counts frames from the handshake, which is frame 0, so @2 means the
    // second request. The checks tell the faults apart: nothing at all, a wrong first byte before
    // correct data, full length without an Ack in front, or a correct answer that stops early.
    const Case cases[] = {
        {"silence@2", [](const QByteArray &a) { EXPECT_EQ(a, QByteArray()); }},
        {"wrong-ack@2", [&](const QByteArray &a) { EXPECT_EQ(a, '\x15' + good.mid(1)); }},
        {"garbage@2",
         [&](const QByteArray &a) {
             EXPECT_EQ(a.size(), 17);
             EXPECT_NE(a.at(0), Ack);
         }},
        {"short@2",
         [&](const QByteArray &a) {
             EXPECT_FALSE(a.isEmpty());
             EXPECT_LT(a.size(), 17);
             EXPECT_EQ(a, good.left(a.size()));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        Radio radio = startRadio({"--fault", c.fault}, image);
        // The second round sends a new handshake without DONE or a closed port. That alone must
        // restart the frame count, and a fault without "once" must strike again.
        for (int session = 1; session <= 2; ++session) {
            SCOPED_TRACE(session);
            ASSERT_EQ(radio.line->exchange(DefaultHandshake, 18).size(), 18);
            EXPECT_EQ(radio.line->exchange(request, 17), good) << "frame 1 is answered normally";
            // Silence and a short answer both use up the whole timeout, so it is kept at 300 ms.
            c.check(radio.line->exchange(request, 17, 300));
            EXPECT_EQ(radio.line->exchange(request, 17), good) << "frame 3 is answered normally";
        }
    }
}

TEST(RadioSim, OnceFaultsHitOnlyTheFirstSessionThatReachesTheirFrame)
{
    // Frame 0 is the handshake itself, so the first session begins without an answer. It never
    // gets as far as frame 1, and the second fault stays unused for the next session.
    Radio radio = startRadio({"--fault", "silence@0,once", "--fault", "wrong-ack@1,once"});
    EXPECT_EQ(radio.line->exchange(DefaultHandshake, 18, 300), QByteArray()) << "handshake unanswered";
    // The retry: a new handshake is session 2, whose frame 1 is the first to reach the wrong-ack.
    ASSERT_EQ(radio.line->exchange(DefaultHandshake, 18), handshakeReply(1360, 1740));
    EXPECT_EQ(radio.line->exchange(writeFrame(0xA000, "x"), 1), QByteArray(1, '\x15'));
    radio.line->send("DONE");
    ASSERT_EQ(radio.line->exchange(DefaultHandshake, 18), handshakeReply(1360, 1740));
    // This is the third session, and both faults are spent. The same write that got 0x15 before
    // now gets its Ack.
    EXPECT_EQ(radio.line->exchange(writeFrame(0xA000, "x"), 1), QByteArray(1, Ack));
}

TEST(RadioSim, EchoSendsEveryFrameBackBeforeItsAnswerForTheRestOfTheSession)
{
    const QByteArray image = patternImage();
    Radio radio = startRadio({"--fault", "echo@1,once"}, image);
    const QByteArray request = readRequest(4, 0xA004);
    ASSERT_EQ(radio.line->exchange(DefaultHandshake, 18), handshakeReply(1360, 1740))
        << "no echo before frame 1";
    // The 9 bytes are the 4 of the request coming back, the Ack and the 4 bytes read.
    EXPECT_EQ(radio.line->exchange(request, 9), request + Ack + image.mid(4, 4));
    const QByteArray write = writeFrame(0xA000, "ab");
    EXPECT_EQ(radio.line->exchange(write, write.size() + 1), write + Ack);
    // DONE has no answer of its own, so only its echo comes back.
    EXPECT_EQ(radio.line->exchange("DONE", 4), QByteArray("DONE"));
    EXPECT_EQ(radio.line->exchange(DefaultHandshake, 18), handshakeReply(1360, 1740))
        << "once: next session clean";
    // The "ab" written during the echoing session was stored like any other write, and the two
    // bytes after it still hold the pattern.
    EXPECT_EQ(radio.line->exchange(readRequest(4, 0xA000), 5), Ack + QByteArray("ab") + image.mid(2, 2));
}

TEST(RadioSim, CloseFaultTakesTheDeviceAway)
{
    // The handshake is frame 0 and the two writes are frames 1 and 2, so the device disappears at
    // the read request.
    Radio radio = startRadio({"--fault", "close@3"});
    ASSERT_EQ(radio.line->exchange(DefaultHandshake, 18).size(), 18);
    ASSERT_EQ(radio.line->exchange(writeFrame(0xA000, "ab"), 1), QByteArray(1, Ack));
    ASSERT_EQ(radio.line->exchange(writeFrame(0xA002, "cd"), 1), QByteArray(1, Ack));
    QElapsedTimer clock;
    clock.start();
    radio.line->send(readRequest(4, 0xA000));
    EXPECT_EQ(radio.line->receive(5, 2000), QByteArray());
    EXPECT_TRUE(radio.line->lineLost()) << "the port reports the device gone";
    // An elapsed time below the 2000 ms timeout shows that receive ended because the port closed
    // and not because it waited in vain.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(radio.sim->waitForExit());
    EXPECT_EQ(radio.sim->memory().left(4), QByteArray("abcd")) << "the session's writes are dumped";
}

TEST(RadioSim, PacingTakesTheLineTimeOfEveryByte)
{
    struct Case {
        QStringList args;
        double baud;
    };
    // Both speeds go through the same formula, so 9600 baud must take a quarter of the time of the
    // default pace.
    for (const Case &c : {Case{{"--pace"}, 2400}, Case{{"--pace-baud", "9600"}, 9600}}) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        Radio radio = startRadio(c.args);
        ASSERT_EQ(radio.line->exchange(DefaultHandshake, 18).size(), 18);
        // Lives until the end of the loop body, so it covers the whole timed exchange.
        const TimingPriority priority;
        QElapsedTimer clock;
        clock.start();
        const QByteArray answer = radio.line->exchange(readRequest(99, 0xA000), 100, 2000);
        const double elapsedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        ASSERT_EQ(answer.size(), 100);
        // 4 request bytes in, 100 answer bytes out: 104 byte times.
        const double lineMs = 104 * ByteMs * 2400 / c.baud;
        RecordProperty("paced_ms", QString::number(elapsedMs, 'f', 1).toStdString());
        // At 2400 baud the 104 bytes take about 477 ms, which allows 462 to 578 ms. At 9600 baud
        // they take about 119 ms, which allows 116 to 167 ms; there the fixed 30 ms gives more
        // room than the 15 percent.
        EXPECT_GT(elapsedMs, 0.97 * lineMs);
        EXPECT_LT(elapsedMs, 1.15 * lineMs + 30);
    }
}

TEST(RadioSim, CommandLineErrorsAndHelp)
{
    QTemporaryDir dir;
    const QString shortFile = dir.filePath("short.bin");
    {
        QFile file(shortFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte less than the 4096 a memory file needs. The enclosing block closes the file, so
        // the data is on disk before the simulator opens it.
        file.write(QByteArray(4095, '\0'));
    }
    struct Case {
        QStringList args;
        int exitCode;
        const char *stdoutHas;
    };
    // Status 1 stands for a bad option and 2 for a memory file that is missing or has the wrong
    // size. Several values lie just past a limit: the text id has 15 characters where 14 fit, and
    // the hex id has the right length but ends in G.
    const Case cases[] = {
        {{"--help"}, 0, "--fault KIND@FRAME"},
        {{"--memory", shortFile}, 2, ""},
        {{"--memory", dir.filePath("missing.bin")}, 2, ""},
        {{"--band-low", "70000"}, 1, ""},
        {{"--pace-baud", "12"}, 1, ""},
        {{"--handshake", "abc"}, 1, ""},
        {{"--reply-id", "FIFTEEN-LETTERS"}, 1, ""},
        {{"--reply-id", "0x065A51FF0080313233343536373G"}, 1, ""},
        {{"--fault", "fizzle@3"}, 1, ""},
        {{"--fault", "silence"}, 1, ""},
        {{"--bogus"}, 1, ""},
    };
    for (const Case &c : cases) {
        QProcess process;
        // Runs the program directly, because startRadio expects a simulator that comes up and
        // offers a device.
        process.start(RadioSim::programPath(), c.args);
        ASSERT_TRUE(process.waitForFinished(3000)) << c.args.join(' ').toStdString();
        EXPECT_EQ(process.exitCode(), c.exitCode) << c.args.join(' ').toStdString();
        const QByteArray out = process.readAllStandardOutput();
        EXPECT_TRUE(out.contains(c.stdoutHas)) << c.args.join(' ').toStdString();
        if (c.exitCode != 0) {
            EXPECT_TRUE(out.isEmpty()) << "no device path on failure";
            EXPECT_FALSE(process.readAllStandardError().isEmpty());
        }
    }
}

TEST(RadioSim, TerminateEndsTheSimulatorCleanlyAndKeepsAnOpenSessionsWrites)
{
    Radio radio = startRadio();
    ASSERT_TRUE(radio.sim->devicePath().startsWith("/dev/"));
    ASSERT_EQ(radio.line->exchange(DefaultHandshake, 18).size(), 18);
    // 0xAFFE and 0xAFFF are the last two bytes of memory, which is why right(2) finds them below.
    ASSERT_EQ(radio.line->exchange(writeFrame(0xAFFE, "yz"), 1), QByteArray(1, Ack));
    radio.sim->stop();
    EXPECT_FALSE(radio.sim->isRunning());
    EXPECT_EQ(radio.sim->exitCode(), 0);
    // No DONE was sent and the port is still open, so the one session counted here was ended by
    // the stop itself.
    EXPECT_EQ(radio.sim->sessionsEnded(), 1);
    EXPECT_EQ(radio.sim->memory().right(2), QByteArray("yz"));
}

TEST(RadioSim, TuningReadsStoredValuesAdjustsLiveAndSavesOnlyTheBytesSent)
{
    QByteArray image = patternImage();
    image[0xEE6] = 0x01; // Max Deviation, Low, 25K: 500
    // The pair holds x as x / 8 in the first byte and x % 8 in the top three bits of the second,
    // and the value is 511 - x. Here x is 1 * 8 + 3 = 11, which gives 500.
    image[0xEE7] = 0x60;
    image[0xEF1] = 0x2A; // QT Deviation, High, 12.5K: 42
    Radio radio = startRadio({}, image);
    ASSERT_EQ(radio.line->exchange(DefaultHandshake, 18).size(), 18);
    EXPECT_EQ(radio.line->exchange(bytes({'A', 3, 0x00, 0x00}), 1, 300), QByteArray())
        << "no adjust before a read";
    EXPECT_EQ(radio.line->exchange(bytes({'T', 3, 0x02, 0x00}), 3), bytes({Ack, 0x01, 0x60}));
    // Code 10 has one stored byte, so the second answer byte is 0x00 and not the neighbour in
    // memory, where the pattern holds 0xAC.
    EXPECT_EQ(radio.line->exchange(bytes({'T', 10, 0x02, 0x00}), 3), bytes({Ack, 0x2A, 0x00}));

    // The port closes between exchanges; the radio stays in its test state.
    radio.line->close();
    ASSERT_TRUE(radio.line->open());
    EXPECT_EQ(radio.line->exchange(bytes({'A', 10, 0x63, 0x00}), 1), QByteArray(1, Ack));
    // The pair 0x00 0x40 is x = 2, hence the live value 511 - 2 = 509 in the log.
    EXPECT_EQ(radio.line->exchange(bytes({'A', 3, 0x00, 0x40}), 1), QByteArray(1, Ack));
    EXPECT_TRUE(radio.sim->waitForLog("A code 10 -> live value 99 (not stored)"))
        << radio.sim->log().toStdString();
    EXPECT_TRUE(radio.sim->waitForLog("A code 3 -> live value 509")) << radio.sim->log().toStdString();
    // Closing the port does not end a session in the test state, unlike a clone session.
    EXPECT_EQ(radio.sim->sessionsEnded(), 0);
    radio.line->close();
    ASSERT_TRUE(radio.line->open());

    EXPECT_EQ(radio.line->exchange("done", 1), QByteArray(1, Ack));
    // Saves only inside 0xAEE2-0xAEF5; the sixth byte of a 1-byte save is not stored.
    EXPECT_EQ(radio.line->exchange(bytes({'W', 1, 0xAE, 0xE0, 0x11, 0x00}), 1, 300), QByteArray());
    // Two bytes from 0xAEF5 would reach 0xAEF6, one past the range, so the whole save is refused.
    EXPECT_EQ(radio.line->exchange(bytes({'W', 2, 0xAE, 0xF5, 0x11, 0x00}), 1, 300), QByteArray());
    EXPECT_EQ(radio.line->exchange(bytes({'W', 1, 0xAE, 0xF1, 0x63, 0x00}), 1), QByteArray(1, Ack));
    EXPECT_EQ(radio.line->exchange(bytes({'W', 2, 0xAE, 0xE6, 0x00, 0x40}), 1), QByteArray(1, Ack));
    radio.line->send("DONE");
    ASSERT_TRUE(radio.sim->waitForSessionsEnded(1)) << radio.sim->log().toStdString();
    // Starts from the original image, so just the three saved bytes may differ. A stored filler
    // byte at 0xEF2 or a write outside the saves would show.
    QByteArray expected = image;
    expected[0xEF1] = 0x63;
    expected[0xEE6] = 0x00;
    expected[0xEE7] = 0x40;
    EXPECT_EQ(radio.sim->memory().toHex(), expected.toHex());

    // A new session starts outside the test state: "W" is a clone write again.
    ASSERT_EQ(radio.line->exchange(DefaultHandshake, 18).size(), 18);
    // This clone write has five bytes, one fewer than a save in the test state. The Ack shows that
    // the simulator did not wait for a sixth.
    EXPECT_EQ(radio.line->exchange(writeFrame(0xAEF2, "x"), 1), QByteArray(1, Ack));
    radio.line->close();
    ASSERT_TRUE(radio.sim->waitForSessionsEnded(2)) << "closing the line ends a clone session";
}

TEST(RadioSim, TuningFramesMeetTheFaultsOfTheirSession)
{
    // Frames are counted from the handshake across the port's reopenings.
    Radio radio = startRadio({"--fault", "silence@2", "--fault", "echo@3"}, patternImage());
    ASSERT_EQ(radio.line->exchange(DefaultHandshake, 18).size(), 18);
    // The read is frame 1 and puts the radio in its test state, so the session survives the closed
    // port and the next frame is number 2.
    ASSERT_EQ(radio.line->exchange(bytes({'T', 0, 0x02, 0x00}), 3).size(), 3);
    radio.line->close();
    ASSERT_TRUE(radio.line->open());
    EXPECT_EQ(radio.line->exchange(bytes({'A', 0, 0x10, 0x00}), 1, 300), QByteArray()) << "frame 2 silenced";
    EXPECT_EQ(radio.line->exchange("done", 5), QByteArray("done") + Ack) << "frame 3 echoed";
}
