/*
 * Checks how a channel list in CSV form becomes channel records. Most tests build a small file
 * from a header and rows, import it into a ProgramState and compare the channel's English texts,
 * the warnings or the problems with exact expected strings. Three outcomes are told apart: values
 * stored as given, values adjusted with a warning, and files refused with the radio image left as
 * it was. The last tests start from raw records or full exports and check that export and import
 * fit together without rewriting what has not changed.
 */
#include "ChannelCsvTestSupport.h"

#include "channellist/ChannelCsvExport.h"
#include "texts/StringTable.h"

#include <gtest/gtest.h>

namespace {
// Eight columns, which the bad-row cases count on: their messages about the number of fields name
// this width.
const QString kShortHeader = QStringLiteral("Location,Frequency,Duplex,Offset,Tone,rToneFreq,Name,Power");

// An image with channel 1 programmed, so that "untouched" has something to keep.
ProgramState stateWithAChannel()
{
    ProgramState state;
    program(state, 1, {.rx = "145.50000", .dec = "D023N", .enc = "D023N", .alias = "KEEP"});
    return state;
}
} // namespace

// Column names match in any case and order, and the unknown column is skipped without a warning.
// The second row leaves mode empty, which gives the default width rather than a problem.
TEST(ChannelCsvImport, ColumnsByNameInAnyOrderMissingOnesTakeTheNewChannelDefaults)
{
    ProgramState state = stateWithAChannel();
    const ChannelCsvImport result = ImportChannelCsv(
        state, csvFile("frequency,Whatever,LOCATION,mode", {"433.125,ignored,7,nfm", "146.52,,8,"}));
    ASSERT_TRUE(result.imported) << problemTexts(result).join('\n').toStdString();
    EXPECT_EQ(result.channels, 2);
    EXPECT_TRUE(result.warnings.isEmpty());
    EXPECT_EQ(englishTexts(state, 7), (Channel{.rx = "433.12500", .bandwidth = "Narrow"}.texts()));
    EXPECT_EQ(englishTexts(state, 8), (Channel{.rx = "146.52000"}.texts()));
    EXPECT_EQ(englishTexts(state, 1)[ChannelColumn::Alias], "KEEP") << "channels not named stay";
}

// Channel 4 is already programmed and channel 5 is new, so one list shows both rules: a missing
// column keeps an existing value and gives a new channel its default.
TEST(ChannelCsvImport, ARowSetsTheColumnsItHasKeepingTheRestAndTheRecordBitsTheGridDoesNotShow)
{
    ProgramState state;
    program(state, 4,
            {.rx = "145.50000",
             .tx = "146.10000",
             .dec = "88.5",
             .enc = "88.5",
             .power = "Low",
             .vox = "On",
             .alias = "OLD"});
    const int at = ProgramState::ChannelRecordOffset(4);
    // Cleared before the import so that the checks at the end can tell whether the import set them
    // again.
    state.RadioImage[at + 5] &= ~0x20; // bits no window shows
    state.RadioImage[at + 8] &= ~0x04;
    // Columns that are there set the channel, empty ones to the defaults;
    // those the list lacks keep what the channel holds.
    const ChannelCsvImport result =
        ImportChannelCsv(state, csvFile("Location,Frequency,Tone,Power", {"4,145.6,,Mid", "5,145.7,,"}));
    ASSERT_TRUE(result.imported) << problemTexts(result).join('\n').toStdString();
    // Without a Duplex column the shift is kept, not the transmit frequency: 145.5 and 146.1 are
    // 0.6 apart, so the new 145.6 goes with 146.2. The Tone column is there but empty, so both
    // 88.5 tones go.
    EXPECT_EQ(
        englishTexts(state, 4),
        (Channel{.rx = "145.60000", .tx = "146.20000", .power = "Mid", .vox = "On", .alias = "OLD"}.texts()));
    EXPECT_EQ(englishTexts(state, 5), (Channel{.rx = "145.70000"}.texts())) << "a new channel: the defaults";
    EXPECT_EQ(state.RadioImage[at + 5] & 0x20, 0);
    EXPECT_EQ(state.RadioImage[at + 8] & 0x04, 0);
    // Channel 4 was the one channel held before, and the list names it, so no channel counts as
    // kept.
    EXPECT_EQ(result.keptChannels, 0);
    // The names come in the order of the full header. TStep and Comment are missing from the list
    // as well but are not reported.
    EXPECT_EQ(result.absentColumns,
              (QStringList{"Name", "Duplex", "Offset", "rToneFreq", "cToneFreq", "DtcsCode", "DtcsPolarity",
                           "RxDtcsCode", "CrossMode", "Mode", "Skip", "BeatShift", "BCL", "VOX", "Option"}));
}

// The note on kept channels comes first and the one on missing columns last. Language 0 is English
// and 1 Chinese; the column names stay as they are in both.
TEST(ChannelCsvImport, NotesNameTheChannelsKeptAndTheColumnsMissingInEitherLanguage)
{
    ProgramState state = stateWithAChannel();
    program(state, 2, {.rx = "146.00000"});
    program(state, 3, {.rx = "147.00000"});
    const ChannelCsvImport result =
        ImportChannelCsv(state, csvFile("Location,Frequency,Name", {"1,145.5,KEEP"}));
    ASSERT_TRUE(result.imported);
    // Channels 1 to 3 are programmed and the list has only channel 1, so two are kept.
    EXPECT_EQ(result.keptChannels, 2);
    EXPECT_EQ(ChannelCsvImportNotes(result, 0).constFirst(),
              "2 channels of the data file are not in the list and were kept");
    EXPECT_EQ(ChannelCsvImportNotes(result, 1).constFirst(),
              QStringLiteral(u"数据文件中有 2 个信道不在列表中，已保留"));
    // Name is in the header, so the first missing column is Duplex.
    EXPECT_TRUE(ChannelCsvImportNotes(result, 1).constLast().startsWith(
        QStringLiteral(u"列表没有 Duplex, Offset, ")));

    // The whole list of a full export: nothing to note.
    const ChannelCsvImport whole = ImportChannelCsv(state, ExportChannelCsv(state.RadioImage));
    ASSERT_TRUE(whole.imported);
    EXPECT_TRUE(ChannelCsvImportNotes(whole, 0).isEmpty());
    // A refused list notes nothing.
    EXPECT_TRUE(ChannelCsvImportNotes(ImportChannelCsv(state, "Location,Frequency\n0,145\n"), 0).isEmpty());
}

// The header decides the separator for the whole file, and a row of nothing but separators and
// spaces counts as empty. Each case must end in the same channel 3.
TEST(ChannelCsvImport, SpreadsheetSeparatorsAndEmptyRowsAreRead)
{
    struct Case {
        const char *what;
        const char *file;
    };
    // The names "A;B" and "A,B" also end up as AB, because the separator characters are not in the
    // alias alphabet. In the semicolon list a comma does not split the field.
    const Case cases[] = {
        {"semicolons", "Location;Frequency;Name\n3;145.5;\"A;B\"\n"},
        {"tabs", "Location\tFrequency\tName\n3\t145.5\tAB\n"},
        {"empty rows between", "Location,Frequency,Name\n,,\n3,145.5,AB\n , ,\n\n"},
        {"empty rows before the header", ";;\nLocation;Frequency;Name\n;;\n3;145.5;AB\n"},
        {"a comma in a name of a semicolon list", "Location;Frequency;Name\n3;145.5;A,B\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramState state;
        const ChannelCsvImport result = ImportChannelCsv(state, QByteArray(c.file));
        ASSERT_TRUE(result.imported) << problemTexts(result).join('\n').toStdString();
        EXPECT_EQ(result.channels, 1);
        EXPECT_EQ(englishTexts(state, 3), (Channel{.rx = "145.50000", .alias = "AB"}.texts()));
    }
}

// A frequency goes to the nearest step of the 5 or 6.25 kHz raster, and a warning is given when
// that changes its value. The offset is applied first and the resulting transmit frequency is then
// fitted to the raster of the receive frequency.
TEST(ChannelCsvImport, FrequenciesFollowTheGridsTyping)
{
    struct Case {
        const char *row; // Location,Frequency,Duplex,Offset
        const char *rx;
        const char *tx;
        const char *warning; // "" when none
    };
    // 446.0031 shows the rule. Alone it goes to 446.005, 1.9 kHz away. As the transmit frequency
    // of 446.00625 it must stay on 6.25 kHz steps and goes to 446.000. With 496.275, which is on
    // both rasters, 495.3681 is on neither and goes to 495.37, although 495.36875 is nearer.
    const Case cases[] = {
        {"1,446.0031,,", "446.00500", "446.00500",
         "line 2: Frequency: \"446.0031\" is stored as \"446.00500\""},
        {"1,446.0063,,", "446.00625", "446.00625",
         "line 2: Frequency: \"446.0063\" is stored as \"446.00625\""},
        {"1,446.00625,+,0.0125", "446.00625", "446.01875", ""},
        // The transmit frequency goes on the receive frequency's raster.
        {"1,446.00625,split,446.0031", "446.00625", "446.00000",
         "line 2: Offset: \"446.003100\" is stored as \"446.00000\""},
        {"1,446.005,split,446.0031", "446.00500", "446.00500",
         "line 2: Offset: \"446.003100\" is stored as \"446.00500\""},
        // A receive frequency on both rasters keeps a transmit frequency on
        // the 6.25 kHz raster, as a radio may hold it.
        {"1,496.275,-,0.90625", "496.27500", "495.36875", ""},
        {"1,496.275,split,495.3681", "496.27500", "495.37000",
         "line 2: Offset: \"495.368100\" is stored as \"495.37000\""},
        {"1,550,-,450", "550.00000", "100.00000", ""}, // both limits are in the band
        {"1, 145.5 ,+,0.6", "145.50000", "146.10000", ""},
        {"1,145.5,,7.6", "145.50000", "145.50000", ""}, // no duplex: the offset is not read
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        ProgramState state;
        const ChannelCsvImport result =
            ImportChannelCsv(state, csvFile("Location,Frequency,Duplex,Offset", {QString::fromUtf8(c.row)}));
        ASSERT_TRUE(result.imported) << problemTexts(result).join('\n').toStdString();
        EXPECT_EQ(englishTexts(state, 1)[ChannelColumn::Receive], c.rx);
        EXPECT_EQ(englishTexts(state, 1)[ChannelColumn::Transmit], c.tx);
        // An empty expected text also proves that no warning was given, since the joined list is
        // then empty.
        EXPECT_EQ(warningTexts(result).join('\n'), QString::fromUtf8(c.warning));
    }
}

// The name is put in upper case, characters outside the alphabet are dropped, and the rest is cut
// to five. A name that cannot be kept is adjusted with a warning and does not refuse the file.
TEST(ChannelCsvImport, NamesAreTakenInUpperCaseInTheAliasAlphabetWithAWarning)
{
    struct Case {
        const char *name; // as the CSV field holds it
        const char *alias;
        const char *warning;
    };
    // The order of the steps shows in "Grüße": upper case gives GRÜSSE, without the Ü it is GRSSE,
    // and these five letters fit. Cutting before dropping would leave GRSS.
    const Case cases[] = {
        {"CALL", "CALL", ""},
        {"A-*+_", "A-*+_", ""},
        {"rpt1", "RPT1", "line 2: Name: \"rpt1\" is stored as \"RPT1\""},
        {"LONGNAME", "LONGN", "line 2: Name: \"LONGNAME\" is stored as \"LONGN\""},
        {"\"W,X.Y\"", "WXY", "line 2: Name: \"W,X.Y\" is stored as \"WXY\""},
        {"Grüße", "GRSSE", "line 2: Name: \"Grüße\" is stored as \"GRSSE\""},
        {"频道", "", "line 2: Name: \"频道\" is stored as \"\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramState state;
        const ChannelCsvImport result = ImportChannelCsv(
            state, csvFile("Location,Frequency,Name", {"1,145.5," + QString::fromUtf8(c.name)}));
        ASSERT_TRUE(result.imported);
        EXPECT_EQ(englishTexts(state, 1)[ChannelColumn::Alias], QString::fromUtf8(c.alias));
        EXPECT_EQ(warningTexts(result).join('\n'), QString::fromUtf8(c.warning));
    }
}

// The cross mode "->Tone" has nothing before the arrow, so no transmit tone is asked for. The
// import fills in 67.0 and says so in a warning instead of refusing the row.
TEST(ChannelCsvImport, AReceiveToneAloneGoesOutWithTheFirstCtcssTone)
{
    ProgramState state;
    const ChannelCsvImport result = ImportChannelCsv(
        state, csvFile("Location,Frequency,Tone,cToneFreq,CrossMode", {"1,145.5,Cross,100.0,->Tone"}));
    ASSERT_TRUE(result.imported);
    EXPECT_EQ(englishTexts(state, 1)[ChannelColumn::Decode], "100.0");
    EXPECT_EQ(englishTexts(state, 1)[ChannelColumn::Encode], "67.0");
    EXPECT_EQ(warningTexts(result),
              QStringList{"line 2: Tone: a receive tone needs a transmit tone: 67.0 is sent"});
}

// Without a Duplex column a signed offset gives its own direction, and an unsigned one other than
// zero is refused rather than guessed. With Duplex the sign may repeat the direction but not
// contradict it.
TEST(ChannelCsvImport, AnOffsetWithoutDuplexGoesTheWayItsSignSaysAndAnUnsignedOneIsAProblem)
{
    struct Case {
        const char *header;
        const char *row;
        const char *tx;      // nullptr: refused
        const char *problem; // "" when none
    };
    const char *withoutDuplex = "Location,Frequency,Offset";
    const char *withDuplex = "Location,Frequency,Duplex,Offset";
    // Duplex "-" with -0.600 gives 146.34, so the two minus signs do not cancel. With split the
    // Offset is itself the transmit frequency, which is why a sign makes it invalid there.
    const Case cases[] = {
        {withoutDuplex, "1,146.94,-0.600", "146.34000", ""},
        {withoutDuplex, "1,444.0,+5.0", "449.00000", ""},
        {withoutDuplex, "1,146.52,0", "146.52000", ""}, // no offset: nothing to say
        {withoutDuplex, "1,146.52,", "146.52000", ""},
        {withoutDuplex, "1,146.94,0.600", nullptr,
         "line 2: Offset: \"0.600\" has no sign: without a Duplex column the offset's sign gives the "
         "direction "
         "(-0.600 below, +5.0 above)"},
        {withoutDuplex, "1,146.94,-x", nullptr, "line 2: Offset: \"-x\" is not a number"},
        {withDuplex, "1,146.94,-,-0.600", "146.34000", ""},
        {withDuplex, "1,444,+,+5", "449.00000", ""},
        {withDuplex, "1,146.94,+,-0.600", nullptr,
         "line 2: Offset: \"-0.600\" goes the other way than Duplex \"+\""},
        {withDuplex, "1,146.94,split,-146.34", nullptr, "line 2: Offset: \"-146.34\" is not a number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.header) + " / " + c.row);
        ProgramState state = stateWithAChannel();
        const MemoryImage before = state.RadioImage;
        const ChannelCsvImport result =
            ImportChannelCsv(state, csvFile(QString::fromUtf8(c.header), {QString::fromUtf8(c.row)}));
        // A null tx marks a row that must be refused, so one table covers both outcomes.
        EXPECT_EQ(result.imported, c.tx != nullptr);
        EXPECT_EQ(problemTexts(result).join('\n'), QString::fromUtf8(c.problem));
        if (c.tx)
            EXPECT_EQ(englishTexts(state, 1)[ChannelColumn::Transmit], c.tx);
        else
            EXPECT_TRUE(state.RadioImage == before);
    }
}

TEST(ChannelCsvImport, AnyBadRowLeavesTheImageUntouchedAndNamesLineColumnAndReason)
{
    struct Case {
        const char *row; // Location,Frequency,Duplex,Offset,Tone,rToneFreq,Name,Power
        const char *problem;
    };
    // Some rows are near misses. "145,5" with a decimal comma splits into two fields, so the 5 is
    // reported under Duplex. 1e2 would be 100 MHz and in the band, but exponents are not accepted.
    // Offsets are checked by their result: 145.5 + 500 is 645.5 MHz, outside the band.
    const Case cases[] = {
        {"0,145.5,,,,,,", "line 3: Location: 0 is outside 1–128"},
        {"129,145.5,,,,,,", "line 3: Location: 129 is outside 1–128"},
        {"x,145.5,,,,,,", "line 3: Location: \"x\" is not a number"},
        {",145.5,,,,,,", "line 3: Location: \"\" is not a number"},
        {"-1,145.5,,,,,,", "line 3: Location: \"-1\" is not a number"},
        {"2,145,5,,,,,", "line 3: Duplex: \"5\" is not one of: \"\", +, -, split"},
        {"2,,,,,,,", "line 3: Frequency: \"\" is not a number"},
        {"2,14o.5,,,,,,", "line 3: Frequency: \"14o.5\" is not a number"},
        {"2,1e2,,,,,,", "line 3: Frequency: \"1e2\" is not a number"},
        {"2,600,,,,,,", "line 3: Frequency: 600 MHz is outside the band 100–550 MHz"},
        {"2,99.99999,,,,,,", "line 3: Frequency: 99.99999 MHz is outside the band 100–550 MHz"},
        {"2,145.5,+,500,,,,", "line 3: Offset: 645.500000 MHz is outside the band 100–550 MHz"},
        {"2,145.5,-,100,,,,", "line 3: Offset: 45.500000 MHz is outside the band 100–550 MHz"},
        {"2,145.5,-,0.6.1,,,,", "line 3: Offset: \"0.6.1\" is not a number"},
        {"2,145.5,off,,,,,", "line 3: Duplex: the radio cannot switch its transmitter off"},
        {"2,145.5,,,Tone,88.6,,", "line 3: rToneFreq: tone 88.6 is not in the tone list"},
        {"2,145.5,,,DCS,,,", "line 3: Tone: \"DCS\" is not one of: \"\", Tone, TSQL, DTCS, Cross"},
        {"2,145.5,,,,,,5W", "line 3: Power: \"5W\" is not one of: High, Mid, Low"},
        {"2,145.5,,,,,,Mid,", "line 3: 9 fields where the header has 8"},
        {"2,145.5", "line 3: 2 fields where the header has 8"},
        {"2,145.5,,,,,\"open,", "line 3: a quote is not closed"},
        {"2,145.5,,,,,x\"y\",", "line 3: a quote in the wrong place"},
        {"1,146,,,,,,", "line 3: Location: channel 1 is already set on line 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        ProgramState state = stateWithAChannel();
        const MemoryImage before = state.RadioImage;
        const ChannelCsvImport result =
            ImportChannelCsv(state, csvFile(kShortHeader, {"1,145.5,,,,,,", QString::fromUtf8(c.row)}));
        EXPECT_FALSE(result.imported);
        // The whole list is compared, so a bad row may not cause follow-on problems from the
        // fields after it.
        EXPECT_EQ(problemTexts(result), QStringList{QString::fromUtf8(c.problem)});
        EXPECT_TRUE(state.RadioImage == before);
    }
}

// Reading goes on after a bad field and after a bad row, so the user sees the problems of the file
// in one go. They are listed by line and, within a line, by column.
TEST(ChannelCsvImport, EveryProblemOfTheFileIsListedInEitherLanguage)
{
    ProgramState state = stateWithAChannel();
    const MemoryImage before = state.RadioImage;
    const QByteArray file = csvFile(
        "Location,Frequency,Mode,Skip,BeatShift,BCL,VOX,Option",
        {"1,145.5,AM,P,3,yes,1,Off", "2,433.5,FM,,Off,Off,Off,Off", "3,146.5,NFM,S,2,on,OFF,encrypt"});
    const ChannelCsvImport result = ImportChannelCsv(state, file);
    EXPECT_FALSE(result.imported);
    EXPECT_TRUE(state.RadioImage == before);
    EXPECT_EQ(problemTexts(result),
              (QStringList{
                  "line 2: Mode: \"AM\" is not one of: FM, NFM",
                  "line 2: Skip: \"P\" is not one of: \"\", S",
                  "line 2: BeatShift: \"3\" is not one of: Off, 1, 2",
                  "line 2: BCL: \"yes\" is not one of: On, Off",
                  "line 2: VOX: \"1\" is not one of: On, Off",
                  "line 4: Option: \"encrypt\" is not one of: Off, Compand, Scramble",
              }));
    EXPECT_EQ(ChannelCsvProblemText(result.problems.constFirst(), 1),
              QStringLiteral(u"第 2 行: Mode: “AM”不是以下之一：FM, NFM"));
    // When the problem limit is not reached, the details are just the problem texts, without a
    // closing note.
    EXPECT_EQ(ChannelCsvImportDetails(result, 0), problemTexts(result));
}

// The header is the first line that is not blank, and its number counts the blank ones before it.
// If some columns are known, the message names what is missing or doubled; if none is, it shows
// how the line was split.
TEST(ChannelCsvImport, HeaderProblems)
{
    struct Case {
        const char *file;
        const char *problems;
    };
    // "|" is not a separator, so that header is read as one column. The message cuts a long column
    // name after 24 characters and lists at most eight names, which is why the ninth column "i"
    // appears as "…".
    const Case cases[] = {
        {"", "the file has no header line"},
        {"\n\r\n\n", "the file has no header line"},
        {"Name,Power\n1,High\n",
         "line 1: the header has no column Location\n"
         "line 1: the header has no column Frequency"},
        {"\nLocation,frequency,FREQUENCY\n", "line 2: column Frequency appears twice in the header"},
        {"Location,\"Frequency\n", "line 1: a quote is not closed"},
        // Nothing known: how the header was read.
        {"Location|Frequency\n7|438.65\n",
         "line 1: no column of the header is known; read with commas between the columns it has "
         "“Location|Frequency” (Location and Frequency are needed)"},
        {"Kanal;Frequenz;Name des Kanals mit vielen Worten\n",
         "line 1: no column of the header is known; read with semicolons between the columns it has "
         "“Kanal”, “Frequenz”, “Name des Kanals mit viel…” (Location and Frequency are needed)"},
        {"a\tb\tc\td\te\tf\tg\th\ti\n",
         "line 1: no column of the header is known; read with tabs between the columns it has "
         "“a”, “b”, “c”, “d”, “e”, “f”, “g”, “h”, … (Location and Frequency are needed)"},
        // An empty row with more cells than the header is not one a
        // spreadsheet writes.
        {"Location,Frequency\n,,\n", "line 2: 3 fields where the header has 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ProgramState state;
        const ChannelCsvImport result = ImportChannelCsv(state, QByteArray(c.file));
        EXPECT_FALSE(result.imported);
        EXPECT_EQ(problemTexts(result).join('\n'), QString::fromUtf8(c.problems));
    }
}

// The byte order mark has to be removed before the header is read, or the first column would not
// match Location. Blank lines with CR LF are skipped, and the comma in the quoted name does not
// split the row.
TEST(ChannelCsvImport, ByteOrderMarkCrLfAndBlankLinesAreRead)
{
    ProgramState state;
    // The escape \xBF ends at the L because that is not a hexadecimal digit. A header starting
    // with a letter from A to F would have to be split off into its own literal.
    const QByteArray file = "\xEF\xBB\xBFLocation,Frequency,Name\r\n\r\n3,145.5,\"A,B\"\r\n\r\n";
    const ChannelCsvImport result = ImportChannelCsv(state, file);
    ASSERT_TRUE(result.imported) << problemTexts(result).join('\n').toStdString();
    EXPECT_EQ(result.channels, 1);
    EXPECT_EQ(englishTexts(state, 3)[ChannelColumn::Alias], "AB");
}

// A list without rows is accepted and is not taken as an order to clear the channels: the
// programmed channel 1 stays.
TEST(ChannelCsvImport, AHeaderWithoutRowsChangesNothing)
{
    ProgramState state = stateWithAChannel();
    const MemoryImage before = state.RadioImage;
    const ChannelCsvImport result = ImportChannelCsv(state, csvFile(fullHeader(), {}));
    EXPECT_TRUE(result.imported);
    EXPECT_EQ(result.channels, 0);
    EXPECT_TRUE(state.RadioImage == before);
}

// The import compares a row with what the channel holds by value and writes the record only when
// something differs. Rewriting it would turn the radio's own form into this program's and change
// bytes the user did not touch.
TEST(ChannelCsvImport, ARowThatSaysWhatTheChannelHoldsLeavesItsRecordAlone)
{
    // A record in a form this program does not write (raster code 0, byte 9
    // bit 4 set, a transmit offset of 0x0000 for "on the receive frequency"),
    // as read from a radio: storing it through the grid would rewrite it.
    ProgramState state;
    const RecordBytes radio = {0x05, 0xAF, 0x60, 0x00, 0x00, 0xC0, 0x00,
                               0x00, 0xFB, 0x16, 0x35, 0x20, 0x7F, 0xFC};
    const int at = ProgramState::ChannelRecordOffset(9);
    for (int k = 0; k < ChannelRecordSize; ++k)
        state.RadioImage[at + k] = radio[static_cast<size_t>(k)];
    const MemoryImage before = state.RadioImage;
    const QByteArray file = ExportChannelCsv(state.RadioImage);
    // Confirms that the export can read this form, so that the import below really gets a row for
    // channel 9.
    ASSERT_TRUE(file.contains("\n9,CH1,145.500000,")) << file.toStdString();

    const ChannelCsvImport same = ImportChannelCsv(state, file);
    ASSERT_TRUE(same.imported);
    EXPECT_TRUE(state.RadioImage == before);

    // The same values written differently still change nothing.
    QByteArray reformatted = file;
    // 145.5 for 145.500000 and ch1 for CH1 are other texts for the same values, so comparing the
    // fields as text would wrongly see a change.
    reformatted.replace("145.500000", "145.5").replace(",CH1,", ",ch1,");
    const ChannelCsvImport written = ImportChannelCsv(state, reformatted);
    ASSERT_TRUE(written.imported);
    EXPECT_EQ(written.warnings.size(), 1); // the name's case
    EXPECT_TRUE(state.RadioImage == before);
}

// Here the target is a new image, so the record is built from the list alone and cannot be left as
// it was. The Offset of 0.90625 below 496.275 gives 495.36875, which has to survive although the
// receive frequency would also fit the 5 kHz raster.
TEST(ChannelCsvImport, AChannelOnTheFineRasterAt25KHzReadsIntoANewImageAsExported)
{
    // Set up on the radio: receive 496.275 MHz (on both rasters) on the
    // 6.25 kHz raster, transmit 495.36875 MHz. Found by the channel list
    // fuzz target: the transmit frequency came back as 495.37 MHz.
    ProgramState radio;
    const RecordBytes record = {0x13, 0x62, 0x8C, 0x00, 0x09, 0x81, 0x0E,
                                0x1E, 0x24, 0x95, 0xF3, 0x31, 0xAF, 0xBF};
    const int at = ProgramState::ChannelRecordOffset(40);
    for (int k = 0; k < ChannelRecordSize; ++k)
        radio.RadioImage[at + k] = record[static_cast<size_t>(k)];
    const QByteArray file = ExportChannelCsv(radio.RadioImage);
    ASSERT_TRUE(file.contains("\n40,6,496.275000,-,0.906250,")) << file.toStdString();

    ProgramState fresh;
    const ChannelCsvImport result = ImportChannelCsv(fresh, file);
    ASSERT_TRUE(result.imported) << problemTexts(result).join('\n').toStdString();
    // A warning here would mean that a frequency was moved to another raster step.
    EXPECT_TRUE(result.warnings.isEmpty()) << warningTexts(result).join('\n').toStdString();
    EXPECT_EQ(englishTexts(fresh, 40)[ChannelColumn::Transmit], "495.36875");
    // The second export has to repeat the first byte for byte, which covers the columns not
    // checked one by one.
    EXPECT_EQ(ExportChannelCsv(fresh.RadioImage), file);
}

// The list is in English whatever the window shows, so the language index must affect neither how
// choices are read nor which bytes are stored.
TEST(ChannelCsvImport, AChineseWindowImportsTheSameChannels)
{
    ProgramState english;
    ProgramState chinese;
    chinese.LanguageIndex = 1;
    // The row is written just as the export writes it, with six decimals and each column filled as
    // the export would, so that the last check can compare the exported bytes with this file.
    const QByteArray file = csvFile(fullHeader(),
                                    {"2,NAME,145.650000,-,0.600000,Tone,88.5,88.5,023,NN,023,"
                                     "Tone->Tone,NFM,5.00,S,Mid,,1,On,On,Compand"});
    ASSERT_TRUE(ImportChannelCsv(english, file).imported);
    ASSERT_TRUE(ImportChannelCsv(chinese, file).imported);
    // The import must not leave the state switched to English after reading the English choices.
    EXPECT_EQ(chinese.LanguageIndex, 1);
    EXPECT_TRUE(chinese.RadioImage == english.RadioImage);
    EXPECT_EQ(ExportChannelCsv(chinese.RadioImage), file);
}
