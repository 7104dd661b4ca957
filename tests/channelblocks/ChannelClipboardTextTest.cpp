// Whole channels on the clipboard: copied as a tab-separated channel list,
// pasted through Import Channels from the highlighted channel on.
#include "SheetLayout.h"

#include "channelblocks/ChannelClipboardText.h"
#include "channelblocks/ClipboardHtml.h"
#include "channelblocks/DeleteModeSetting.h"
#include "channelblocks/TabText.h"
#include "channellist/ChannelCsvImport.h"
#include "support/ChannelRecords.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QSettings>
#include <QTemporaryDir>

#include <tuple>

using namespace ChannelColumn;

namespace {

// Channels as this program writes them, one of each kind that matters.
const QList<ChannelTexts> kChannels = {
    {"", "145.50000", "144.90000", "88.5", "88.5", "High", "Wide", "Yes", "Off", "Off", "Off", "Off", "RPT1"},
    {"", "446.00625", "446.00625", "D023N", "D754I", "Low", "Narrow", "No", "Beat Shift1", "On", "On",
     "Scramble", "PMR"},
    {"", "146.52500", "446.52500", "None", "67.0", "Mid", "Wide", "Yes", "Beat Shift2", "Off", "On",
     "Compand", ""},
    {"", "438.00000", "430.40000", "None", "127.3", "High", "Narrow", "Yes", "Off", "On", "Off", "Off",
     "A_+*"},
};

// Joins the grid's column titles of language index 1 with tabs, giving the header line that a copy
// of the whole grid would carry in that language.
QString ChineseHeader()
{
    QStringList names;
    for (int id : TextId::ChannelGridHeaders)
        names.append(LoadText(1, id));
    return names.join('\t');
}

// The inherited state_ and sheet_ are the side copied from, and Target is a second pair to paste
// into. A sheet shows what was last loaded from its state, so a test that encodes a channel or
// changes the language directly must call Load again before it uses the sheet.
class ChannelClipboard : public SheetLayout {
protected:
    // Channels 1 ... 4 of kChannels, channel 3 left empty between them.
    void LoadSource()
    {
        state_.BuildDefaultImage();
        // Position and channel number part after the gap: kChannels.at(2) goes to channel 4 and
        // kChannels.at(3) to channel 5.
        const QList<int> rows = {1, 2, 4, 5};
        for (qsizetype i = 0; i < kChannels.size(); ++i)
            EncodeChannel(state_, rows.at(i), kChannels.at(i));
        sheet_.Load(state_);
    }

    // A new image and its sheet, pasted into at firstRow.
    struct Target {
        ProgramState state;
        ChannelSheet sheet;
        Target() { sheet.Load(state); }
    };
    static ChannelPaste Paste(Target &target, int firstRow, const QString &text)
    {
        return PasteChannelsText(target.state, target.sheet, firstRow, text);
    }
};

// Copies five rows, pastes them at channel 1 and at channel 40, and compares both the raw records
// and the sheet's texts. A value lost in the text form fails the first comparison, a sheet that
// was not refreshed fails the second.
TEST_F(ChannelClipboard, CopiedChannelsPasteIntoANewImageAsTheSameRecords)
{
    LoadSource();
    const QString text = ChannelsClipboardText(state_, sheet_, {1, 2, 3, 4, 5});
    const QList<TabLine> lines = ReadTabText(text);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(0).fields.mid(0, 3), (QStringList{"Location", "Name", "Frequency"}));
    // Receive 145.5 and transmit 144.9 come out as Duplex "-" and Offset 0.600000: the list holds
    // the direction and the difference, not the transmit frequency.
    EXPECT_EQ(lines.at(1).fields.mid(0, 5), (QStringList{"1", "RPT1", "145.500000", "-", "0.600000"}));
    EXPECT_EQ(lines.at(3).fields.at(0), "3"); // the empty channel: its Location only
    // The empty channel's line is filled up with empty fields to the header's width. It has to be,
    // because the paste refuses a row with fewer fields than its header.
    EXPECT_EQ(lines.at(3).fields.size(), lines.at(0).fields.size());

    for (int firstRow : {1, 40}) {
        SCOPED_TRACE(firstRow);
        Target target;
        // Source channel 3 is empty and lands on firstRow + 2, so a channel is put there first to
        // show that the paste clears it. With firstRow 40 this is channel 42.
        EncodeChannel(target.state, firstRow + 2, kChannels.at(0)); // emptied by the paste
        // Target loaded its sheet when it was constructed, before the channel above was encoded.
        target.sheet.Load(target.state);
        const ChannelPaste paste = Paste(target, firstRow, text);
        ASSERT_TRUE(paste.pasted) << paste.problems.join('\n').toStdString();
        // The emptied row counts as pasted too. The Locations 1 to 5 in the text do not choose the
        // rows: pasted at 40 they land on 40 to 44.
        EXPECT_EQ(paste.rows, (QList<int>{firstRow, firstRow + 1, firstRow + 2, firstRow + 3, firstRow + 4}));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(recordOf(target.state, firstRow + i), recordOf(state_, 1 + i)) << "row " << i;
            EXPECT_EQ(target.sheet.RowTexts(firstRow + i), sheet_.RowTexts(1 + i));
        }
    }
}

// The expected record comes from the file import of the same channel. Each layout is then pasted
// at channel 9 and must give exactly that record, whatever its separator, column order, language
// or Location.
TEST_F(ChannelClipboard, EveryLayoutASpreadsheetGivesPastesTheSameChannel)
{
    // Channel 2 of kChannels as the channel list has it, at Location 9.
    const QString list =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,BeatShift,BCL,VOX,Option\n"
        "9,PMR,446.006250,,0.000000,Cross,88.5,88.5,754,RN,023,DTCS->DTCS,NFM,6.25,S,Low,,1,On,On,"
        "Scramble\n";
    // The import does go by Location, so the record is read back from channel 9. DtcsCode 754 with
    // polarity R is the transmit code, D754I in the grid, and RxDtcsCode 023 with N the receive
    // code, D023N.
    ProgramState reference;
    ASSERT_TRUE(ImportChannelCsv(reference, list.toUtf8()).imported);
    const RecordBytes expected = recordOf(reference, 9);

    // The row leaves out its Location so that the layouts can put 77 or 3 in front. Both numbers
    // must give way to the row that is pasted at.
    const QString row =
        "PMR\t446.006250\t\t0.000000\tCross\t88.5\t88.5\t754\tRN\t023\tDTCS->DTCS\tNFM\t6.25\tS\tLow\t\t1\t"
        "On\tOn\tScramble";
    const QString gridRow =
        "446.00625\t446.00625\tD023N\tD754I\tLow\tNarrow\tNo\tBeat Shift1\tOn\tOn\tScramble\tPMR";
    auto zh = [](int id) { return LoadText(1, id); };
    // The choices are looked up in the string table, so a changed translation does not break the
    // case. The beat shift is the translated word with a 1 joined to it, and the lower-case name
    // must still be stored as PMR.
    const QString gridRowZh = "446.00625\t446.00625\tD023N\tD754I\t" + zh(TextId::Low) + "\t"
        + zh(TextId::Narrow) + "\t" + zh(TextId::No) + "\t" + zh(TextId::BeatShift) + "1\t" + zh(TextId::On)
        + "\t" + zh(TextId::On) + "\t" + zh(TextId::Scramble) + "\tpmr";
    struct Layout {
        const char *name;
        QString text;
    };
    // The semicolon layout has 23 for the code 023 and 0 for the offset, so numbers must be
    // compared by value, not by their text. It and the reordered one also lack TStep and Comment,
    // which must not change the record.
    const QList<Layout> layouts = {
        {"the list with its header",
         "Location\tName\tFrequency\tDuplex\tOffset\tTone\trToneFreq\tcToneFreq\tDtcsCode\t"
         "DtcsPolarity\tRxDtcsCode\tCrossMode\tMode\tTStep\tSkip\tPower\tComment\t"
         "BeatShift\tBCL\tVOX\tOption\n77\t"
             + row + "\n"},
        {"with commas, another Location",
         "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
         "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,BeatShift,BCL,VOX,Option\r\n3,"
             + QString(row).replace('\t', ',') + "\r\n"},
        {"with semicolons, as a spreadsheet gives numbers back",
         "Name;Frequency;Duplex;Offset;Tone;rToneFreq;cToneFreq;DtcsCode;DtcsPolarity;RxDtcsCode;"
         "CrossMode;Mode;Skip;Power;BeatShift;BCL;VOX;Option\n"
         "PMR;446.00625;;0;Cross;88.5;88.5;754;RN;23;DTCS->DTCS;NFM;S;Low;1;On;On;Scramble\n"},
        {"columns reordered, no Location",
         "option\tNAME\tfrequency\tDuplex\tOffset\tTone\trToneFreq\tcToneFreq\t"
         "DtcsCode\tDtcsPolarity\tRxDtcsCode\tCrossMode\tMode\tSkip\tPower\t"
         "BeatShift\tBCL\tVOX\nScramble\tPMR\t446.006250\t\t0\tCross\t88.5\t88.5\t"
         "754\tRN\t023\tDTCS->DTCS\tNFM\tS\tLow\t1\tOn\tOn\n"},
        {"the grid's own columns",
         "CH.\tRx Freq\tTx Freq\tDec.\tEnc.\tTX Power\tW/N\tScan Add\tBeat Shift\tBCL\tVOX\t"
         "OPTION\tAlias\n1\t"
             + gridRow + "\n"},
        {"the grid's own columns in Chinese", ChineseHeader() + "\n9\t" + gridRowZh + "\n"},
    };
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        Target target;
        target.state.LanguageIndex = 1; // the sheet's language does not matter
        target.sheet.Load(target.state);
        // The header line is not counted as a channel.
        ASSERT_EQ(PastedChannelCount(layout.text), 1);
        const ChannelPaste paste = Paste(target, 9, layout.text);
        ASSERT_TRUE(paste.pasted) << paste.problems.join('\n').toStdString();
        EXPECT_EQ(recordOf(target.state, 9), expected);
        // The record is the same in both languages, but the sheet shows the power in the language
        // of its state, even when the pasted text said "Low" in English.
        EXPECT_EQ(target.sheet.TextMatrix(9, Power), LoadText(1, TextId::Low));
    }
}

TEST_F(ChannelClipboard, OneBadRowPastesNothingAndNamesItsLineOfThePastedText)
{
    struct BadCase {
        const char *name;
        QString text;
        QString problem;
    };
    const QString header = "Location\tName\tFrequency\n";
    const QList<BadCase> cases = {
        {"out of band", header + "1\tA\t145.5\n2\tB\t600\n3\tC\t146\n",
         "line 3: Frequency: 600 MHz is outside the band 100–550 MHz"},
        {"a row short of fields", header + "1\tA\t145.5\n2\tB\n", "line 3: 2 fields where the header has 3"},
        {"no Frequency column", "Location\tName\n1\tA\n", "line 1: the header has no column Frequency"},
        {"a grid row with a wrong choice", "Rx Freq\tTX Power\n145.5\tHigh\n146\tHuge\n",
         "line 3: channel 2, TX Power: \"Huge\" is not one of: High, Mid, Low"},
        {"nothing but blank lines", "\n\r\n\n", "The clipboard holds no channel rows to paste."},
        {"a column of frequencies on its own (cells, not channels)", "145.5\n146\n",
         "The clipboard holds no channel rows to paste."},
        {"a quote left open", "Location,Frequency\n1,\"145.5\n", "line 2: a quote is not closed"},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Reloaded for each case, so that a change left by one case cannot hide or cause a failure
        // in the next.
        LoadSource();
        const MemoryImage image = state_.RadioImage;
        const ChannelTexts first = sheet_.RowTexts(1);
        const ChannelPaste paste = PasteChannelsText(state_, sheet_, 1, c.text);
        EXPECT_FALSE(paste.pasted);
        // The list only has to contain the expected text, so a case may report further problems.
        EXPECT_TRUE(paste.problems.contains(c.problem)) << paste.problems.join('\n').toStdString();
        EXPECT_EQ(state_.RadioImage, image);
        EXPECT_EQ(sheet_.RowTexts(1), first);
    }
}

// The same 128 rows go once through the paste and once through the file import, and the whole
// images must match. A second paste at channel 121 then shows what happens to rows that do not
// fit.
TEST_F(ChannelClipboard, A128RowPasteIsTheImportOfTheSameRowsAndRowsPastTheEndAreLeftOut)
{
    QString text = "Location\tName\tFrequency\tDuplex\tOffset\tPower\n";
    QString csv = "Location,Name,Frequency,Duplex,Offset,Power\n";
    for (int n = 1; n <= 128; ++n) {
        // Steps of 12.5 kHz give each channel its own frequency, from 400.0125 MHz for n = 1 to
        // 401.6 MHz for n = 128.
        const QString mhz = QString::number(400 + n * 0.0125, 'f', 6);
        const QString duplex = n % 3 == 0 ? "+" : "";
        // The first arg fills both %1 places with n, and the second fills %2 and %3. Offset is 5
        // on each row but counts only with the "+" of every third: n = 3 receives on 400.0375 and
        // transmits on 405.0375 MHz.
        text += QStringLiteral("%1\tC%1\t%2\t%3\t5\tLow\n").arg(n).arg(mhz, duplex);
        csv += QStringLiteral("%1,C%1,%2,%3,5,Low\n").arg(n).arg(mhz, duplex);
    }
    LoadSource(); // a base with channels of its own
    // Copied after LoadSource and before the paste, so both ways start from the same channels.
    // Columns the list lacks, such as the tones, keep what a channel holds, and a different base
    // would make the images differ.
    ProgramState imported = state_;
    ASSERT_TRUE(ImportChannelCsv(imported, csv.toUtf8()).imported);

    ASSERT_EQ(PastedChannelCount(text), 128);
    const ChannelPaste paste = PasteChannelsText(state_, sheet_, 1, text);
    ASSERT_TRUE(paste.pasted);
    EXPECT_EQ(paste.rows.size(), 128);
    EXPECT_EQ(state_.RadioImage, imported.RadioImage);

    Target target;
    const ChannelPaste tail = Paste(target, 121, text);
    ASSERT_TRUE(tail.pasted);
    // From channel 121 eight rows fit, so C1 to C8 land on 121 to 128. The other 120 rows are
    // dropped without making the paste fail.
    EXPECT_EQ(tail.rows, (QList<int>{121, 122, 123, 124, 125, 126, 127, 128}));
    EXPECT_EQ(target.sheet.TextMatrix(128, Alias), "C8");
}

// The header line alone decides. "Frequency" on its own is enough for a channel list, and so is a
// header without rows, but a single grid title such as VOX is treated as cell text.
TEST(PastedTextTest, AChannelListHeaderInAnySeparatorOrTheGridsHeadersMakeChannelsAnythingElseCells)
{
    const struct {
        const char *text;
        bool channels;
    } cases[] = {
        {"Location\tName\tFrequency\n1\tA\t145.5\n", true},
        {"Location,Name,Frequency\n1,A,145.5\n", true},
        {"\r\nname;frequency;power\n", true}, // blank lines first, any case
        {"Frequency\n145.5\n", true},
        {"Rx Freq\tTX Power\n145.5\tHigh\n", true},
        {"145.5\t145.5\n146\t146\n", false},
        {"VOX\nOn\n", false}, // a single grid header could be a name
        {"145.5,146", false},
        {"CALL\tRPT1\n", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsChannelsText(QString::fromUtf8(c.text)), c.channels);
        // The two functions have to agree: text that is not channels must count as none.
        if (!c.channels) {
            EXPECT_EQ(PastedChannelCount(QString::fromUtf8(c.text)), 0);
        }
    }
}

class CellPasteTest : public SheetLayout {
protected:
    // Channels 1 to 5 receive and transmit on 401 to 405 MHz with power High, width Wide and no
    // tones. The expectations about unchanged cells rest on these values.
    void SetUp() override { Load("1 2 3 4 5"); }
    // Without a selection the text is placed by position from top and left. PasteCellsText takes
    // the selection before the text; here it comes last so that it can be left out.
    CellPaste Paste(int top, int left, const QString &text, const QList<GridCell> &selection = {})
    {
        return PasteCellsText(state_, sheet_, top, left, selection, text);
    }
};

TEST_F(CellPasteTest, ABlockGoesByPositionAndASingleColumnDownward)
{
    // Numbers as a spreadsheet gives them back: 146.5 for 146.50000, 67 for
    // the tone 67.0.
    CellPaste paste = Paste(2, Receive, "146.5\t146.5\t67\n446.1\t441.1\t0100.0\n");
    ASSERT_TRUE(paste.pasted) << paste.problems.join('\n').toStdString();
    // The bounds are inclusive: two rows and three columns from channel 2, column 1 end at channel
    // 3, column 3.
    EXPECT_EQ(std::tuple(paste.top, paste.left, paste.bottom, paste.right), std::tuple(2, 1, 3, 3));
    EXPECT_EQ(paste.changed, (QList<int>{2, 3}));
    EXPECT_EQ(sheet_.TextMatrix(2, Receive), "146.50000");
    EXPECT_EQ(sheet_.TextMatrix(2, Decode), "67.0");
    EXPECT_EQ(sheet_.TextMatrix(3, Transmit), "441.10000");
    // The leading zero of "0100.0" is dropped, since the tone is matched as a number.
    EXPECT_EQ(sheet_.TextMatrix(3, Decode), "100.0");
    EXPECT_EQ(sheet_.TextMatrix(3, Encode), "None"); // not in the block

    paste = Paste(127, Alias, "a\nb\nc\n"); // beyond channel 128: left out
    ASSERT_TRUE(paste.pasted);
    // Three values from channel 127 on have room for two, so the bottom stops at 128 and "c" is
    // lost without a problem being reported.
    EXPECT_EQ(paste.bottom, 128);
    EXPECT_EQ(sheet_.TextMatrix(127, Alias), "A");
    EXPECT_EQ(sheet_.TextMatrix(128, Alias), "B");
}

TEST_F(CellPasteTest, OneValueFillsTheSelectionAndABadCellOrABlockTooWideChangesNothing)
{
    // Every selected cell takes the value by its own rules: Rx Freq refuses it.
    CellPaste paste = Paste(1, Power, "mid\n", {{1, Power}, {2, Power}, {4, Receive}});
    EXPECT_FALSE(paste.pasted);
    EXPECT_EQ(paste.problems, (QStringList{"channel 4, Rx Freq: \"mid\" is not a number"}));
    // Channel 1 could have taken the value, but the refusal by channel 4 holds back the whole
    // fill.
    EXPECT_EQ(sheet_.TextMatrix(1, Power), "High");
    paste = Paste(1, Power, "mid", {{1, Power}, {2, Power}, {4, Power}});
    ASSERT_TRUE(paste.pasted) << paste.problems.join('\n').toStdString();
    EXPECT_EQ(sheet_.TextMatrix(1, Power), "Mid");
    // Channel 3 lies between the selected rows but is not selected itself, so the fill skips it.
    EXPECT_EQ(sheet_.TextMatrix(3, Power), "High");
    EXPECT_EQ(sheet_.TextMatrix(4, Power), "Mid");
    EXPECT_EQ(paste.changed, (QList<int>{1, 2, 4}));

    // Brings the powers back to High after the fill above, which the next expectations rely on.
    Load("1 2 3 4 5");
    const ChannelTexts before = sheet_.RowTexts(2);
    paste = Paste(1, Power, "Low\tNarrow\nHuge\tWide\n");
    EXPECT_FALSE(paste.pasted);
    // The first row, Low and Narrow, is valid, yet it is not written because the second row has a
    // bad choice.
    EXPECT_EQ(paste.problems, (QStringList{"channel 2, TX Power: \"Huge\" is not one of: High, Mid, Low"}));
    EXPECT_EQ(sheet_.TextMatrix(1, Power), "High");
    EXPECT_EQ(sheet_.RowTexts(2), before);

    // OPTION and Alias are the last two columns, so the third value has no column. Rows past the
    // end are cut off, but columns past the edge refuse the paste.
    paste = Paste(1, OptionSignalling, "Off\tA\tB\n");
    EXPECT_FALSE(paste.pasted);
    EXPECT_EQ(paste.problems,
              (QStringList{"The pasted block is 3 columns wide; from OPTION on only 2 fit."}));
}

// Markup characters in a name must be escaped, or they would be read as tags. The empty second
// field of the last row keeps its own cell, and the final line break adds no row.
TEST(ClipboardHtmlTest, TheTableHoldsTheSameRowsAndCellsEscaped)
{
    const QString html = ClipboardHtml("Location\tName\n1\t<A&B>\n2\t\n");
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains("<tr><td>Location</td><td>Name</td></tr>\n"
                              "<tr><td>1</td><td>&lt;A&amp;B&gt;</td></tr>\n"
                              "<tr><td>2</td><td></td></tr>\n</table>"))
        << html.toStdString();
}

TEST(DeleteModeSettingTest, TheAnswerIsRememberedAndAnythingElseIsNoAnswer)
{
    QTemporaryDir dir;
    // An INI file in a temporary directory keeps the test away from the user's own settings and
    // starts without an answer.
    QSettings settings(dir.filePath("zqp3.conf"), QSettings::IniFormat);
    EXPECT_EQ(ReadDeleteMode(settings), std::nullopt);
    WriteDeleteMode(settings, DeleteMode::LeaveEmpty);
    EXPECT_EQ(ReadDeleteMode(settings), DeleteMode::LeaveEmpty);
    WriteDeleteMode(settings, DeleteMode::MoveUp);
    EXPECT_EQ(ReadDeleteMode(settings), DeleteMode::MoveUp);
    // Written past WriteDeleteMode to put an unknown word under its key. It replaces a valid
    // MoveUp, so the result also shows that no earlier answer is used.
    settings.setValue("ChannelGrid/DeleteMode", "sideways");
    EXPECT_EQ(ReadDeleteMode(settings), std::nullopt);
}

} // namespace
