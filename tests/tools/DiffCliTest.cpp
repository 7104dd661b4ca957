// zqp3-cli diff: two data files, and a data file with the simulated radio.
#include "files/DataFile.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "options/OptionalFeatures.h"
#include "support/CliRun.h"
#include "support/RadioSim.h"
#include "support/SampleChannels.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds the expected output of a run, with a newline after each line: "a" and "b" give "a\nb\n".
// An empty list gives an empty text, not a single newline.
QString Lines(const QStringList &lines) { return lines.isEmpty() ? QString() : lines.join('\n') + '\n'; }

// The default image with two programmed channels.
MemoryImage BaseImage() { return TwoChannelImage(40); }

// Supplies the two kinds of input: `DataFile` saves an image as a proper data file, `RawFile`
// writes any bytes, including ones that are no data file. Both return the full path, so a call can
// stand directly in an argument list.
class DiffCli : public ::testing::Test {
protected:
    QString DataFile(const QString &name, const MemoryImage &image)
    {
        const QString file = dir.filePath(name);
        EXPECT_EQ(datafile::WriteDataFile(image, file), QString());
        return file;
    }
    // The file is flushed and closed when `out` goes out of scope, so it is complete before the
    // caller can hand its path to the program.
    QString RawFile(const QString &name, const QByteArray &bytes)
    {
        const QString file = dir.filePath(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }

    QTemporaryDir dir;
};

TEST_F(DiffCli, TwoFilesGiveOneLinePerDifferenceAndTheStatusSaysWhether)
{
    const MemoryImage base = BaseImage();
    MemoryImage changed = base;
    {
        ProgramState state;
        state.RadioImage = base;
        // The sample channel with two texts replaced, power and alias. Each must give a line of
        // its own in the report.
        ChannelTexts channel1 = ProgrammedChannel();
        channel1[ChannelColumn::Power] = QStringLiteral("High");
        channel1[ChannelColumn::Alias] = QString();
        EncodeChannel(state, 1, channel1);
        // Flipping the bit changes the byte whatever it held. As the texts stay equal, the report
        // can say only that the stored bytes differ.
        state.RadioImage[ProgramState::ChannelRecordOffset(40) + 5] ^= 0x20; // a bit the grid does not show
        // Loads the settings, changes two and stores the set again, so no other option may appear
        // in the report.
        OptionIndexes options = LoadOptionalFeatures(state.RadioImage);
        options[OptionSetting::SquelchLevel] = 7;
        options[OptionSetting::AutoPowerOff] = 12;
        StoreOptionalFeatures(options, state.RadioImage);
        // An image offset, while the report shows an address: 0xEE2 is printed as 0xAEE2, which is
        // 0xA000 higher.
        state.RadioImage[0xEE2] = 0x99; // a tuning value
        changed = state.RadioImage;
    }
    const QString a = DataFile("a.dat", base);
    const QString b = DataFile("b.dat", changed);

    // Status 1 means that the files differ and is not a failure, which is why standard error must
    // be empty.
    const CliRun run = RunCli({"diff", a, b});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    // Compared whole, so the order counts: channels by number, the changed columns within a
    // channel, then options, then single bytes.
    EXPECT_EQ(run.out,
              Lines({"channel 1: TX Power: Low -> High", "channel 1: Alias: CH1 -> (empty)",
                     "channel 40: stored bytes differ, the texts are the same", "option squelch: 2 -> 7",
                     "option apo: off -> 12", "byte 0xAEE2: FF -> 99"}));
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

    // The first file is the left side of each arrow, so swapping the paths turns Low -> High
    // around.
    const CliRun back = RunCli({"diff", b, a});
    EXPECT_EQ(back.exitCode, 1);
    EXPECT_TRUE(back.out.startsWith("channel 1: TX Power: High -> Low\n")) << back.out.toStdString();

    // The same image under another name, so equality has to be found in the contents, not in the
    // path.
    const CliRun same = RunCli({"diff", a, DataFile("copy.dat", base)});
    EXPECT_EQ(same.exitCode, 0) << same.err.toStdString();
    EXPECT_EQ(same.out, QString());
}

TEST_F(DiffCli, FilesThatCannotBeComparedAndUsageErrors)
{
    const QString good = DataFile("good.dat", BaseImage());
    // Contains the text VUREVU, which must not be enough for the file to be accepted.
    const QString junk = RawFile("junk.dat", QByteArray("VUREVU, but not compressed"));
    const QString empty = RawFile("empty.dat", QByteArray());
    const QString missing = dir.filePath("missing.dat");
    struct Case {
        QStringList args;
        int exitCode;
        const char *says;
    };
    // The bad file stands once on each side, so both arguments are checked. The first case with
    // `--port` names a device that does not exist and still expects 2, not 3: the data file is
    // judged before the device is opened.
    const Case cases[] = {
        {{"diff", good, junk}, 2, "Incorrect File Type."},
        {{"diff", junk, good}, 2, "Incorrect File Type."},
        {{"diff", good, empty}, 2, "Incorrect File Type."},
        {{"diff", missing, good}, 3, "missing.dat: "},
        {{"diff", "--port", "/dev/zqp3-no-such-device", junk}, 2, "Incorrect File Type."},
        // 1 says "they differ", so a usage error has a number of its own.
        {{"diff"}, 4, "expected A.dat B.dat"},
        {{"diff", good}, 4, "expected A.dat B.dat"},
        {{"diff", good, good, good}, 4, "expected A.dat B.dat"},
        {{"diff", "--brief", good, good}, 4, "unknown option --brief"},
        {{"diff", "--port", "ttyUSB0"}, 4, "exactly one data file"},
        {{"diff", "--port", "ttyUSB0", good, good}, 4, "exactly one data file"},
        {{"diff", "--port"}, 4, "--port needs a value"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // A run that could not compare prints nothing on standard output, so an empty output alone
        // does not mean that the files are equal; the status has to be looked at.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.says))) << run.err.toStdString();
    }
    const CliRun help = RunCli({"diff", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("zqp3-cli diff --port DEVICE")) << help.out.toStdString();
}

// The radio holds the file's image with changes inside and outside what a
// read brings back; only those inside are listed, and the radio's memory is
// the same, byte for byte, after the compare.
TEST_F(DiffCli, TheRadioIsReadComparedOverWhatAReadBringsAndLeftAsItWas)
{
    // Kept unchanged as the data file; the copy gets five changes, of which the first three lie
    // where a read reaches.
    const MemoryImage file = BaseImage();
    MemoryImage radioMemory = file;
    radioMemory[ProgramState::ChannelRecordOffset(40) + 10] = 0xFF; // no alias
    radioMemory[0xE9B] ^= 0x02;                                     // key beep
    radioMemory[0xEC4] = 0x5A;                                      // the settings row 236
    radioMemory[0xEE3] = 0x42;                                      // tuning: never read
    radioMemory[0x1FC] = 0x00;                                      // spare bytes: never read
    RadioSim radio;
    // The memory is set before the simulator starts, so the first read already sees it.
    radio.setMemory(radioMemory.toByteArray());
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();

    const CliRun run = RunCli({"diff", "--port", radio.devicePath(), DataFile("file.dat", file)});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    // The data file is the left side of each arrow and the radio the right: the file has the alias
    // PMR1, the radio has none.
    EXPECT_EQ(
        run.out,
        Lines({"channel 40: Alias: PMR1 -> (empty)", "option beep: on -> off", "byte 0xAEC4: 00 -> 5A"}));
    EXPECT_FALSE(run.err.contains('%')) << run.err.toStdString(); // not a terminal: no progress lines

    // The program can exit before the simulator has finished its side of the session, so the test
    // waits before it looks at the memory and the log.
    ASSERT_TRUE(radio.waitForSessionsEnded(1)) << radio.log().toStdString();
    EXPECT_EQ(radio.memory(), radioMemory.toByteArray());
    // Equal memory would not reveal a write of the bytes already there, so the log is searched as
    // well.
    EXPECT_FALSE(radio.log().contains(": W ")) << radio.log().toStdString();

    // What a read does not bring back is not compared.
    MemoryImage sameWhereRead = file;
    // The sole difference from the file is at an address that is not read, so the status must be 0
    // although the two images are not equal.
    sameWhereRead[0xEE3] = 0x42;
    RadioSim second;
    second.setMemory(sameWhereRead.toByteArray());
    ASSERT_TRUE(second.start()) << second.log().toStdString();
    const CliRun same = RunCli({"diff", "--port", second.devicePath(), DataFile("same.dat", file)});
    EXPECT_EQ(same.exitCode, 0) << same.err.toStdString();
    EXPECT_EQ(same.out, QString());
}

TEST_F(DiffCli, ALinkFailureIsStatusThreeWithItsCause)
{
    // The device exists and can be opened but never answers, so the failure comes at the handshake
    // and not at opening.
    RadioSim radio({"--silent"});
    ASSERT_TRUE(radio.start()) << radio.log().toStdString();
    const CliRun run = RunCli({"diff", "--port", radio.devicePath(), DataFile("file.dat", BaseImage())});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    // The text starts with "zqp3-cli read" although `diff` was run: a failure on the radio side is
    // reported in the words of the read command.
    EXPECT_TRUE(run.err.contains("zqp3-cli read: no answer: no answer to the handshake"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Likely cause:")) << run.err.toStdString();
}

} // namespace
