/*
 * Checks the CSV export and import of the command-line program by running it on files in a
 * temporary folder. The fixture programs channel 7 in a default image and saves it as base.dat. An
 * import takes a list, a base data file and an output path; the tests read the output back and
 * compare decoded channels or whole images. Messages on standard error are part of what is
 * checked, mostly word for word, and a failed run must leave no output file.
 */
#include "channellist/ChannelCsvExport.h"
#include "files/DataFile.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "support/CliRun.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class CsvCli : public ::testing::Test {
protected:
    // Runs before each test. A failed assertion in here makes GoogleTest skip the test body, so no
    // test goes on without base.dat.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ChannelTexts texts;
        // The same frequency both ways makes a simplex channel. Columns not set here stay empty
        // texts, and what is stored for them is up to `EncodeChannel`; a test that needs the full
        // channel decodes it from `state_`.
        texts[ChannelColumn::Receive] = texts[ChannelColumn::Transmit] = QStringLiteral("145.50000");
        texts[ChannelColumn::Decode] = texts[ChannelColumn::Encode] = QStringLiteral("None");
        texts[ChannelColumn::Power] = QStringLiteral("High");
        texts[ChannelColumn::Alias] = QStringLiteral("CALL");
        EncodeChannel(state_, 7, texts);
        // `WriteDataFile` returns an error text, which is empty on success.
        ASSERT_TRUE(datafile::WriteDataFile(state_.RadioImage, path("base.dat")).isEmpty());
    }

    QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // Uses a non-fatal check because GoogleTest's fatal ones need a function that returns void.
    // After a failed read the image is still returned, and the caller's comparisons run on it.
    MemoryImage readImage(const QString &file) const
    {
        const datafile::ReadResult read = datafile::ReadDataFile(file);
        EXPECT_EQ(read.status, datafile::ReadResult::Status::Ok);
        return read.image;
    }

    QTemporaryDir dir_;
    // Not changed after `SetUp`, so its image stays equal to what base.dat holds.
    ProgramState state_;
};

TEST_F(CsvCli, ExportToAFileOrStdout)
{
    const CliRun toFile = RunCli({"export-csv", path("base.dat"), path("out.csv")});
    EXPECT_EQ(toFile.exitCode, 0) << toFile.err.toStdString();
    EXPECT_TRUE(toFile.err.isEmpty());
    // The expected bytes come from the exporter called in this process, which shows that the
    // program adds and drops nothing. The next check pins a piece of the content itself.
    EXPECT_EQ(readAll(path("out.csv")), ExportChannelCsv(state_.RadioImage));
    // The leading newline ties the 7 to the start of a row, so channel 17 would not match. The
    // frequency has six decimals in the CSV where the channel text has five.
    EXPECT_TRUE(readAll(path("out.csv")).contains("\n7,CALL,145.500000,"));

    // A dash in place of the output path sends the list to standard output.
    const CliRun toStdout = RunCli({"export-csv", path("base.dat"), "-"});
    EXPECT_EQ(toStdout.exitCode, 0);
    EXPECT_EQ(toStdout.out.toUtf8(), ExportChannelCsv(state_.RadioImage));
}

TEST_F(CsvCli, ImportWritesTheDataFileAndListsTheChangesMade)
{
    // The lower-case name is on purpose: it cannot be stored as written, which gives a warning
    // while the import still succeeds with code 0.
    writeAll(path("in.csv"), "Location,Frequency,Name\n3,433.5,home\n");
    const CliRun run = RunCli({"import-csv", path("in.csv"), path("base.dat"), path("out.dat")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(path("in.csv")
                                   + ": warning: line 2: Name: \"home\" is stored as \"HOME\"\n"
                                   + path("in.csv") + ": note: "))
        << run.err.toStdString();
    const MemoryImage image = readImage(path("out.dat"));
    ProgramState result;
    // `DecodeChannel` works on a `ProgramState`, so the image read from the file is placed in one.
    result.RadioImage = image;
    EXPECT_EQ(DecodeChannel(result, 3)[ChannelColumn::Alias], QStringLiteral("HOME"));
    EXPECT_EQ(DecodeChannel(result, 7)[ChannelColumn::Alias], QStringLiteral("CALL"))
        << "the base's channels stay";

    // Export, then import into the same data file: the same bytes.
    ASSERT_EQ(RunCli({"export-csv", path("out.dat"), path("again.csv")}).exitCode, 0);
    // The base is the file the list was exported from, so every value in the list is already there
    // and the import has nothing to change. This would show a value that loses something on the
    // way through CSV.
    ASSERT_EQ(RunCli({"import-csv", path("again.csv"), path("out.dat"), path("again.dat")}).exitCode, 0);
    EXPECT_TRUE(readImage(path("again.dat")) == image);
}

// A list of a few columns, as typed by hand or cut out of a spreadsheet.
TEST_F(CsvCli, ColumnsTheListLacksKeepWhatTheBaseHoldsAndTheKeptChannelsAreNoted)
{
    ProgramState base;
    // Filled by position in the order of `ChannelColumn`: the channel number, left empty, then
    // receive, transmit and so on to the alias. The transmit frequency is 438.6 - 431.0 = 7.6 MHz
    // below the receive frequency, which the check on channel 7 relies on.
    const ChannelTexts repeater = {QString(),
                                   QStringLiteral("438.60000"),
                                   QStringLiteral("431.00000"),
                                   QStringLiteral("67.0"),
                                   QStringLiteral("67.0"),
                                   QStringLiteral("Mid"),
                                   QStringLiteral("Narrow"),
                                   QStringLiteral("No"),
                                   QStringLiteral("Beat Shift2"),
                                   QStringLiteral("On"),
                                   QStringLiteral("On"),
                                   QStringLiteral("Compand"),
                                   QStringLiteral("RPT3")};
    EncodeChannel(base, 7, repeater);
    // Channels 1 to 3 are missing from the list imported next and make up the count of 3 in its
    // note. Channel 7 is listed, so it is not counted.
    for (int n : {1, 2, 3})
        EncodeChannel(base, n, DecodeChannel(state_, 7)); // the fixture's simplex channel
    ASSERT_TRUE(datafile::WriteDataFile(base.RadioImage, path("club.dat")).isEmpty());

    // One row for a channel the base holds and one for a channel it does not, because missing
    // columns are treated differently in the two cases.
    writeAll(path("m.csv"), "Location,Frequency\n7,438.65\n12,145.5\n");
    const CliRun run = RunCli({"import-csv", path("m.csv"), path("club.dat"), path("o.dat")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString csv = path("m.csv");
    // Compared whole, so the order of the two notes and of the column names is fixed as well.
    EXPECT_EQ(
        run.err,
        csv + ": note: 3 channels of the data file are not in the list and were kept\n" + csv
            + ": note: the list has no column Name, Duplex, Offset, Tone, rToneFreq, cToneFreq, DtcsCode, "
              "DtcsPolarity, RxDtcsCode, CrossMode, Mode, Skip, Power, BeatShift, BCL, VOX, Option: the "
              "channels the data file holds keep what they hold there, new channels get the defaults\n");

    ProgramState out;
    out.RadioImage = readImage(path("o.dat"));
    // Starts from the repeater as stored and changes two texts; tones, power, alias and the rest
    // must come back untouched although the list does not mention them.
    ChannelTexts moved = repeater;
    moved[ChannelColumn::Receive] = QStringLiteral("438.65000");
    // The list gives a new receive frequency and no offset, so the distance is kept: 438.65 - 7.6
    // = 431.05.
    moved[ChannelColumn::Transmit] = QStringLiteral("431.05000"); // the same -7.6 MHz
    EXPECT_EQ(DecodeChannel(out, 7), moved);
    // Channel 12 is listed at 145.5 MHz, the frequency of the fixture's channel, so that channel
    // without its alias is what the defaults should give.
    ChannelTexts fresh = DecodeChannel(state_, 7);
    fresh[ChannelColumn::Alias].clear();
    EXPECT_EQ(DecodeChannel(out, 12), fresh) << "a new channel gets the defaults";
    for (int n : {1, 2, 3})
        EXPECT_EQ(DecodeChannel(out, n), DecodeChannel(base, n));

    // One channel kept is one channel.
    writeAll(path("two.csv"), "Location,Frequency,Name\n1,145.5,CALL\n2,145.5,CALL\n7,438.6,RPT3\n");
    // The list repeats what the base holds for channels 1, 2 and 7 and leaves out channel 3. That
    // gives a count of one, for the singular wording, and an import that changes nothing.
    const CliRun tabs = RunCli({"import-csv", path("two.csv"), path("club.dat"), path("o.dat")});
    ASSERT_EQ(tabs.exitCode, 0) << tabs.err.toStdString();
    EXPECT_TRUE(tabs.err.startsWith(path("two.csv")
                                    + ": note: 1 channel of the data file is not in the list and was kept\n"))
        << tabs.err.toStdString();
    // The output path was used by the import before, so equality with the base also shows that the
    // earlier file was replaced.
    EXPECT_TRUE(readImage(path("o.dat")) == base.RadioImage);
}

// Nothing recognised in the header: the message says how it was read.
TEST_F(CsvCli, AHeaderWithoutAKnownColumnNamesTheSeparatorAndTheColumnsSeen)
{
    // There is no comma in the header, so it is read as one column named "Location|Frequency", and
    // that is what the message quotes.
    writeAll(path("pipes.csv"), "Location|Frequency\n7|438.65\n");
    const CliRun run = RunCli({"import-csv", path("pipes.csv"), path("base.dat"), path("out.dat")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              path("pipes.csv")
                  + ": line 1: no column of the header is known; read with commas between the columns it has "
                    "\u201CLocation|Frequency\u201D (Location and Frequency are needed)\n");
    // Nothing else in this test creates out.dat, so a file here could come only from the refused
    // import.
    EXPECT_FALSE(QFile::exists(path("out.dat")));
}

TEST_F(CsvCli, ABadListWritesNothingAndExitsTwoWithItsProblems)
{
    // Two bad rows: channel 0 lies below the first channel, and 600 MHz lies above the band's
    // upper end of 550.
    writeAll(path("bad.csv"), "Location,Frequency\n0,145.5\n2,600\n");
    const CliRun run = RunCli({"import-csv", path("bad.csv"), path("base.dat"), path("out.dat")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              path("bad.csv") + ": line 2: Location: 0 is outside 1–128\n" + path("bad.csv")
                  + ": line 3: Frequency: 600 MHz is outside the band 100–550 MHz\n");
    EXPECT_FALSE(QFile::exists(path("out.dat")));
}

TEST_F(CsvCli, ExitCodesOfTheOtherFailures)
{
    // A valid list, so an import below that uses it must fail because of another argument.
    writeAll(path("good.csv"), "Location,Frequency\n1,145.5\n");
    writeAll(path("not.dat"), "not a data file");
    struct Case {
        QStringList args;
        int exitCode;
    };
    // Each case has one thing wrong: an argument left out gives 1, a file that is not a data file
    // gives 2, and a path that cannot be read or written gives 3.
    const Case cases[] = {
        {{"export-csv", path("base.dat")}, 1},
        {{"import-csv", path("good.csv"), path("base.dat")}, 1},
        {{"export-csv", path("not.dat"), path("x.csv")}, 2},
        {{"import-csv", path("good.csv"), path("not.dat"), path("x.dat")}, 2},
        {{"export-csv", path("missing.dat"), path("x.csv")}, 3},
        {{"import-csv", path("missing.csv"), path("base.dat"), path("x.dat")}, 3},
        {{"import-csv", dir_.path(), path("base.dat"), path("x.dat")}, 3}, // a folder cannot be read
        {{"import-csv", path("good.csv"), path("base.dat"), path("no/such/folder/x.dat")}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // The wording is left open here; a failure just may not be silent.
        EXPECT_FALSE(run.err.isEmpty());
    }
    // Checked once after the loop, since the failing cases share these two names and none of them
    // may create either.
    EXPECT_FALSE(QFile::exists(path("x.csv")));
    EXPECT_FALSE(QFile::exists(path("x.dat")));

    const CliRun help = RunCli({"import-csv", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: zqp3-cli import-csv IN.csv BASE.dat OUT.dat"));
}

} // namespace
