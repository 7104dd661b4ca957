/*
 * Checks how the stored model and language are read and written, the model bytes in the radio
 * image, the serial port names and the port probe. The settings tests create a TestSettings before
 * they open the store, then read back what was stored or written by hand. The probe tests run the
 * event loop themselves, because PortProbe gives its result through a signal after start() has
 * returned.
 */
#include "ShellTestSupport.h"

#include "link/PortProbe.h"
#include "link/SerialPortNames.h"
#include "model/ProgramState.h"
#include "model/ModelCodes.h"
#include "settings/PersistedSettings.h"
#include "settings/SettingsStore.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// One row of the two text tables: the name to store under, the text, and the number the reader
// must return. With a null name nothing is stored.
struct StoredCase {
    const char *name; // nullptr: value missing
    const char *text;
    int expected;
};

TEST(PersistedSettings, ModelCodeFromStoredText)
{
    // The rows agree with rounding to a whole number, halves to even, limiting it to 0..255 and
    // keeping the low four bits: 247 is 0xF7 and gives 7, 12.5 gives 12 but 13.5 gives 14, and
    // 15.7 becomes 16, whose low bits are 0. -3 gives 0 and not 13, so the limit comes before the
    // mask. A missing or empty value gives 4, unreadable text 0.
    const StoredCase cases[] = {
        {nullptr, "", 4},
        {"Model", "", 4},
        {"Model", "255", 15},
        {"Model", "247", 7},
        {"Model", "242", 2},
        {"Model", "abc", 0},
        {"Model", "  3", 3},
        {"Model", "3xyz", 3},
        {"model", "5", 5},
        {"MODEL", "9", 9},
        {"Model", "7.6", 8},
        {"Model", "12.5", 12},
        {"Model", "13.5", 14},
        {"Model", "13.51", 14},
        {"Model", "15.7", 0},
        {"Model", "-3", 0},
        {"Model", "99999999999999999999999", 15},
    };
    for (const StoredCase &c : cases) {
        TestSettings isolated;
        auto settings = OpenSettings();
        if (c.name)
            settings->setValue(QString::fromLatin1(c.name), QString::fromLatin1(c.text));
        EXPECT_EQ(ReadModelCode(*settings), c.expected)
            << (c.name ? c.name : "(missing)") << " = \"" << c.text << "\"";
    }
}

TEST(PersistedSettings, LanguageFromStoredText)
{
    // The language is rounded like the model code but not masked: 1.5 becomes 2, which is out of
    // range and gives 0, and 17 gives 0 where its low four bits would give 1.
    const StoredCase cases[] = {
        {nullptr, "", 0},     {"Language", "", 0},   {"Language", "0", 0},   {"Language", "1", 1},
        {"language", "1", 1}, {"LANGUAGE", " 1", 1}, {"Language", "1.2", 1}, {"Language", "abc", 0},
        {"Language", "2", 0}, {"Language", "17", 0}, {"Language", "0.5", 0}, {"Language", "1.5", 0},
    };
    for (const StoredCase &c : cases) {
        TestSettings isolated;
        auto settings = OpenSettings();
        if (c.name)
            settings->setValue(QString::fromLatin1(c.name), QString::fromLatin1(c.text));
        EXPECT_EQ(ReadLanguageIndex(*settings), c.expected)
            << (c.name ? c.name : "(missing)") << " = \"" << c.text << "\"";
    }
}

// Values typed into the settings file by hand: the store hands a text with
// a comma back as a list, which is still the text the user wrote.
TEST(PersistedSettings, HandWrittenValuesAreReadAsTheirText)
{
    TestSettings isolated;
    const QString file = OpenSettings()->fileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile conf(file);
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Text));
    conf.write("[General]\nmodel=7, UHF\nLANGUAGE=1,Chinese\n");
    conf.close();
    auto settings = OpenSettings();
    EXPECT_EQ(ReadModelCode(*settings), 7);
    EXPECT_EQ(ReadLanguageIndex(*settings), 1);
}

TEST(PersistedSettings, ExitStoresModelByteAndLanguageUnderOneNameEach)
{
    TestSettings isolated;
    {
        // Seeds both values under spellings that the program does not store itself. The block lets
        // go of the settings object before the file is opened again.
        auto settings = OpenSettings();
        settings->setValue(QStringLiteral("Language"), QStringLiteral("1"));
        settings->setValue(QStringLiteral("MODEL"), QStringLiteral("3"));
    }
    ProgramState state;
    state.LanguageIndex = 0;
    WriteModelBytes(state.RadioImage, 7);
    {
        auto settings = OpenSettings();
        StorePersistedSettings(state, *settings);
    }
    auto settings = OpenSettings();
    QStringList keys = settings->childKeys();
    keys.sort();
    // The seeded Language and MODEL must be replaced, not kept beside the new names. The sort is
    // case-sensitive, so the capital M comes before the small l.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Model"), QStringLiteral("language")}));
    // 247 is 0xF7: code 7 in the low four bits with the upper four set.
    EXPECT_EQ(settings->value(QStringLiteral("Model")).toString(), QStringLiteral("247"));
    EXPECT_EQ(settings->value(QStringLiteral("language")).toString(), QStringLiteral("0"));
    EXPECT_EQ(ReadModelCode(*settings), 7);
    EXPECT_EQ(ReadLanguageIndex(*settings), 0);
}

// Closing with the values already stored leaves the file as it was, however
// it was written; a value that changed rewrites it.
TEST(PersistedSettings, ExitLeavesAFileThatHoldsTheValuesAlready)
{
    TestSettings isolated;
    const QString file = OpenSettings()->fileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    // Writing the settings anew would lose the comment line and the spaces around the equals
    // signs, so comparing bytes shows whether a rewrite took place.
    const QByteArray byHand("; kept as written\n[General]\nModel = 247\nlanguage = 1\n");
    // ASSERT_TRUE leaves the lambda, not the test, and needs a void function; contents() returns a
    // value and so uses EXPECT_TRUE.
    const auto writeByHand = [&] {
        QFile conf(file);
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(byHand);
    };
    const auto contents = [&] {
        QFile conf(file);
        EXPECT_TRUE(conf.open(QIODevice::ReadOnly));
        return conf.readAll();
    };
    ProgramState state;
    WriteModelBytes(state.RadioImage, 7);
    state.LanguageIndex = 1;
    writeByHand();
    StorePersistedSettings(state, *OpenSettings());
    EXPECT_EQ(contents(), byHand);

    // The first pass stores language 0 over 1. The second keeps language 1 and adds a LANGUAGE
    // line, so the values match and the extra name alone has to cause the rewrite.
    for (const auto &[name, language] : {std::pair{"the language changed", 0}, {"a second name", 1}}) {
        writeByHand();
        if (std::string(name) == "a second name") {
            QFile conf(file);
            ASSERT_TRUE(conf.open(QIODevice::Append));
            conf.write("LANGUAGE=1\n");
        }
        state.LanguageIndex = language;
        StorePersistedSettings(state, *OpenSettings());
        EXPECT_NE(contents(), byHand) << name;
        auto settings = OpenSettings();
        QStringList keys = settings->childKeys();
        keys.sort();
        EXPECT_EQ(keys, (QStringList{QStringLiteral("Model"), QStringLiteral("language")})) << name;
        EXPECT_EQ(ReadLanguageIndex(*settings), language) << name;
    }
}

TEST(ModelCodes, EveryCodeRoundTripsThroughItsSelection)
{
    for (int code = 0; code <= 12; ++code) {
        const ModelSelection at = SelectionForModelCode(code);
        EXPECT_EQ(at.variant, code < 4 ? 0 : 1) << code;
        EXPECT_EQ(ModelCodeForSelection(at.variant, at.bandPosition), code) << code;
    }
    // Codes 13 to 15 share one selection, so they cannot be told apart on the way back and are
    // left out of the round trip.
    for (int code = 13; code <= 15; ++code) {
        const ModelSelection at = SelectionForModelCode(code);
        EXPECT_EQ(at.variant, 1);
        EXPECT_EQ(at.bandPosition, 4); // "400 - 470(MHz)"
    }
    // Nothing selected counts as the last entry.
    EXPECT_EQ(ModelCodeForSelection(0, -1), 3);
    EXPECT_EQ(ModelCodeForSelection(1, -1), 6);
    EXPECT_EQ(ModelCodeForSelection(-1, -1), 6);
}

TEST(ModelCodes, ModelBytesKeepTheOtherBitsOfTheGroupByte)
{
    MemoryImage image;
    image.fill(0xFF);
    WriteModelBytes(image, 1);
    // The code replaces the low four bits here, so 0xFF becomes 0xF1. Bit 0 at (61, 6) is cleared
    // for code 1 and set for codes 5 and 12, in step with variants 0 and 1.
    EXPECT_EQ(image.at(61, 2), 0xF1);
    EXPECT_EQ(image.at(61, 6), 0xFE);
    WriteModelBytes(image, 5);
    EXPECT_EQ(image.at(61, 2), 0xF5);
    EXPECT_EQ(image.at(61, 6), 0xFF);
    image.at(61, 6) = 0x40;
    WriteModelBytes(image, 12);
    EXPECT_EQ(image.at(61, 6), 0x41);
}

TEST(SerialPortNames, EnvironmentBeforeSettingBeforeDefault)
{
    TestSettings isolated;
    // The environment wins over the settings, so a value left in the shell would hide what the
    // settings and defaults give.
    qunsetenv("ZQP3_COM1");
    qunsetenv("ZQP3_COM3");
    auto settings = OpenSettings();
    EXPECT_EQ(SerialPortDevice(1, *settings), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(SerialPortDevice(4, *settings), QStringLiteral("/dev/ttyUSB3"));
    settings->setValue(QStringLiteral("Ports/COM3"), QStringLiteral("/dev/ttyACM7"));
    EXPECT_EQ(SerialPortDevice(3, *settings), QStringLiteral("/dev/ttyACM7"));
    qputenv("ZQP3_COM3", "/dev/pts/42");
    EXPECT_EQ(SerialPortDevice(3, *settings), QStringLiteral("/dev/pts/42"));
    qputenv("ZQP3_COM3", "");
    EXPECT_EQ(SerialPortDevice(3, *settings), QStringLiteral("/dev/ttyACM7"));
    // Names as the port opens them: a bare name lies under /dev.
    qputenv("ZQP3_COM3", "pts/42");
    EXPECT_EQ(SerialPortDevice(3, *settings), QStringLiteral("/dev/pts/42"));
    qputenv("ZQP3_COM3", "../pty");
    EXPECT_EQ(SerialPortDevice(3, *settings), QStringLiteral("../pty"));
    qunsetenv("ZQP3_COM3");
    settings->setValue(QStringLiteral("Ports/COM3"), QStringLiteral("ttyACM7"));
    EXPECT_EQ(SerialPortDevice(3, *settings), QStringLiteral("/dev/ttyACM7"));
    qunsetenv("ZQP3_COM3");
    // Port numbers run from 1 to 4; for 0 and 5 the name is empty and no default is made up.
    EXPECT_TRUE(SerialPortDevice(0, *settings).isEmpty());
    EXPECT_TRUE(SerialPortDevice(5, *settings).isEmpty());
    EXPECT_EQ(SerialPortName(2), QStringLiteral("COM2"));
}

// The probe's result, with how many times the event loop turned while it ran.
struct ProbeOutcome {
    bool finished = false;
    bool usable = false;
    // Milliseconds from just before start() to the finished signal.
    qint64 tookMs = 0;
};

// Starts the probe and runs the event loop until finished arrives or five seconds pass. On a
// timeout a failure is recorded and the outcome keeps its defaults.
ProbeOutcome RunProbe(PortProbe &probe, const QString &devicePath)
{
    ProbeOutcome outcome;
    QElapsedTimer clock;
    QObject::connect(&probe, &PortProbe::finished, [&](bool usable) {
        outcome.finished = true;
        outcome.usable = usable;
        outcome.tookMs = clock.elapsed();
    });
    clock.start();
    probe.start(devicePath);
    EXPECT_TRUE(probe.isRunning()); // start() returns before the probe ends
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.finished; }, 5000));
    return outcome;
}

TEST(PortProbe, MissingDeviceFails)
{
    for (const QString &path : {QStringLiteral("/nonexistent/ttyUSB9"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        PortProbe probe;
        // Empty until the signal comes, which keeps "no answer yet" apart from an answer of false.
        std::optional<bool> usable;
        QObject::connect(&probe, &PortProbe::finished, [&usable](bool result) { usable = result; });
        probe.start(path);
        EXPECT_TRUE(probe.isRunning()); // start() returns before the probe ends
        // No hold for a port that did not open: the end comes from the next
        // passes of the event loop, without waiting.
        for (int pass = 0; pass < 3 && !usable; ++pass)
            QCoreApplication::processEvents();
        ASSERT_TRUE(usable.has_value());
        EXPECT_FALSE(*usable);
        EXPECT_FALSE(probe.isRunning());
    }
}

TEST(PortProbe, FreeDeviceGetsTheProbeAndTakesTheHoldTime)
{
    TestSerialDevice device;
    ASSERT_TRUE(device.isOpen());
    PortProbe probe;
    const ProbeOutcome outcome = RunProbe(probe, device.devicePath());
    EXPECT_TRUE(outcome.usable);
    // A port that opened is held for at least PortProbeHoldMs before the result, whereas the
    // missing device above must end within three passes.
    EXPECT_GE(outcome.tookMs, PortProbeHoldMs);
    EXPECT_EQ(device.readWritten(), QByteArray("ATI1\r"));
}

TEST(PortProbe, DeviceHeldByAnotherPortFailsWithoutSending)
{
    TestSerialDevice device;
    ASSERT_TRUE(device.isOpen());
    // QSerialPort opens a device for exclusive use, so the probe's own open fails while holder has
    // it.
    QSerialPort holder(device.devicePath());
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    PortProbe probe;
    EXPECT_FALSE(RunProbe(probe, device.devicePath()).usable);
    EXPECT_TRUE(device.readWritten().isEmpty());
}

} // namespace
