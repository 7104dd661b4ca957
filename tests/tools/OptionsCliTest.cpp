/*
 * Runs the options and set-options commands on data files in a temporary folder and checks what
 * they print, which bytes they store and how they fail. A test writes an image to a file, runs the
 * command as its own process and then reads the output file back or prints it with options. Many
 * checks start from an image whose row 233 is all 0xFF, which has fields out of range and
 * disagrees with row 235. The expected status is 0 for success, 1 for wrong arguments, 2 for a
 * file that is no data file and 3 for a file that cannot be read or written.
 */
#include "files/DataFile.h"
#include "model/ProgramState.h"
#include "support/CliRun.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

// The last line ends with a newline too: {"a", "b"} gives "a\nb\n", so a missing or extra line end
// at the close of the output fails the comparison.
QString OutputLines(const QStringList &lines) { return lines.join('\n') + '\n'; }

// GoogleTest builds a new fixture for each test, so every test has an empty folder and an
// unchanged default image.
class OptionsCli : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    // Writes the image as a data file and returns its path.
    QString DataFile(const QString &name, const MemoryImage &image)
    {
        const QString file = path(name);
        // WriteDataFile returns its error text, and an empty one means success.
        EXPECT_EQ(datafile::WriteDataFile(image, file), QString());
        return file;
    }

    // A file that does not read fails the test here, but the image is still returned and the
    // caller goes on to its own comparisons.
    MemoryImage ReadBack(const QString &file)
    {
        const datafile::ReadResult read = datafile::ReadDataFile(file);
        EXPECT_EQ(read.status, datafile::ReadResult::Status::Ok) << file.toStdString();
        return read.image;
    }

    // Works on a copy and leaves row 235 as it is in the default image, so that the two rows
    // disagree and a command has to choose and repair.
    MemoryImage WithRow233OfFF() const
    {
        MemoryImage image = state.RadioImage;
        for (int col = 0; col < MemoryImage::Cols; ++col)
            image.at(233, col) = 0xFF;
        return image;
    }

    QTemporaryDir dir;
    ProgramState state; // holds the default image
};

TEST_F(OptionsCli, PrintsWhatTheWindowShows)
{
    const CliRun defaults = RunCli({"options", DataFile("default.dat", state.RadioImage)});
    EXPECT_EQ(defaults.exitCode, 0) << defaults.err.toStdString();
    EXPECT_EQ(defaults.out,
              OutputLines({"squelch=2", "battery-save=on", "tot=3", "scan-mode=time", "beep=on", "roger=off",
                     "apo=off", "work-mode=vfo", "vox-gain=3", "vox-delay=2", "channel-display=frequency",
                     "vox-inhibit-rx=on"}));
    EXPECT_TRUE(defaults.err.isEmpty());

    // Fields out of range are shown with a value that is allowed, so squelch, tot, vox-gain and
    // vox-delay read as on the default image. Only two lines differ from it: apo, where 15 is
    // taken as it stands, and vox-inhibit-rx, where the set bit means off.
    const CliRun allFF = RunCli({"options", DataFile("ff.dat", WithRow233OfFF())});
    EXPECT_EQ(allFF.exitCode, 0);
    EXPECT_EQ(allFF.out,
              OutputLines({"squelch=2", "battery-save=on", "tot=3", "scan-mode=time", "beep=on", "roger=off",
                     "apo=15", "work-mode=vfo", "vox-gain=3", "vox-delay=2", "channel-display=frequency",
                     "vox-inhibit-rx=off"}));
}

// With no setting named, set-options is the window opened and OK pressed.
TEST_F(OptionsCli, NothingNamedStoresWhatTheWindowShowed)
{
    const MemoryImage input = WithRow233OfFF();
    const CliRun run = RunCli({"set-options", DataFile("ff.dat", input), path("out.dat")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());

    // Starts from the input, so every byte not named below must come out unchanged. Column 8 holds
    // tot in the high and apo in the low four bits: 3 and 15 give 0x3F. Column 9 holds vox-delay
    // and vox-gain, each less one: 2 and 3 give 0x12.
    MemoryImage expected = input;
    expected.at(233, 5) = 0x02;
    expected.at(233, 6) = 0x02;
    expected.at(233, 8) = 0x3F;
    expected.at(233, 9) = 0x12;
    expected.at(233, 1) = 0xFC;
    // Columns 5 to 11 of row 235 become a copy of row 233, so column 8 takes row235[3], 0x3F.
    // Column 1 is stored in row 233 only.
    const uint8_t row235[] = {0x02, 0x02, 0xFF, 0x3F, 0x12, 0xFF, 0xFF};
    for (int col = 5; col <= 11; ++col)
        expected.at(235, col) = row235[col - 5];
    EXPECT_EQ(ReadBack(path("out.dat")), expected);

    // On the default image, whose rows agree and whose fields are in range,
    // nothing changes.
    ASSERT_EQ(RunCli({"set-options", DataFile("default.dat", state.RadioImage), path("same.dat")}).exitCode,
              0);
    EXPECT_EQ(ReadBack(path("same.dat")), state.RadioImage);
}

TEST_F(OptionsCli, NamedSettingsAreChangedAndTheRestKept)
{
    // The input is the 0xFF image again, so settings that are not named must come out with the
    // values the options command shows for it.
    const QString input = DataFile("ff.dat", WithRow233OfFF());
    // "APO" is in capitals on purpose: keys are accepted in either case.
    const CliRun run = RunCli({"set-options", input, path("out.dat"), "roger=on", "vox-inhibit-rx=on",
                               "tot=off", "APO=7", "work-mode=channel", "vox-delay=4"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const MemoryImage out = ReadBack(path("out.dat"));
    EXPECT_EQ(out.at(233, 10), 0xDB); // roger tone On clears bit 2, VOX inhibit checked clears bit 5
    // tot=off puts 0 in the high four bits and apo=7 puts 7 in the low ones.
    EXPECT_EQ(out.at(233, 8), 0x07);
    // work-mode=channel sets bit 1, which turns the 0xFC stored for vfo into 0xFE.
    EXPECT_EQ(out.at(233, 1), 0xFE);
    // vox-delay=4 is stored as 3 in the high four bits; vox-gain stays 3, stored as 2.
    EXPECT_EQ(out.at(233, 9), 0x32);
    for (int col = 5; col <= 11; ++col)
        EXPECT_EQ(out.at(235, col), out.at(233, col)) << col;

    const CliRun shown = RunCli({"options", path("out.dat")});
    EXPECT_EQ(shown.out,
              OutputLines({"squelch=2", "battery-save=on", "tot=off", "scan-mode=time", "beep=on", "roger=on",
                     "apo=7", "work-mode=channel", "vox-gain=3", "vox-delay=4", "channel-display=frequency",
                     "vox-inhibit-rx=on"}));

    // OUT.dat may be IN.dat.
    ASSERT_EQ(RunCli({"set-options", input, input, "squelch=9", "beep=off"}).exitCode, 0);
    // The first run wrote to out.dat, so this input was still the 0xFF image, and tot=3 is the
    // value shown for its field out of range. Only the first five lines are compared.
    EXPECT_TRUE(RunCli({"options", input})
                    .out.startsWith("squelch=9\nbattery-save=on\ntot=3\nscan-mode=time\nbeep=off\n"));
}

TEST_F(OptionsCli, AWrongWordWritesNothing)
{
    const QString input = DataFile("default.dat", state.RadioImage);
    const QString existing = path("existing.dat");
    // This is no data file, so any write by set-options would show in its bytes.
    writeAll(existing, "left alone");
    struct Case {
        QStringList words;
        const char *message;
    };
    // The message is compared by its beginning, so the list of accepted keys may go on after
    // "tot,". In the second case a good word comes before the bad one: all words must be checked
    // before anything is written.
    const Case cases[] = {
        {{"volume=3"}, "unknown key \"volume\"; accepted: squelch, battery-save, tot,"},
        {{"squelch=5", "vox-gain=9"}, "unknown value \"9\" for vox-gain; accepted: 1|2|3|4|5|6|7|8"},
        {{"roger=yes"}, "unknown value \"yes\" for roger; accepted: on|off"},
        {{"beep"}, "\"beep\" is not KEY=VALUE"},
        {{"beep=on", "beep=off"}, "beep is named twice"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        // Each case runs against a file that exists and one that does not: the first must keep its
        // bytes, the second must not appear.
        for (const QString &out : {existing, path("new.dat")}) {
            const CliRun run = RunCli(QStringList{"set-options", input, out} + c.words);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.startsWith(QStringLiteral("zqp3-cli set-options: ") + c.message))
                << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
        }
        EXPECT_EQ(readAll(existing), "left alone");
        EXPECT_FALSE(QFile::exists(path("new.dat")));
    }
}

TEST_F(OptionsCli, UsageAndFileErrors)
{
    const QString input = DataFile("default.dat", state.RadioImage);
    writeAll(path("text.dat"), "not a data file");
    struct Case {
        QStringList args;
        int exitCode;
        QString errStart;
    };
    // The message names the file that is not a data file.
    const QString notData = path("text.dat") + ": Incorrect File Type.";
    // Where the status is 3 the expected start is empty and matches any text; for these the check
    // below that the message is not empty does the work.
    const Case cases[] = {
        {{"options"}, 1, "zqp3-cli options: expected IN.dat"},
        {{"options", input, "extra"}, 1, "zqp3-cli options: expected IN.dat"},
        {{"set-options", input}, 1, "zqp3-cli set-options: expected IN.dat and OUT.dat"},
        {{"options", path("text.dat")}, 2, notData},
        {{"set-options", path("text.dat"), path("out.dat"), "beep=on"}, 2, notData},
        {{"options", path("missing.dat")}, 3, ""},
        {{"set-options", path("missing.dat"), path("out.dat")}, 3, ""},
        {{"set-options", input, path("no/such/folder/out.dat")}, 3, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.startsWith(c.errStart)) << run.err.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(run.out.isEmpty());
    }
    // Two of the cases name out.dat as output and fail on their input, so it must not have been
    // created.
    EXPECT_FALSE(QFile::exists(path("out.dat")));

    for (const char *command : {"options", "set-options"}) {
        const CliRun help = RunCli({command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: zqp3-cli %1 ").arg(command)));
        EXPECT_TRUE(help.out.contains("  vox-inhibit-rx=off|on\n"));
        // The two spaces in front matter: "  options " is not found in a line for set-options, so
        // each command needs its own entry in the general help.
        EXPECT_TRUE(RunCli({"--help"}).out.contains(QStringLiteral("  %1 ").arg(command)));
    }
}

} // namespace
