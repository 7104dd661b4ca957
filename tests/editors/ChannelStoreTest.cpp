#include "ChannelEditorFixture.h"

#include "model/NameAlphabet.h"
#include "model/ToneList.h"

#include <random>

namespace {
// Twelve English texts of a random channel this system could have written.
// Left out: a CTCSS decode tone without an encode tone (its next store clears
// byte 9 bit 3, by design) and an alias on an empty row (not shown after a
// reload, by design).
ChannelTexts randomChannel(std::mt19937 &rng)
{
    auto pick = [&rng](int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); };
    const QStringList tones = ToneList(0);
    const int step = pick(2) ? 500 : 625;
    const int64_t rx = int64_t(10000000 / step + pick(45000000 / step)) * step;
    int64_t tx = rx;
    switch (pick(3)) {
    case 1: tx = rx + int64_t(pick(2000)) * step; break;
    case 2: tx = rx - int64_t(pick(2000)) * step; break;
    default: break;
    }
    int dec = pick(ToneCount);
    int enc = pick(ToneCount);
    if (IsCtcssToneIndex(dec) && enc == 0)
        enc = 1 + pick(ToneCount - 1);
    const QString alphabet = NameAlphabet();
    QString alias;
    for (int i = pick(6); i > 0; --i)
        alias += alphabet.at(pick(int(alphabet.size())));
    const QString off = "Off";
    const QStringList power{"High", "Mid", "Low"};
    const QStringList beat{"Off", "Beat Shift1", "Beat Shift2"};
    const QStringList option{"Off", "Compand", "Scramble"};
    ChannelTexts texts;
    texts[1] = FormatFreqUnits(rx);
    texts[2] = FormatFreqUnits(tx);
    texts[3] = tones.at(dec);
    texts[4] = tones.at(enc);
    texts[5] = power.at(pick(3));
    texts[6] = pick(2) ? "Wide" : "Narrow";
    texts[7] = pick(2) ? "Yes" : "No";
    texts[8] = beat.at(pick(3));
    texts[9] = pick(2) ? "On" : off;
    texts[10] = pick(2) ? "On" : off;
    texts[11] = option.at(pick(3));
    texts[12] = alias;
    return texts;
}

void fillRandomImage(ProgramState &state, std::mt19937 &rng)
{
    state.BuildDefaultImage();
    for (int n = 1; n <= ProgramState::ChannelMax; ++n)
        if (rng() % 3 != 0)
            EncodeChannel(state, n, randomChannel(rng));
    state.TakeBaseline();
}
} // namespace

TEST_F(ChannelEditorTest, StoringRightAfterAReloadLeavesTheImageUnchanged)
{
    std::mt19937 rng(20261215);
    for (int round = 0; round < 25; ++round) {
        fillRandomImage(*state, rng);
        form->RefreshChannel();
        form->SaveCHData();
        ASSERT_FALSE(state->IsModified()) << "round " << round;
    }
    // The default image too: every row shows only its number.
    state->BuildDefaultImage();
    state->TakeBaseline();
    form->RefreshChannel();
    for (int row = 1; row <= 128; ++row) {
        ASSERT_EQ(form->TextMatrix(row, 0), QString::number(row));
        ASSERT_EQ(gridRow(row), ChannelTexts{});
    }
    form->SaveCHData();
    EXPECT_FALSE(state->IsModified());
}

TEST_F(ChannelEditorTest, TheLanguageSwitchKeepsEverySetting)
{
    std::mt19937 rng(4242);
    fillRandomImage(*state, rng);
    EncodeChannel(*state, 1,
                  texts({"145.55000", "144.95000", "D023N", "88.5", "High", "Narrow", "No", "Beat Shift1",
                         "On", "On", "Compand", "CH1"}));
    state->TakeBaseline();
    form->RefreshChannel();
    std::array<ChannelTexts, 129> english;
    for (int row = 1; row <= 128; ++row)
        english[static_cast<size_t>(row)] = gridRow(row);

    // An edit not yet stored must survive the switch as well.
    clickCell(2, 1);
    type("433.1");

    form->SaveCHData(); // the main window stores while the old language is set
    state->LanguageIndex = 1;
    form->RefreshChannel();
    EXPECT_EQ(form->TextMatrix(0, 1), "接收频率");
    EXPECT_EQ(form->windowTitle(), "信道信息");
    EXPECT_EQ(form->findChild<QPushButton *>("CmdCHUp")->text(), "信道上移");
    EXPECT_EQ(gridRow(1),
              texts({"145.55000", "144.95000", "D023N", "88.5", "高", "窄带", "否", "拍频偏移1", "开", "开",
                     "压扩", "CH1"}));
    EXPECT_EQ(form->TextMatrix(2, 3), "无");

    // A tone list opened in Chinese shows the Chinese "None".
    clickCell(2, 4);
    ASSERT_TRUE(cbo[0]->isVisible());
    EXPECT_EQ(cbo[0]->currentText(), "无");
    key(Qt::Key_Enter);

    const MemoryImage stored = state->RadioImage;
    form->SaveCHData();
    EXPECT_EQ(state->RadioImage, stored);

    state->LanguageIndex = 0;
    form->RefreshChannel();
    EXPECT_EQ(state->RadioImage, stored);
    // The new channel typed before the switch, defaults and the Chinese "None"
    // committed from the tone list included.
    english[2] = texts(
        {"433.10000", "433.10000", "None", "None", "High", "Wide", "Yes", "Off", "Off", "Off", "Off", ""});
    for (int row = 1; row <= 128; ++row)
        ASSERT_EQ(gridRow(row), english[static_cast<size_t>(row)]) << "row " << row;
    EXPECT_EQ(form->TextMatrix(0, 1), "Rx Freq");
}
