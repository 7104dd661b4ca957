/*
 * Builds the printed channel list from a ProgramState and compares its texts in English and
 * Chinese. BuildChannelListPrintout takes the language, file name and radio image from the state
 * and returns finished strings: file line, model line, headers, rows and optional features.
 * PrintoutPageLine gets no state, just that printout, so a page line comes out in the language the
 * printout was built in. The second test feeds the same image to BackupFolder::ModelName, because
 * both must follow the image's model byte.
 */
#include "ChannelCsvTestSupport.h"

#include "channellist/ChannelListPrintout.h"
#include "history/BackupFolder.h"
#include "model/ModelCodes.h"

#include <gtest/gtest.h>

TEST(ChannelListPrintout, ProgrammedChannelsInTheGridsTextsOfTheCurrentLanguage)
{
    ProgramState state;
    state.CurrentFileName = QStringLiteral("/home/op/radios/club.dat");
    state.ModelCode = 5;                  // the program's choice; the printout names the image's
    WriteModelBytes(state.RadioImage, 2); // VHF 136 - 174
    program(state, 3,
            {.rx = "145.50000",
             .tx = "144.90000",
             .dec = "D023N",
             .enc = "88.5",
             .power = "Low",
             .beat = "Beat Shift1",
             .option = "Scramble",
             .alias = "CLUB"});
    // Channel 100 follows channel 3 directly in the rows, so a row's index says nothing about its
    // channel number.
    program(state, 100, {.rx = "146.52000"});

    const ChannelListPrintout english = BuildChannelListPrintout(state);
    EXPECT_EQ(english.fileLine, "File: club.dat");
    EXPECT_EQ(english.modelLine, "Model: ZQ-P3(VHF) 136 - 174(MHz)");
    EXPECT_EQ(english.headers.size(), 13);
    EXPECT_EQ(english.headers.constFirst(), "CH.");
    EXPECT_EQ(english.headers.constLast(), "Alias");
    ASSERT_EQ(english.rows.size(), 2);
    // The cells not passed to program() above, Wide, Yes and the two Off, still appear: a row has
    // one text for each of the 13 headers.
    EXPECT_EQ(english.rows[0],
              (QStringList{"3", "145.50000", "144.90000", "D023N", "88.5", "Low", "Wide", "Yes",
                           "Beat Shift1", "Off", "Off", "Scramble", "CLUB"}));
    EXPECT_EQ(english.rows[1].constFirst(), "100");
    EXPECT_EQ(english.featuresTitle, "Optional Features");
    // The default image's optional features, as the window shows them.
    using Feature = QPair<QString, QString>;
    EXPECT_EQ(english.features,
              (QList<Feature>{{"SQ Level", "2"},
                              {"Battery Save", "On"},
                              {"TOT", "3m"},
                              {"ScanMode", "Time Operation"},
                              {"Beep", "On"},
                              {"Roger Tone", "Off"},
                              {"APO(m)", "Off"},
                              {"Mode", "VFO Mode"},
                              {"VOX Gain Level", "3"},
                              {"VOX Delay Time[s]", "2s"},
                              {"Channel Dis.", "Frequency"},
                              {"VOX inhibit on Receive", "On"}}));
    EXPECT_EQ(PrintoutPageLine(english, 2, 5), "Page 2 of 5");

    state.LanguageIndex = 1;
    const ChannelListPrintout chinese = BuildChannelListPrintout(state);
    EXPECT_EQ(chinese.fileLine, QStringLiteral(u"文件：club.dat"));
    EXPECT_EQ(chinese.modelLine, QStringLiteral(u"机型：ZQ-P3(VHF) 136 - 174(MHz)"));
    EXPECT_EQ(chinese.headers.constFirst(), QStringLiteral(u"信道"));
    EXPECT_EQ(chinese.rows[0][5], QStringLiteral(u"低")) << chinese.rows[0][5].toStdString();
    // Frequencies read the same in both languages, unlike the power level beside them.
    EXPECT_EQ(chinese.rows[0][1], "145.50000");
    EXPECT_EQ(PrintoutPageLine(chinese, 2, 5), QStringLiteral(u"第 2 页，共 5 页"));
    EXPECT_EQ(chinese.featuresTitle, QStringLiteral(u"可选功能"));
    EXPECT_EQ(chinese.features[1],
              (QPair<QString, QString>{QStringLiteral(u"电池省电"), QStringLiteral(u"开")}))
        << chinese.features[1].first.toStdString();

    // Empty channels are left out, so a state without programmed channels gives no rows at all.
    EXPECT_TRUE(BuildChannelListPrintout(ProgramState()).rows.isEmpty());
}

// The printout and a backup's file name name the model the image holds.
TEST(ChannelListPrintout, TheModelLineNamesTheModelOfTheImageAsBackupsDo)
{
    ProgramState state;
    // ModelCode 4 disagrees with the 10 in the image on purpose: a printout that used the
    // program's choice would fail here.
    state.ModelCode = 4;
    WriteModelBytes(state.RadioImage, 10);
    EXPECT_EQ(BuildChannelListPrintout(state).modelLine, "Model: ZQ-P3(UHF) 350 - 370(MHz)");
    EXPECT_EQ(BackupFolder::ModelName(state.RadioImage), "UHF_350-370MHz");
    // With 0xFF in the model byte the image names no model, and each of the two functions then has
    // its own fallback text.
    state.RadioImage[ModelByteOffset] = 0xFF;
    EXPECT_EQ(BuildChannelListPrintout(state).modelLine, "Model: not set in the data file");
    EXPECT_EQ(BackupFolder::ModelName(state.RadioImage), "unknown-model");
    state.LanguageIndex = 1;
    EXPECT_EQ(BuildChannelListPrintout(state).modelLine, QStringLiteral(u"机型：数据文件中未设定"));
}
