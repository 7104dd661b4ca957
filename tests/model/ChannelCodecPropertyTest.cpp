/*
 * Runs the channel codec over large numbers of generated channels and records instead of
 * hand-picked ones. ChannelGenerator makes valid texts, paired with the texts that should read
 * back, and raw random records. The tests cover encoding, decoding and encoding again, then
 * decoding of arbitrary bytes, then plausible records stored again from their own texts.
 * Frequencies are counted in units of 10 Hz, so 500 and 625 are the 5 kHz and 6.25 kHz rasters.
 * The seeds are fixed, which lets a failing iteration be run again.
 */
#include "ChannelCodecTestSupport.h"

#include "model/NameAlphabet.h"
#include "model/ToneList.h"
#include "support/PlausibleRecords.h"
#include "texts/StringTable.h"

#include <gtest/gtest.h>

#include <random>

using namespace ChannelColumn;

namespace {
// One generated channel. The two sets of texts differ only in the encode tone, and only when a
// decode tone is stored without one.
struct Generated {
    ChannelTexts texts;    // what is stored
    ChannelTexts expected; // what reads back
    int stepUnit;
};

class ChannelGenerator {
public:
    explicit ChannelGenerator(uint32_t seed) : rng_(seed) { }

    // Returns 0 to count - 1; count must be at least 1. Standard libraries may map the same engine
    // output to different values, so a seed repeats its sequence only within one library.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng_); }

    RecordBytes randomRecord()
    {
        RecordBytes r;
        for (uint8_t &b : r)
            b = static_cast<uint8_t>(pick(256));
        return r;
    }

    Generated channel(int language)
    {
        auto t = [language](int id) { return LoadText(language, id); };
        const int64_t low = 10000000;  // 100 MHz
        const int64_t high = 55000000; // 550 MHz
        // Receive on either raster; one on both is stored on the 5 kHz raster.
        const int raster = pick(2) ? 500 : 625;
        // With raster 625 the multiple runs from 16000 to 87999, which spans 100 MHz up to one
        // step below 550 MHz.
        const int64_t rx = raster * (low / raster + pick(static_cast<int>((high - low) / raster)));
        // The step follows from the frequency, not from the raster drawn: 44600625 leaves 125 and
        // gets 625, while 44600000 gets 500 even if it was drawn on the 625 raster.
        const int step = rx % 500 != 0 ? 625 : 500;
        int64_t tx = rx;
        switch (pick(3)) {
        case 1: tx = rx + step * (1 + pick(20000)); break;
        case 2: tx = rx - step * (1 + pick(20000)); break;
        default: break;
        }
        // A shift can reach 20000 steps, which is 100 or 125 MHz, so it may leave the range; the
        // channel then becomes simplex.
        if (tx < low || tx > high)
            tx = rx;

        Generated g;
        g.stepUnit = step;
        ChannelTexts &s = g.texts;
        s[Receive] = FormatFreqUnits(rx);
        s[Transmit] = FormatFreqUnits(tx);
        const QStringList tones = ToneList(language);
        const int dec = pick(ToneCount);
        const int enc = pick(ToneCount);
        s[Decode] = tones[dec];
        s[Encode] = tones[enc];
        const int powers[] = {1148, 1399, 1147};
        s[Power] = t(powers[pick(3)]);
        s[Bandwidth] = t(pick(2) ? 1145 : 1146);
        s[ScanAdd] = t(pick(2) ? 1151 : 1152);
        const int beat = pick(3);
        s[BeatShift] = beat == 0 ? t(1150) : t(1131) + QString::number(beat);
        s[BusyLockout] = t(pick(2) ? 1149 : 1150);
        s[Vox] = t(pick(2) ? 1149 : 1150);
        const int options[] = {1150, 1384, 1385};
        s[OptionSignalling] = t(options[pick(3)]);
        const QString symbols = NameAlphabet();
        const int length = pick(6);
        for (int k = 0; k < length; ++k)
            s[Alias].append(symbols.at(pick(static_cast<int>(symbols.size()))));

        g.expected = s;
        // A record with only a decode tone has encode byte 0, the index of the first CTCSS tone,
        // so it reads back with that tone.
        if (dec != 0 && enc == 0)
            g.expected[Encode] = tones[ToneCtcssFirst]; // "67.0"
        return g;
    }

private:
    std::mt19937 rng_;
};
} // namespace

TEST(ChannelCodecProperty, ValidChannelsSurviveEncodeDecodeEncode)
{
    ChannelGenerator gen(20261215);
    for (int i = 0; i < 20000; ++i) {
        ProgramState state;
        state.LanguageIndex = gen.pick(2);
        const int n = 1 + gen.pick(ProgramState::ChannelMax);
        // About half of the channels are written over random bytes, the rest over a fresh state.
        if (gen.pick(2))
            setRecord(state, n, gen.randomRecord());
        const Generated g = gen.channel(state.LanguageIndex);

        EncodeChannel(state, n, g.texts);
        const RecordBytes stored = recordOf(state, n);
        ASSERT_EQ(state.StepUnit, g.stepUnit) << g.texts[Receive].toStdString();

        // Zeroed so that the check below proves the decoder sets it.
        state.StepUnit = 0;
        const ChannelTexts back = DecodeChannel(state, n);
        ASSERT_EQ(state.StepUnit, g.stepUnit);
        for (int col = Receive; col <= Alias; ++col) {
            ASSERT_EQ(back[static_cast<size_t>(col)], g.expected[static_cast<size_t>(col)])
                << "iteration " << i << " column " << col << " receive " << g.texts[Receive].toStdString()
                << " transmit " << g.texts[Transmit].toStdString();
        }

        // A CTCSS decode tone stored without an encode tone keeps byte 9 bit 3;
        // it reads back with "67.0" as encode tone, and CTCSS on both sides
        // clears that bit. Every other record is stored again unchanged.
        RecordBytes again = stored;
        if (g.texts[Encode] == ToneText(state.LanguageIndex, 0)
            && IsCtcssToneIndex(ToneIndexOfText(state.LanguageIndex, g.texts[Decode])))
            again[9] &= ~0x08;
        EncodeChannel(state, n, back);
        ASSERT_EQ(recordOf(state, n), again) << "iteration " << i;

        // The same texts over any other record read back the same.
        setRecord(state, n, gen.randomRecord());
        EncodeChannel(state, n, g.texts);
        ASSERT_EQ(DecodeChannel(state, n), g.expected) << "iteration " << i;
    }
}

TEST(ChannelCodecProperty, AnyRecordDecodesIntoKnownTexts)
{
    ChannelGenerator gen(4711);
    const QString symbols = NameAlphabet();
    for (int language : {0, 1}) {
        const QStringList tones = ToneList(language);
        QStringList flagTexts;
        for (int id : {1145, 1146, 1147, 1148, 1149, 1150, 1151, 1152, 1384, 1385, 1399})
            flagTexts.append(LoadText(language, id));
        flagTexts.append(LoadText(language, 1131) + "1");
        flagTexts.append(LoadText(language, 1131) + "2");

        for (int i = 0; i < 150000; ++i) {
            const RecordBytes r = gen.randomRecord();
            int stepUnit = 0;
            const ChannelTexts t = DecodeChannelRecord(r.data(), language, &stepUnit);
            ASSERT_TRUE(stepUnit == 500 || stepUnit == 625);
            // Byte 0 alone marks an empty channel, even when the alias bytes hold characters;
            // about one random record in 256 takes this branch.
            if (r[0] == 0xFF) {
                ASSERT_EQ(t, ChannelTexts{});
                continue;
            }
            ASSERT_FALSE(t[Receive].isEmpty());
            ASSERT_EQ(FormatFreqUnits(FreqUnitsOf(t[Receive])), t[Receive]);
            // Transmit can lie below zero when the offset exceeds the receive frequency, so only
            // its presence is checked.
            ASSERT_FALSE(t[Transmit].isEmpty());
            ASSERT_TRUE(tones.contains(t[Decode])) << t[Decode].toStdString();
            ASSERT_TRUE(tones.contains(t[Encode])) << t[Encode].toStdString();
            for (int col = Power; col <= OptionSignalling; ++col)
                ASSERT_TRUE(flagTexts.contains(t[static_cast<size_t>(col)])) << col;
            ASSERT_LE(t[Alias].size(), NameAliasLength);
            for (QChar c : t[Alias])
                ASSERT_TRUE(symbols.contains(c));
        }
    }
}

// A record the radio set up (any raster, an offset with a fine part) shows
// texts that store it again with the same texts: no frequency moves.
TEST(ChannelCodecProperty, PlausibleRecordsKeepTheirTextsWhenStoredFromThem)
{
    PlausibleRecords records(1015);
    for (int i = 0; i < 60000; ++i) {
        ProgramState state;
        state.LanguageIndex = i % 2;
        const RecordBytes r = records.next();
        setRecord(state, 11, r);
        const ChannelTexts texts = DecodeChannel(state, 11);
        EncodeChannel(state, 11, texts);
        // Texts are compared, not bytes, because the encoder writes some fields in its own form,
        // such as step code 2 for a stored 4.
        ASSERT_EQ(DecodeChannel(state, 11), texts)
            << "iteration " << i << " receive " << texts[Receive].toStdString() << " transmit "
            << texts[Transmit].toStdString();
    }
}
