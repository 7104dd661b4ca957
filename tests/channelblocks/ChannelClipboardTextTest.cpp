// Whole channels on the clipboard: copied as a tab-separated channel list,
// pasted through Import Channels from the highlighted channel on.
#include "SheetLayout.h"

#include "channelblocks/ChannelClipboardText.h"
#include "channelblocks/DeleteModeSetting.h"
#include "channelblocks/TabText.h"
#include "channellist/ChannelCsvImport.h"
#include "support/ChannelRecords.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QSettings>
#include <QTemporaryDir>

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

QString ChineseHeader()
{
    QStringList names;
    for (int id : TextId::ChannelGridHeaders)
        names.append(LoadText(1, id));
    return names.join('\t');
}

class ChannelClipboard : public SheetLayout {
protected:
    // Channels 1 ... 4 of kChannels, channel 3 left empty between them.
    void LoadSource()
    {
        state_.BuildDefaultImage();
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

TEST_F(ChannelClipboard, CopiedChannelsPasteIntoANewImageAsTheSameRecords)
{
    LoadSource();
    const QString text = ChannelsClipboardText(state_, sheet_, {1, 2, 3, 4, 5});
    const QList<TabLine> lines = ReadTabText(text);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(0).fields.mid(0, 3), (QStringList{"Location", "Name", "Frequency"}));
    EXPECT_EQ(lines.at(1).fields.mid(0, 5), (QStringList{"1", "RPT1", "145.500000", "-", "0.600000"}));
    EXPECT_EQ(lines.at(3).fields.at(0), "3"); // the empty channel: its Location only
    EXPECT_EQ(lines.at(3).fields.size(), lines.at(0).fields.size());

    for (int firstRow : {1, 40}) {
        SCOPED_TRACE(firstRow);
        Target target;
        EncodeChannel(target.state, firstRow + 2, kChannels.at(0)); // emptied by the paste
        target.sheet.Load(target.state);
        const ChannelPaste paste = Paste(target, firstRow, text);
        ASSERT_TRUE(paste.pasted) << paste.problems.join('\n').toStdString();
        EXPECT_EQ(paste.rows, (QList<int>{firstRow, firstRow + 1, firstRow + 2, firstRow + 3, firstRow + 4}));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(recordOf(target.state, firstRow + i), recordOf(state_, 1 + i)) << "row " << i;
            EXPECT_EQ(target.sheet.RowTexts(firstRow + i), sheet_.RowTexts(1 + i));
        }
    }
}

TEST_F(ChannelClipboard, EveryLayoutASpreadsheetGivesPastesTheSameChannel)
{
    // Channel 2 of kChannels as the channel list has it, at Location 9.
    const QString list =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,BeatShift,BCL,VOX,Option\n"
        "9,PMR,446.006250,,0.000000,Cross,88.5,88.5,754,RN,023,DTCS->DTCS,NFM,6.25,S,Low,,1,On,On,"
        "Scramble\n";
    ProgramState reference;
    ASSERT_TRUE(ImportChannelCsv(reference, list.toUtf8()).imported);
    const RecordBytes expected = recordOf(reference, 9);

    const QString row =
        "PMR\t446.006250\t\t0.000000\tCross\t88.5\t88.5\t754\tRN\t023\tDTCS->DTCS\tNFM\t6.25\tS\tLow\t\t1\t"
        "On\tOn\tScramble";
    const QString gridRow =
        "446.00625\t446.00625\tD023N\tD754I\tLow\tNarrow\tNo\tBeat Shift1\tOn\tOn\tScramble\tPMR";
    auto zh = [](int id) { return LoadText(1, id); };
    const QString gridRowZh = "446.00625\t446.00625\tD023N\tD754I\t" + zh(TextId::Low) + "\t"
        + zh(TextId::Narrow) + "\t" + zh(TextId::No) + "\t" + zh(TextId::BeatShift) + "1\t" + zh(TextId::On)
        + "\t" + zh(TextId::On) + "\t" + zh(TextId::Scramble) + "\tpmr";
    struct Layout {
        const char *name;
        QString text;
    };
    const QList<Layout> layouts = {
        {"the list with its header",
         "Location\tName\tFrequency\tDuplex\tOffset\tTone\trToneFreq\tcToneFreq\tDtcsCode\t"
         "DtcsPolarity\tRxDtcsCode\tCrossMode\tMode\tTStep\tSkip\tPower\tComment\t"
         "BeatShift\tBCL\tVOX\tOption\n77\t"
             + row + "\n"},
        {"without the header, another Location", "3\t" + row + "\r\n"},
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
        ASSERT_EQ(PastedChannelCount(layout.text), 1);
        const ChannelPaste paste = Paste(target, 9, layout.text);
        ASSERT_TRUE(paste.pasted) << paste.problems.join('\n').toStdString();
        EXPECT_EQ(recordOf(target.state, 9), expected);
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
        {"a column of frequencies on its own", "145.5\n146\n", "the header has no column Frequency"},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        LoadSource();
        const MemoryImage image = state_.RadioImage;
        const ChannelTexts first = sheet_.RowTexts(1);
        const ChannelPaste paste = PasteChannelsText(state_, sheet_, 1, c.text);
        EXPECT_FALSE(paste.pasted);
        EXPECT_TRUE(paste.problems.contains(c.problem)) << paste.problems.join('\n').toStdString();
        EXPECT_EQ(state_.RadioImage, image);
        EXPECT_EQ(sheet_.RowTexts(1), first);
    }
}

TEST_F(ChannelClipboard, A128RowPasteIsTheImportOfTheSameRowsAndRowsPastTheEndAreLeftOut)
{
    QString text = "Location\tName\tFrequency\tDuplex\tOffset\tPower\n";
    QString csv = "Location,Name,Frequency,Duplex,Offset,Power\n";
    for (int n = 1; n <= 128; ++n) {
        const QString mhz = QString::number(400 + n * 0.0125, 'f', 6);
        const QString duplex = n % 3 == 0 ? "+" : "";
        text += QStringLiteral("%1\tC%1\t%2\t%3\t5\tLow\n").arg(n).arg(mhz, duplex);
        csv += QStringLiteral("%1,C%1,%2,%3,5,Low\n").arg(n).arg(mhz, duplex);
    }
    LoadSource(); // a base with channels of its own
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
    EXPECT_EQ(tail.rows, (QList<int>{121, 122, 123, 124, 125, 126, 127, 128}));
    EXPECT_EQ(target.sheet.TextMatrix(128, Alias), "C8");
}

TEST(DeleteModeSettingTest, TheAnswerIsRememberedAndAnythingElseIsNoAnswer)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("zqp3.conf"), QSettings::IniFormat);
    EXPECT_EQ(ReadDeleteMode(settings), std::nullopt);
    WriteDeleteMode(settings, DeleteMode::LeaveEmpty);
    EXPECT_EQ(ReadDeleteMode(settings), DeleteMode::LeaveEmpty);
    WriteDeleteMode(settings, DeleteMode::MoveUp);
    EXPECT_EQ(ReadDeleteMode(settings), DeleteMode::MoveUp);
    settings.setValue("ChannelGrid/DeleteMode", "sideways");
    EXPECT_EQ(ReadDeleteMode(settings), std::nullopt);
}

} // namespace
