/*
 * Checks how channels turn into rows of a CSV file and back, first for the tone columns alone and
 * then for whole rows. The tone tests pass a decode and encode pair through CsvToneFieldsOf and
 * ReadCsvTones, comparing tone list indexes, and feed the reader odd or wrong fields. The channel
 * tests store a channel in a ProgramState, export its image, compare the text with a fixed line
 * and import it into a second state. Fixed tables pin the exact text, which a round trip alone
 * could not do.
 */
#include "ChannelCsvTestSupport.h"

#include "channellist/ChannelCsvExport.h"
#include "channellist/ChannelCsvTones.h"
#include "channellist/CsvText.h"
#include "model/ToneList.h"

#include <gtest/gtest.h>

namespace {
// Encode, the transmit side, fills rToneFreq, DtcsCode, the first polarity letter and the left of
// CrossMode; decode fills cToneFreq, RxDtcsCode, the second letter and the right. So decode D050I
// with encode 71.9 gives Tone->DTCS, 71.9, RxDtcsCode 050 and polarity NR. Columns a pair does not
// need hold 88.5, 023 or N. Equal codes with different polarity, as in D023N and D023I, are
// written as Cross, not DTCS.
struct ToneCase {
    const char *decode;
    const char *encode;
    CsvToneFields fields; // Tone, rToneFreq, cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode
};

// One line per kind of pair, every CrossMode and polarity among them.
const ToneCase kToneCases[] = {
    {"None", "None", {"", "88.5", "88.5", "023", "NN", "023", "Tone->Tone"}},
    {"None", "100.0", {"Tone", "100.0", "88.5", "023", "NN", "023", "Tone->Tone"}},
    {"67.0", "67.0", {"TSQL", "67.0", "67.0", "023", "NN", "023", "Tone->Tone"}},
    {"254.1", "254.1", {"TSQL", "254.1", "254.1", "023", "NN", "023", "Tone->Tone"}},
    {"D023N", "D023N", {"DTCS", "88.5", "88.5", "023", "NN", "023", "Tone->Tone"}},
    {"D754I", "D754I", {"DTCS", "88.5", "88.5", "754", "RR", "754", "Tone->Tone"}},
    {"100.0", "88.5", {"Cross", "88.5", "100.0", "023", "NN", "023", "Tone->Tone"}},
    {"D017N", "88.5", {"Cross", "88.5", "88.5", "023", "NN", "017", "Tone->DTCS"}},
    {"D050I", "71.9", {"Cross", "71.9", "88.5", "023", "NR", "050", "Tone->DTCS"}},
    {"123.0", "D025I", {"Cross", "88.5", "123.0", "025", "RN", "023", "DTCS->Tone"}},
    {"88.5", "None", {"Cross", "88.5", "88.5", "023", "NN", "023", "->Tone"}},
    {"D031I", "None", {"Cross", "88.5", "88.5", "023", "NR", "031", "->DTCS"}},
    {"None", "D031I", {"Cross", "88.5", "88.5", "031", "RN", "023", "DTCS->"}},
    {"D023N", "D023I", {"Cross", "88.5", "88.5", "023", "RN", "023", "DTCS->DTCS"}},
    {"D023N", "D025N", {"Cross", "88.5", "88.5", "025", "NN", "023", "DTCS->DTCS"}},
};

// Language 0 is English, so the case texts must be spelled as the English tone list has them, such
// as "None" or "D023N".
int tone(const char *text) { return ToneIndexOfText(0, QString::fromLatin1(text)); }
} // namespace

TEST(ChannelCsvTones, EachKindOfPairBothWays)
{
    for (const ToneCase &c : kToneCases) {
        SCOPED_TRACE(std::string(c.decode) + " / " + c.encode);
        EXPECT_EQ(CsvToneFieldsOf(tone(c.decode), tone(c.encode)), c.fields);
        // Reads the table's fields, not the exporter's result, so the same mistake in writer and
        // reader cannot cancel out.
        const CsvTones back = ReadCsvTones(c.fields, 2);
        EXPECT_TRUE(back.problems.isEmpty());
        EXPECT_EQ(back.decode, tone(c.decode));
        EXPECT_EQ(back.encode, tone(c.encode));
    }
}

// This shows only that writer and reader agree with each other; the table above fixes what the
// columns must say. Asserts end the test at the first bad pair instead of reporting a failure for
// thousands of them.
TEST(ChannelCsvTones, EveryPairOfTheToneListComesBack)
{
    for (int decode = 0; decode < ToneCount; ++decode) {
        for (int encode = 0; encode < ToneCount; ++encode) {
            const CsvTones back = ReadCsvTones(CsvToneFieldsOf(decode, encode), 2);
            ASSERT_TRUE(back.problems.isEmpty()) << decode << " " << encode;
            ASSERT_EQ(back.decode, decode) << encode;
            ASSERT_EQ(back.encode, encode) << decode;
        }
    }
}

TEST(ChannelCsvTones, ReadingIsLenientWhereNothingIsLost)
{
    struct Case {
        CsvToneFields fields;
        const char *decode;
        const char *encode;
    };
    // The Tone column decides which others are read: with Tone empty, even "bad" and "XX" raise no
    // problem. In the DTCS row "23" is read as 023, "nr" gives encode N and decode R, and the 999
    // in RxDtcsCode is ignored.
    const Case cases[] = {
        {{"tsql", "zzz", "67", "", "", "", ""}, "67.0", "67.0"}, // case; unused columns not read
        {{"Tone", "88.50", "", "", "", "", ""}, "None", "88.5"},
        {{"DTCS", "", "", "23", "nr", "999", ""}, "D023I", "D023N"}, // polarity per side
        {{"Cross", "", " 100.0 ", "", "NN", "", "->tone"}, "100.0", "None"},
        {{"", "bad", "bad", "bad", "XX", "bad", "bad"}, "None", "None"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fields.tone.toStdString() + " " + c.fields.crossMode.toStdString());
        const CsvTones back = ReadCsvTones(c.fields, 2);
        EXPECT_TRUE(back.problems.isEmpty())
            << ChannelCsvProblemTexts(back.problems, 0).join(';').toStdString();
        EXPECT_EQ(back.decode, tone(c.decode));
        EXPECT_EQ(back.encode, tone(c.encode));
    }
}

TEST(ChannelCsvTones, UnknownTonesAndCodesAreProblemsOfTheirColumn)
{
    struct Case {
        CsvToneFields fields;
        const char *problem;
    };
    // Leniency ends where a value would have to be guessed: "88.50" is read as 88.5, but 88.55 is
    // not rounded to it, and "23" may lack its zero while "0231" is refused. An empty field is an
    // error only if the row's mode needs it.
    const Case cases[] = {
        {{"Tone", "88.6", "", "", "NN", "", ""}, "line 7: rToneFreq: tone 88.6 is not in the tone list"},
        {{"TSQL", "", "88.55", "", "NN", "", ""}, "line 7: cToneFreq: tone 88.55 is not in the tone list"},
        {{"Tone", "eighty", "", "", "NN", "", ""}, "line 7: rToneFreq: \"eighty\" is not a number"},
        {{"DTCS", "", "", "024", "NN", "", ""}, "line 7: DtcsCode: DCS code 024 is not in the list"},
        {{"DTCS", "", "", "0231", "NN", "", ""}, "line 7: DtcsCode: DCS code 0231 is not in the list"},
        {{"Cross", "", "", "", "NN", "089", "Tone->DTCS"}, "line 7: rToneFreq: \"\" is not a number"},
        {{"DTCS", "", "", "023", "NX", "", ""}, "line 7: DtcsPolarity: \"NX\" is not one of: NN, NR, RN, RR"},
        {{"DCS", "", "", "", "", "", ""},
         "line 7: Tone: \"DCS\" is not one of: \"\", Tone, TSQL, DTCS, Cross"},
        {{"Cross", "", "", "", "", "", "Tone=>Tone"},
         "line 7: CrossMode: \"Tone=>Tone\" is not one of: Tone->Tone, Tone->DTCS, DTCS->Tone, ->Tone, "
         "->DTCS, DTCS->, DTCS->DTCS"},
        {{"Cross", "", "", "", "", "", "->"},
         "line 7: CrossMode: \"->\" is not one of: Tone->Tone, Tone->DTCS, DTCS->Tone, ->Tone, "
         "->DTCS, DTCS->, DTCS->DTCS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.problem);
        // The 7 is the file line number that the problem texts must show.
        const CsvTones back = ReadCsvTones(c.fields, 7);
        // Must be an assert, because constFirst below may not be called on an empty list.
        ASSERT_FALSE(back.problems.isEmpty());
        EXPECT_EQ(ChannelCsvProblemText(back.problems.constFirst(), 0), QString::fromUtf8(c.problem));
    }
    // Both sides of a Cross row are checked.
    const CsvTones both = ReadCsvTones({"Cross", "1", "", "", "NN", "999", "Tone->DTCS"}, 7);
    // The tone 1 and the code 999 each count, so reading does not stop at the first bad side.
    EXPECT_EQ(both.problems.size(), 2);
}

namespace {
// Offsets below 50 MHz are written as + or - with the difference: 150 to 199.995 gives
// +,49.995000. From 50 MHz on the row says split and holds the transmit frequency itself: 150 to
// 200 gives split,200.000000. The step is 5.00 where the frequency fits that raster, else 6.25, as
// for 446.00625.
struct LineCase {
    Channel channel;
    const char *line; // as exported at Location 5
};

// Every duplex case, raster, option value, flag and name shape; tones as
// the exporter writes them.
const LineCase kLineCases[] = {
    {{.rx = "145.50000"},
     "5,,145.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,Off,Off,Off,Off"},
    {{.rx = "145.65000", .tx = "145.05000", .enc = "88.5", .power = "Mid", .alias = "RPT1"},
     "5,RPT1,145.650000,-,0.600000,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,Mid,,Off,Off,Off,Off"},
    {{.rx = "438.65000",
      .tx = "431.05000",
      .dec = "67.0",
      .enc = "67.0",
      .beat = "Beat Shift2",
      .bcl = "On",
      .option = "Compand"},
     "5,,438.650000,-,7.600000,TSQL,67.0,67.0,023,NN,023,Tone->Tone,FM,5.00,,High,,2,On,Off,Compand"},
    {{.rx = "446.00625",
      .power = "Low",
      .bandwidth = "Narrow",
      .scan = "No",
      .beat = "Beat Shift1",
      .vox = "On",
      .option = "Scramble",
      .alias = "A-*+_"},
     "5,A-*+_,446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,S,Low,,1,Off,On,Scramble"},
    {{.rx = "462.56250", .tx = "467.56250", .dec = "D023N", .enc = "D023N"},
     "5,,462.562500,+,5.000000,DTCS,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,,Off,Off,Off,Off"},
    {{.rx = "150.00000", .tx = "199.99500", .dec = "D754I", .enc = "151.4", .alias = "X Y"},
     "5,X Y,150.000000,+,49.995000,Cross,151.4,88.5,023,NR,754,Tone->DTCS,FM,5.00,,High,,Off,Off,Off,Off"},
    {{.rx = "150.00000", .tx = "200.00000"},
     "5,,150.000000,split,200.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,Off,Off,Off,Off"},
    {{.rx = "450.00000", .tx = "150.00000", .enc = "D023I"},
     "5,,450.000000,split,150.000000,Cross,88.5,88.5,023,RN,023,DTCS->,FM,5.00,,High,,Off,Off,Off,Off"},
    {{.rx = "400.00000", .tx = "350.00000"},
     "5,,400.000000,split,350.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,Off,Off,Off,Off"},
    {{.rx = "100.00000", .tx = "550.00000", .dec = "136.5", .enc = "D432N"},
     "5,,100.000000,split,550.000000,Cross,88.5,136.5,432,NN,023,DTCS->Tone,FM,5.00,,High,,Off,Off,Off,Off"},
};
} // namespace

TEST(ChannelCsvMapping, ChannelsToLinesAndBack)
{
    for (const LineCase &c : kLineCases) {
        SCOPED_TRACE(c.line);
        ProgramState state;
        program(state, 5, c.channel);
        // Stops here if the codec did not keep a text of the case, so that a wrong table entry is
        // not taken for an export error.
        ASSERT_EQ(englishTexts(state, 5), c.channel.texts()) << "the case is a channel the grid can hold";

        const QByteArray exported = ExportChannelCsv(state.RadioImage);
        // Compares the whole file, which also shows that no other location was exported.
        EXPECT_EQ(exported, csvFile(fullHeader(), {QString::fromUtf8(c.line)}));

        ProgramState fresh;
        const ChannelCsvImport result = ImportChannelCsv(fresh, exported);
        ASSERT_TRUE(result.imported) << problemTexts(result).join('\n').toStdString();
        EXPECT_TRUE(result.warnings.isEmpty()) << warningTexts(result).join('\n').toStdString();
        EXPECT_EQ(englishTexts(fresh, 5), c.channel.texts());
        // Equal texts are not enough, since a record also has bits the grid never shows.
        EXPECT_EQ(recordOf(fresh, 5), recordOf(state, 5));
    }
}

TEST(ChannelCsvMapping, ExportWritesOnlyProgrammedChannelsInOrder)
{
    ProgramState state;
    // Location 128 is stored before 2, so the order of the lines must come from the location and
    // not from the order of storing.
    program(state, 128, {.rx = "433.50000", .alias = "LAST"});
    program(state, 2, {.rx = "145.50000"});
    // An alias typed into an empty row is kept in the record but is no channel.
    EncodeChannel(state, 3, Channel{.rx = "", .alias = "GHOST"}.texts());
    const QStringList lines = QString::fromUtf8(ExportChannelCsv(state.RadioImage)).split('\n');
    // Header, two channels and the empty piece after the final line break make four; the assert
    // also guards the indexing below.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], fullHeader());
    EXPECT_TRUE(lines[1].startsWith("2,,145.500000,"));
    EXPECT_TRUE(lines[2].startsWith("128,LAST,433.500000,"));
    EXPECT_EQ(lines[3], QString()) << "the last line ends with \\n";

    // An image with no channels still gives a header line.
    EXPECT_EQ(ExportChannelCsv(ProgramState().RadioImage), csvFile(fullHeader(), {}));
}
