/*
 * Runs the command-line program as a child process and checks its exit code, standard output and
 * standard error. Each test gets its own temporary folder and a state with the default image; it
 * puts input files in the folder, starts the program through `cli`, and reads back what was
 * written. The model code is also called directly, to build images and data files that the program
 * is then given. Exit code 0 is success, 1 a usage error, 2 input of the wrong form and 3 a file
 * that cannot be read or written.
 */
#include "files/DataFile.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "model/ToneList.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

// GoogleTest finds `PrintTo` by argument-dependent lookup, so it has to stand in the namespace of
// `QString`. These macros open that namespace when Qt was built with one and expand to nothing
// otherwise.
QT_BEGIN_NAMESPACE
// Readable failure messages for texts.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Passes the arguments as a list, without a shell, so a path with spaces or an empty argument
// arrives unchanged. The checks inside are non-fatal: a run that times out is reported here and
// its result still goes to the caller.
CliRun cli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(ZQP3_CLI_PATH), args);
    // False when the program could not be started as well as after 10 seconds, so a wrong program
    // path fails here too.
    EXPECT_TRUE(process.waitForFinished(10000));
    // The exit code means something only after a normal exit, so a crash must be told apart first.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class CliTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // Deleted with its contents when the fixture is destroyed. GoogleTest builds a new fixture for
    // each test, so no test sees another's files.
    QTemporaryDir dir;
    ProgramState state; // holds the default image
};

TEST_F(CliTest, HelpAndUsageErrors)
{
    const CliRun help = cli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The two spaces before and the one after match an indented entry of the command list, not the
    // same word inside a sentence.
    for (const char *command : {"encode", "decode", "channels"})
        EXPECT_TRUE(help.out.contains(QStringLiteral("  %1 ").arg(command))) << command;

    for (const char *command : {"encode", "decode", "channels"}) {
        SCOPED_TRACE(command);
        const CliRun commandHelp = cli({command, "--help"});
        EXPECT_EQ(commandHelp.exitCode, 0);
        // Help that was asked for goes to standard output with nothing on standard error; the
        // usage errors below are checked for the reverse.
        EXPECT_TRUE(commandHelp.out.startsWith(QStringLiteral("Usage: zqp3-cli %1 ").arg(command)));
        EXPECT_TRUE(commandHelp.err.isEmpty());
    }

    // In order: no command at all, an unknown command, one path too few, one too many, and a
    // command without its file.
    const QList<QStringList> usageErrors = {
        {}, {"frobnicate"}, {"encode", "one.bin"}, {"decode", "a", "b", "c"}, {"channels"},
    };
    for (const QStringList &args : usageErrors) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun run = cli(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("Usage: zqp3-cli"));
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST_F(CliTest, EncodeAndDecodeRoundTrip)
{
    writeAll(path("default.bin"), state.RadioImage.toByteArray());
    const CliRun encode = cli({"encode", path("default.bin"), path("default.dat")});
    EXPECT_EQ(encode.exitCode, 0) << encode.err.toStdString();
    const QByteArray file = readAll(path("default.dat"));
    // The 4096 bytes of the default image shrink to 78 in the data file, and bytes 52 to 57 of
    // those are the marker checked next.
    EXPECT_EQ(file.size(), 78);
    EXPECT_EQ(file.mid(52, 6), "VUREVU");

    MemoryImage image;
    // The product alone repeats every 256 bytes, since 7 * 256 is a multiple of 256. Adding `at /
    // 256` makes the blocks differ: byte 0 is 0, byte 256 is 1793 mod 256 = 1. A block that is
    // swapped or repeated on the way therefore shows.
    for (int at = 0; at < MemoryImage::Size; ++at)
        image[at] = static_cast<uint8_t>(at * 7 + at / 256);
    writeAll(path("image.bin"), image.toByteArray());
    // Longer than the 4096 bytes of an image, so an output written over the start of the old file
    // would leave a tail of x and fail the comparison.
    writeAll(path("out.bin"), QByteArray(9000, 'x')); // replaced whole
    EXPECT_EQ(cli({"encode", path("image.bin"), path("image.dat")}).exitCode, 0);
    EXPECT_EQ(cli({"decode", path("image.dat"), path("out.bin")}).exitCode, 0);
    EXPECT_EQ(readAll(path("out.bin")), image.toByteArray());
}

TEST_F(CliTest, InvalidInputsAndIoErrors)
{
    writeAll(path("text.dat"), "just some text\n");
    writeAll(path("empty.dat"), {});
    // One byte short of a whole image, the closest size that must still be refused.
    writeAll(path("short.bin"), QByteArray(4095, '\0'));
    writeAll(path("good.dat"), *datafile::EncodeImage(state.RadioImage));
    // Serves twice: as a plain file used like a folder in one output path, and as content that
    // must survive that failed run.
    writeAll(path("existing.bin"), "keep me");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

    // `error` is a fragment looked for in standard error, so a case can leave out the parts of the
    // message that vary.
    struct Case {
        const char *name;
        QStringList args;
        int exitCode;
        QString error;
    };
    // Code 2 stands for content that was read but is not usable, 3 for a path the system refuses.
    // The outputs are named x.bin or x.dat where they would land in the test folder, so the
    // listing after the loop catches one written by mistake. /proc/version suits the last case
    // because /proc takes no new files, even from root.
    const Case cases[] = {
        {"text file", {"decode", path("text.dat"), path("x.bin")}, 2, "Incorrect File Type.\n"},
        {"empty file", {"channels", path("empty.dat")}, 2, "Incorrect File Type.\n"},
        {"image of 4095 bytes", {"encode", path("short.bin"), path("x.dat")}, 2, "4096"},
        {"missing input", {"decode", path("missing.dat"), path("x.bin")}, 3, "No such file or directory"},
        {"missing image", {"encode", path("missing.bin"), path("x.dat")}, 3, "No such file or directory"},
        {"output in a missing folder",
         {"decode", path("good.dat"), path("none/x.bin")},
         3,
         "No such file or directory"},
        {"output through a file",
         {"decode", path("good.dat"), path("existing.bin/x.bin")},
         3,
         "Not a directory"},
        {"output is a folder", {"decode", path("good.dat"), path("folder")}, 3, "directory"},
        // Root passes the permission check and is refused the temporary file.
        {"read-only output",
         {"decode", path("good.dat"), "/proc/version"},
         3,
         geteuid() == 0 ? "No such file or directory" : "is not writable"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_EQ(readAll(path("existing.bin")), "keep me");
    // `entryList` sorts by name here, so the expected names must stay in alphabetical order. They
    // are exactly the inputs made above, with neither x.bin nor x.dat.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"empty.dat", "existing.bin", "folder", "good.dat", "short.bin", "text.dat"}))
        << "no output and no temporary file left behind";
}

TEST_F(CliTest, ChannelsAsCsv)
{
    ChannelTexts third;
    third[ChannelColumn::Receive] = "446.00625";
    third[ChannelColumn::Transmit] = "446.10625";
    // The expected lines below call `ToneText` with the same arguments, so this test does not
    // depend on how a tone is spelled.
    third[ChannelColumn::Decode] = ToneText(0, ToneCtcssFirst);
    third[ChannelColumn::Encode] = ToneText(0, ToneCtcssFirst);
    third[ChannelColumn::Power] = "High";
    third[ChannelColumn::Bandwidth] = "Wide";
    third[ChannelColumn::ScanAdd] = "Yes";
    third[ChannelColumn::BeatShift] = "Beat Shift1";
    third[ChannelColumn::BusyLockout] = "On";
    third[ChannelColumn::Vox] = "Off";
    third[ChannelColumn::OptionSignalling] = "Compand";
    // The trailing space is deliberate: it has to survive the export, and it makes the field come
    // out in quotes, unlike CH128.
    third[ChannelColumn::Alias] = "A B ";
    EncodeChannel(state, 3, third);
    // A copy with three texts replaced, so the expected line of channel 128 differs from that of
    // channel 3 in the number, the two frequencies and the alias.
    ChannelTexts last = third;
    last[ChannelColumn::Receive] = "150.00000";
    last[ChannelColumn::Transmit] = "150.00000";
    last[ChannelColumn::Alias] = "CH128";
    EncodeChannel(state, 128, last);
    writeAll(path("two.dat"), *datafile::EncodeImage(state.RadioImage));

    const CliRun run = cli({"channels", path("two.dat")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n');
    // Fatal, because the indexes used below reach up to 129.
    ASSERT_EQ(lines.size(), 130); // header, 128 channels, nothing after the last newline
    EXPECT_EQ(lines[0],
              "CH.,Rx Freq,Tx Freq,Dec.,Enc.,TX Power,W/N,Scan Add,Beat Shift,BCL,VOX,OPTION,Alias");
    // A channel without data still gets a line, with its number and the separators of all 13
    // columns. The header takes index 0, so channel n is found at `lines[n]`.
    EXPECT_EQ(lines[1], "1,,,,,,,,,,,,");
    EXPECT_EQ(lines[3],
              "3,446.00625,446.10625," + ToneText(0, ToneCtcssFirst) + "," + ToneText(0, ToneCtcssFirst)
                  + ",High,Wide,Yes,Beat Shift1,On,Off,Compand,\"A B \"");
    EXPECT_EQ(lines[128],
              "128,150.00000,150.00000," + ToneText(0, ToneCtcssFirst) + "," + ToneText(0, ToneCtcssFirst)
                  + ",High,Wide,Yes,Beat Shift1,On,Off,Compand,CH128");
    EXPECT_EQ(lines[129], "");
}

} // namespace
