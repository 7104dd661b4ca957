/*
 * Pins the 14-byte channel record against worked examples, down to single bits. The usual path
 * takes the texts of a new or a busy channel, changes a few columns, encodes them into a
 * ProgramState, looks at the raw bytes and decodes them again. Encoding changes an existing record
 * rather than replacing it, so some tests fill the record first and check which bits survive.
 * Coding a channel also sets the state's StepUnit, 500 or 625 units of 10 Hz for the 5 kHz and
 * 6.25 kHz rasters. Further tests cover the number helpers and the read-only grid view.
 */
#include "ChannelCodecTestSupport.h"

#include "model/ImageGridTexts.h"
#include "model/NameAlphabet.h"
#include "model/ToneList.h"
#include "texts/StringTable.h"

#include <gtest/gtest.h>

using namespace ChannelColumn;

namespace {
// The texts of a new channel on 446.00625 MHz with the grid's defaults.
ChannelTexts newChannelTexts(const ProgramState &s)
{
    return row("446.00625", "446.00625", s.LoadText(1137), s.LoadText(1137), s.LoadText(1147),
               s.LoadText(1145), s.LoadText(1151), s.LoadText(1150), s.LoadText(1150), s.LoadText(1150),
               s.LoadText(1150), "");
}

ChannelTexts busyChannelTexts(const ProgramState &s)
{
    return row("145.55000", "144.95000", "D023N", "88.5", s.LoadText(1148), s.LoadText(1146),
               s.LoadText(1152), s.LoadText(1131) + "1", s.LoadText(1149), s.LoadText(1149), s.LoadText(1384),
               "CH1");
}

// Bytes 0 and 1 count 100 kHz steps and the low five bits of byte 2 count raster steps: 0x116C is
// 4460, or 446.0 MHz, and one step of 6.25 kHz makes it 446.00625. Bytes 3 to 5 hold 0x000A and
// the top bits 11, the form of a simplex channel.
const RecordBytes kNewChannel = {0x11, 0x6C, 0xE1, 0x00, 0x0A, 0xE0, 0x00,
                                 0x00, 0xFE, 0x4E, 0xFF, 0xFF, 0xFF, 0xFF};
const RecordBytes kBusyChannel = {0x05, 0xAF, 0x0A, 0x00, 0x06, 0xA0, 0x01,
                                  0x08, 0x4C, 0x6C, 0x35, 0x20, 0x7F, 0xFC};

// Minimal grid with one receive text for every channel number, so the channel passed to
// NormalizeFreqText does not matter here.
class FixedGrid : public GridTexts {
public:
    QString receive;
    QString ReceiveText(int) const override { return receive; }
    QString TransmitText(int) const override { return {}; }
};
} // namespace

TEST(ChannelCodec, RecordExamplesBothWaysInBothLanguages)
{
    struct Case {
        // A function rather than a finished row, because the texts depend on the language set in
        // the state.
        ChannelTexts (*texts)(const ProgramState &);
        RecordBytes bytes;
    };
    for (const Case &c : {Case{newChannelTexts, kNewChannel}, Case{busyChannelTexts, kBusyChannel}}) {
        for (int language : {0, 1}) {
            ProgramState state;
            state.LanguageIndex = language;
            const ChannelTexts texts = c.texts(state);
            EncodeChannel(state, 2, texts); // channel 2 spans two image rows
            EXPECT_EQ(recordOf(state, 2), c.bytes) << "language " << language;
            EXPECT_EQ(recordOf(state, 1)[0], 0xFF) << "neighbour untouched";
            EXPECT_EQ(recordOf(state, 3)[0], 0xFF) << "neighbour untouched";
            EXPECT_EQ(DecodeChannel(state, 2), texts) << "language " << language;
        }
    }
}

TEST(ChannelCodec, RecordExamplesInEnglishWords)
{
    ProgramState state;
    setRecord(state, 1, kNewChannel);
    EXPECT_EQ(
        DecodeChannel(state, 1),
        row("446.00625", "446.00625", "None", "None", "High", "Wide", "Yes", "Off", "Off", "Off", "Off", ""));
    setRecord(state, 1, kBusyChannel);
    EXPECT_EQ(DecodeChannel(state, 1),
              row("145.55000", "144.95000", "D023N", "88.5", "Low", "Narrow", "No", "Beat Shift1", "On", "On",
                  "Compand", "CH1"));
    EXPECT_EQ(state.StepUnit, 500);
}

TEST(ChannelCodec, ReceiveRasters)
{
    struct Case {
        const char *receive;
        int stepCode;
        int stepUnit;
        int fine;
    };
    // The fine part is what lies above the last full 100 kHz, counted in raster steps: 62.5 kHz is
    // 10 steps of 6.25, and 95 kHz is 19 steps of 5. The highest values are therefore 15 on the
    // 6.25 kHz raster and 19 on the 5 kHz one.
    for (const Case c :
         {Case{"462.52500", 3, 500, 5}, Case{"462.56250", 2, 625, 10}, Case{"446.00625", 2, 625, 1},
          Case{"446.00500", 3, 500, 1}, Case{"146.00000", 3, 500, 0}, Case{"146.09375", 2, 625, 15},
          Case{"146.09500", 3, 500, 19}}) {
        ProgramState state;
        ChannelTexts texts = newChannelTexts(state);
        texts[Receive] = texts[Transmit] = QString::fromLatin1(c.receive);
        // Zeroed before both calls, so each has to set it by itself.
        state.StepUnit = 0;
        EncodeChannel(state, 5, texts);
        const RecordBytes r = recordOf(state, 5);
        EXPECT_EQ(r[9] >> 5, c.stepCode) << c.receive;
        EXPECT_EQ(r[2] & 0x1F, c.fine) << c.receive;
        EXPECT_EQ(state.StepUnit, c.stepUnit) << c.receive;
        state.StepUnit = 0;
        EXPECT_EQ(DecodeChannel(state, 5), texts) << c.receive;
        EXPECT_EQ(state.StepUnit, c.stepUnit) << c.receive;
    }
}

// Every multiple of 25 kHz lies on both rasters; such a channel takes the
// raster that also holds its transmit offset, so the offset keeps its fine part.
TEST(ChannelCodec, AReceiveFrequencyOnBothRastersTakesTheRasterOfItsTransmitOffset)
{
    struct Case {
        const char *receive, *transmit;
        int stepCode, fine, offsetFine;
        bool exact;
    };
    // 496.27500 ends in 75 kHz, which is 12 steps of 6.25 or 15 of 5, so the offset decides.
    // 495.36875 is 0.90625 MHz below, nine 100 kHz steps plus one of 6.25, and only the 6.25 kHz
    // raster can hold that last step.
    for (const Case c :
         {Case{"496.27500", "495.36875", 2, 12, 1, true}, Case{"496.27500", "497.28125", 2, 12, 1, true},
          Case{"446.00000", "451.00625", 2, 0, 1, true},
          Case{"496.27500", "496.27500", 3, 15, 0, true},    // simplex: 5 kHz as before
          Case{"496.27500", "495.37500", 3, 15, 0, true},    // offset on both: 5 kHz
          Case{"496.27500", "495.37000", 3, 15, 1, true},    // offset on 5 kHz only
          Case{"446.00000", "446.00100", 3, 0, 0, false}}) { // on neither: 5 kHz, cut
        SCOPED_TRACE(std::string(c.receive) + " / " + c.transmit);
        ProgramState state;
        ChannelTexts texts = newChannelTexts(state);
        texts[Receive] = QString::fromLatin1(c.receive);
        texts[Transmit] = QString::fromLatin1(c.transmit);
        EncodeChannel(state, 9, texts);
        const RecordBytes r = recordOf(state, 9);
        EXPECT_EQ(r[9] >> 5, c.stepCode);
        EXPECT_EQ(state.StepUnit, c.stepCode == 2 ? 625 : 500);
        EXPECT_EQ(r[2] & 0x1F, c.fine);
        EXPECT_EQ(r[5] & 0x1F, c.offsetFine);
        const ChannelTexts back = DecodeChannel(state, 9);
        EXPECT_EQ(back[Receive], texts[Receive]);
        // An offset of 1 kHz fits neither raster and is cut to zero, so transmit comes back equal
        // to receive.
        if (c.exact)
            EXPECT_EQ(back[Transmit], texts[Transmit]);
        else
            EXPECT_EQ(back[Transmit], QStringLiteral("446.00000"));
    }
}

// A channel set on the radio itself: 496.27500 receive on the 6.25 kHz raster
// (StepCode 4), transmit 6.25 kHz and 0.09 MHz below. Stored again from its
// texts it keeps both frequencies; only what this system writes in its own
// form changes (StepCode 2, option "Off" as 3, byte 9 bit 4, the alias packing).
TEST(ChannelCodec, ARadioSetChannelOnBothRastersKeepsItsTransmitFrequency)
{
    // Step code 4 is the top of 0x95 and turns into 2 in 0x45; the top two bits of byte 8 go from
    // 00 to 11 for the option "Off". The alias codes 60, 51, 6, 47 and 47 show only "6", which is
    // stored again as code 6 followed by four codes of 63.
    const RecordBytes fromRadio = {0x13, 0x62, 0x8C, 0x00, 0x09, 0x81, 0x0E,
                                   0x1E, 0x24, 0x95, 0xF3, 0x31, 0xAF, 0xBF};
    ProgramState state;
    setRecord(state, 20, fromRadio);
    const ChannelTexts texts = DecodeChannel(state, 20);
    EXPECT_EQ(texts,
              row("496.27500", "495.36875", "107.2", "D156N", "Low", "Narrow", "No", "Beat Shift2", "On",
                  "Off", "Off", "6"));
    EncodeChannel(state, 20, texts);
    EXPECT_EQ(
        recordOf(state, 20),
        (RecordBytes{0x13, 0x62, 0x8C, 0x00, 0x09, 0x81, 0x0E, 0x1E, 0xE4, 0x45, 0x1B, 0xFF, 0xFF, 0xFC}));
    EXPECT_EQ(DecodeChannel(state, 20), texts);
}

TEST(ChannelCodec, StepCodesAsRead)
{
    ProgramState state;
    RecordBytes r = kBusyChannel;
    for (int code = 0; code < 8; ++code) {
        r[9] = static_cast<uint8_t>((kBusyChannel[9] & 0x1F) | (code << 5));
        setRecord(state, 1, r);
        const ChannelTexts texts = DecodeChannel(state, 1);
        // Codes 0, 2 and 4 read as 6.25 kHz and the other five as 5 kHz, although the encoding
        // examples write just 2 or 3.
        const bool fine = code == 0 || code == 2 || code == 4;
        EXPECT_EQ(state.StepUnit, fine ? 625 : 500) << code;
        // Receive fine part 10 and the 60-step offset below scale with the raster.
        EXPECT_EQ(texts[Receive], fine ? "145.56250" : "145.55000") << code;
        EXPECT_EQ(texts[Transmit], fine ? "144.96250" : "144.95000") << code;
    }
}

// The top two bits of byte 5 give the direction: 11 simplex, 01 above, 10 below. 441.00000 lies
// 5.00625 MHz below 446.00625, so bytes 3 and 4 hold 0x0032, which is 50 steps of 100 kHz, and
// byte 5 is 0xA1: below, the kept bit 5 and one fine step. 0x0BB8 is 3000 steps, or 300 MHz.
TEST(ChannelCodec, TransmitDirections)
{
    struct Case {
        const char *transmit;
        RecordBytes::value_type b3, b4, b5;
    };
    // Byte 5 starts as 0xFF: bit 5 is kept, the rest is written.
    for (const Case c : {Case{"446.00625", 0x00, 0x0A, 0xE0}, Case{"451.00625", 0x00, 0x32, 0x60},
                         Case{"441.00000", 0x00, 0x32, 0xA1}, Case{"446.01250", 0x00, 0x00, 0x61},
                         Case{"146.00625", 0x0B, 0xB8, 0xA0}}) {
        ProgramState state;
        ChannelTexts texts = newChannelTexts(state);
        texts[Transmit] = QString::fromLatin1(c.transmit);
        EncodeChannel(state, 1, texts);
        const RecordBytes r = recordOf(state, 1);
        EXPECT_EQ(r[3], c.b3) << c.transmit;
        EXPECT_EQ(r[4], c.b4) << c.transmit;
        EXPECT_EQ(r[5], c.b5) << c.transmit;
        EXPECT_EQ(DecodeChannel(state, 1), texts) << c.transmit;
    }
}

TEST(ChannelCodec, EmptyTransmitStoresSimplexWithoutEncodeTone)
{
    ProgramState state;
    ChannelTexts texts = busyChannelTexts(state);
    // Leaves an offset of 0.6 MHz below in the record, which the second call has to replace.
    EncodeChannel(state, 1, texts);
    texts[Transmit] = "";
    texts[Encode] = "";
    EncodeChannel(state, 1, texts);
    const RecordBytes r = recordOf(state, 1);
    EXPECT_EQ(r[3], 0x00);
    EXPECT_EQ(r[4], 0x0A);
    EXPECT_EQ(r[5], 0xE0);
    const ChannelTexts back = DecodeChannel(state, 1);
    EXPECT_EQ(back[Transmit], "145.55000");
    EXPECT_EQ(back[Decode], "D023N");
    // With a decode tone only, the tone mode is the one that also serves a CTCSS encode tone, and
    // the encode byte is 0, hence "67.0".
    EXPECT_EQ(back[Encode], "67.0");
}

TEST(ChannelCodec, ToneModes)
{
    struct Case {
        const char *dec;
        const char *enc;
        int mode;
        int b6;
        int b7;
        const char *encBack;
    };
    for (const Case c :
         {Case{"None", "None", 6, 0, 0, "None"}, Case{"None", "254.1", 0, 0, 49, "254.1"},
          Case{"None", "D754I", 2, 0, 213, "D754I"}, Case{"67.0", "None", 1, 0, 0, "67.0"},
          Case{"D023N", "None", 4, 1, 0, "67.0"}, Case{"88.5", "100.0", 1, 8, 12, "100.0"},
          Case{"D023I", "88.5", 4, 108, 8, "88.5"}, Case{"88.5", "D017N", 5, 8, 0, "D017N"},
          Case{"D017I", "D754N", 3, 107, 106, "D754N"}, Case{"none", "d023n", 6, 0, 0, "None"}}) {
        ProgramState state;
        ChannelTexts texts = newChannelTexts(state);
        texts[Decode] = QString::fromLatin1(c.dec);
        texts[Encode] = QString::fromLatin1(c.enc);
        EncodeChannel(state, 1, texts);
        const RecordBytes r = recordOf(state, 1);
        const std::string label = std::string(c.dec) + "/" + c.enc;
        EXPECT_EQ(r[9] & 0x07, c.mode) << label;
        EXPECT_EQ(r[6], c.b6) << label;
        EXPECT_EQ(r[7], c.b7) << label;
        const ChannelTexts back = DecodeChannel(state, 1);
        // Looking the text up and back turns an unknown one such as "none" into "None"; tone names
        // are case-sensitive.
        EXPECT_EQ(back[Decode], ToneText(0, ToneIndexOfText(0, texts[Decode]))) << label;
        EXPECT_EQ(back[Encode], c.encBack) << label;
    }
}

// Bit 5 of byte 5 and bit 2 of byte 8 stay as they were. Bit 3 of byte 8 is set for beat shift
// off, cleared for 2 and kept for 1. Bit 3 of byte 9 is cleared when both tones are CTCSS and kept
// for the other pairings here.
TEST(ChannelCodec, EncodingKeepsBitsItDoesNotName)
{
    // Each case starts from a record whose unnamed bits hold the given values.
    struct Case {
        const char *dec;
        const char *enc;
        const char *beat;
        int b5bit5;
        int b8bit2;
        int b8bit3;
        int b9bit3;
        int b9bit3After;
        int b8bit3After;
    };
    const QString beat1 = LoadText(0, 1131) + "1";
    const QString beat2 = LoadText(0, 1131) + "2";
    for (const Case c : {
             Case{"None", "None", "Off", 0, 0, 0, 1, 1, 1},
             Case{"None", "None", "Off", 1, 1, 1, 0, 0, 1},
             Case{"67.0", "None", "1", 0, 1, 0, 1, 1, 0},
             Case{"D023N", "None", "1", 1, 0, 1, 1, 1, 1},
             Case{"None", "88.5", "2", 0, 1, 1, 1, 1, 0},
             Case{"None", "D023N", "2", 1, 0, 0, 1, 1, 0},
             Case{"D023N", "D023I", "Off", 0, 1, 0, 1, 1, 1},
             Case{"D023N", "88.5", "1", 1, 1, 1, 1, 1, 1},
             Case{"88.5", "D023N", "1", 0, 0, 0, 1, 1, 0},
             Case{"88.5", "100.0", "Off", 1, 1, 1, 1, 0, 1},
             Case{"88.5", "100.0", "Off", 0, 0, 0, 0, 0, 1},
         }) {
        // Different fill values show that the outcome does not hang on the bits around those under
        // test.
        for (uint8_t background : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x5A}}) {
            ProgramState state;
            RecordBytes r;
            r.fill(background);
            // Needed because the 0xFF background would otherwise mark the record as empty.
            r[0] = 0x11; // a programmed channel
            r[5] = static_cast<uint8_t>((r[5] & ~0x20) | (c.b5bit5 << 5));
            r[8] = static_cast<uint8_t>((r[8] & ~0x0C) | (c.b8bit2 << 2) | (c.b8bit3 << 3));
            // Bit 4 is set on purpose, as the encoder is expected to clear it.
            r[9] = static_cast<uint8_t>((r[9] & ~0x08) | (c.b9bit3 << 3) | 0x10);
            setRecord(state, 1, r);
            ChannelTexts texts = newChannelTexts(state);
            texts[Decode] = QString::fromLatin1(c.dec);
            texts[Encode] = QString::fromLatin1(c.enc);
            texts[BeatShift] = QString::fromLatin1(c.beat) == "1" ? beat1
                : QString::fromLatin1(c.beat) == "2"              ? beat2
                                                                  : LoadText(0, 1150);
            EncodeChannel(state, 1, texts);
            const RecordBytes out = recordOf(state, 1);
            const std::string label = std::string(c.dec) + "/" + c.enc + " beat " + c.beat + " background "
                + std::to_string(background);
            EXPECT_EQ((out[5] >> 5) & 1, c.b5bit5) << label;
            EXPECT_EQ((out[8] >> 2) & 1, c.b8bit2) << label;
            EXPECT_EQ((out[8] >> 3) & 1, c.b8bit3After) << label;
            EXPECT_EQ((out[9] >> 3) & 1, c.b9bit3After) << label;
            EXPECT_EQ((out[9] >> 4) & 1, 0) << label;
            // Beat shift 1 must read back whichever value bit 3 of byte 8 has kept.
            EXPECT_EQ(DecodeChannel(state, 1)[BeatShift], texts[BeatShift]) << label;
        }
    }
}

TEST(ChannelCodec, EmptyReceiveEmptiesTheRecordButStoresTheAlias)
{
    ProgramState state;
    setRecord(state, 3, kBusyChannel);
    ChannelTexts texts{};
    EncodeChannel(state, 3, texts);
    RecordBytes empty;
    empty.fill(0xFF);
    EXPECT_EQ(recordOf(state, 3), empty);
    texts[Alias] = "CH1";
    EncodeChannel(state, 3, texts);
    EXPECT_EQ(
        recordOf(state, 3),
        (RecordBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x35, 0x20, 0x7F, 0xFC}));
    // Byte 0 at 0xFF makes the channel empty, so the decoder returns no texts at all, not even the
    // alias that was just stored.
    EXPECT_EQ(DecodeChannel(state, 3), ChannelTexts{});
}

// Five characters take six bits each, the first in the top bits, and the last two bits are 0.
// "CH1" has codes 13, 18 and 1 and is filled up with 63: 001101 010010 000001 111111 111111 00
// gives 35 20 7F FC. An empty alias is four bytes of 0xFF instead. A character outside the
// alphabet becomes 63 and is skipped on reading, and a sixth character is dropped.
TEST(ChannelCodec, AliasPacking)
{
    struct Case {
        const char *alias;
        std::array<uint8_t, 4> bytes;
        const char *back;
    };
    for (const Case &c :
         {Case{"", {0xFF, 0xFF, 0xFF, 0xFF}, ""}, Case{"CH1", {0x35, 0x20, 0x7F, 0xFC}, "CH1"},
          Case{"??ABC", {0xFF, 0xF2, 0xCC, 0x34}, ""}, Case{"ch1", {0xFF, 0xF0, 0x7F, 0xFC}, ""},
          Case{"A B", {0x2E, 0x83, 0x3F, 0xFC}, "A B"}, Case{"0-9*+", {0x00, 0xA2, 0x65, 0x98}, "0-9*+"},
          Case{"_ Z  ", {0x9E, 0x89, 0x28, 0xA0}, "_ Z  "}, Case{"A?B", {0x2F, 0xF3, 0x3F, 0xFC}, "AB"},
          Case{"ABCDEFG", {0x2C, 0xC3, 0x4E, 0x3C}, "ABCDE"}}) {
        EXPECT_EQ(PackAlias(QString::fromLatin1(c.alias)), c.bytes) << c.alias;
        EXPECT_EQ(UnpackAlias(c.bytes), c.back) << c.alias;
    }
    EXPECT_EQ(NameAlphabet().size(), 41);
    EXPECT_EQ(NameCodeOf('Z'), 36);
    EXPECT_EQ(NameCodeOf(' '), 40);
    // Codes 41 ... 62 are never written; they show nothing, like code 63.
    // Codes: 41, 62, 13 ("C"), 50, 18 ("H").
    EXPECT_EQ(UnpackAlias({0xA7, 0xE3, 0x72, 0x48}), "CH");
}

// In the first case 0xFEFF is 65279, or 6527.9 MHz, and 31 steps of 6.25 kHz carry it to
// 6528.09375; the offset adds 6553.69375. A tone byte past the range of its kind gives "None" for
// that side only, as with 50 next to 49. In the last case 0.1 MHz less 0.2 gives a negative
// transmit text.
TEST(ChannelCodec, OutOfRangeBytesDecodeQuietly)
{
    struct Case {
        RecordBytes bytes;
        const char *receive;
        const char *transmit;
        const char *dec;
        const char *enc;
        const char *alias;
    };
    for (const Case &c : {
             // Receive byte 0 near the top, fine part 31 on the 6.25 kHz raster, offset above.
             Case{{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0xFF, 0x06, 0xFF, 0xFF, 0xFF, 0xFF},
                  "6528.09375",
                  "13081.78750",
                  "None",
                  "None",
                  ""},
             // CTCSS bytes past 49 in mode 1, the encode byte in range.
             Case{{0x05, 0xAF, 0x0A, 0x00, 0x06, 0xA0, 50, 49, 0x4C, 0x61, 0xFF, 0xFF, 0xFF, 0xFF},
                  "145.55000",
                  "144.95000",
                  "None",
                  "254.1",
                  ""},
             // DCS bytes past 213 in mode 3.
             Case{{0x05, 0xAF, 0x0A, 0x00, 0x06, 0xA0, 214, 0xFF, 0x4C, 0x63, 0xFF, 0xFF, 0xFF, 0xFF},
                  "145.55000",
                  "144.95000",
                  "None",
                  "None",
                  ""},
             // Mode 5 with a CTCSS byte that is only valid as DCS; mode 7.
             Case{{0x05, 0xAF, 0x0A, 0x00, 0x06, 0xA0, 100, 100, 0x4C, 0x65, 0xFF, 0xFF, 0xFF, 0xFF},
                  "145.55000",
                  "144.95000",
                  "None",
                  "D712N",
                  ""},
             Case{{0x05, 0xAF, 0x0A, 0x00, 0x06, 0xA0, 1, 1, 0x4C, 0x67, 0xFF, 0xFF, 0xFF, 0xFF},
                  "145.55000",
                  "144.95000",
                  "None",
                  "None",
                  ""},
             // Offset below the receive frequency reaches below zero.
             Case{{0x00, 0x01, 0x00, 0x00, 0x02, 0x80, 0, 0, 0xFF, 0x66, 0x00, 0x00, 0x00, 0x00},
                  "0.10000",
                  "-0.10000",
                  "None",
                  "None",
                  "00000"},
         }) {
        ProgramState state;
        setRecord(state, 128, c.bytes);
        const ChannelTexts texts = DecodeChannel(state, 128);
        EXPECT_EQ(texts[Receive], c.receive);
        EXPECT_EQ(texts[Transmit], c.transmit);
        EXPECT_EQ(texts[Decode], c.dec);
        EXPECT_EQ(texts[Encode], c.enc);
        EXPECT_EQ(texts[Alias], c.alias);
    }
}

TEST(ChannelCodec, ChannelNumbersOutsideTheRangeTouchNothing)
{
    ProgramState state;
    // The whole image is compared, so a write to a wrong address would show wherever it landed.
    const MemoryImage before = state.RadioImage;
    for (int n : {0, -1, 129, 1000}) {
        EncodeChannel(state, n, busyChannelTexts(state));
        EncodeFreq(state, n, "Rx", "145.55000", "");
        EXPECT_EQ(DecodeChannel(state, n), ChannelTexts{});
        EXPECT_EQ(DecodeFreq(state, n, "Rx", ""), "");
    }
    EXPECT_EQ(state.RadioImage, before);
}

TEST(ChannelCodec, FrequencyFunctions)
{
    ProgramState state;
    setRecord(state, 7, kBusyChannel);
    state.StepUnit = 500;
    // The result is a count of 10 Hz units as text, so 14555000 is 145.55 MHz.
    EXPECT_EQ(DecodeFreq(state, 7, "Rx", ""), "14555000");
    EXPECT_EQ(DecodeFreq(state, 7, "Tx", "145.55000"), "14495000");
    EXPECT_EQ(DecodeFreq(state, 7, "Tx", "146.00000"), "14540000"); // relative to the given receive text
    // The selector is case-sensitive; "rx" matches neither "Rx" nor "Tx".
    EXPECT_EQ(DecodeFreq(state, 7, "rx", "145.55000"), "");
    EXPECT_EQ(DecodeFreq(state, 8, "Rx", ""), ""); // empty channel

    EncodeFreq(state, 7, "Rx", "145.56250", "");
    EXPECT_EQ(state.StepUnit, 625);
    EXPECT_EQ(recordOf(state, 7)[9] >> 5, 2);
    // The offset of 37.5 kHz is six steps on the 6.25 kHz raster that the receive call selected;
    // the 5 kHz raster could not hold it.
    EncodeFreq(state, 7, "Tx", "145.60000", "145.56250");
    EXPECT_EQ(DecodeFreq(state, 7, "Rx", ""), "14556250");
    EXPECT_EQ(DecodeFreq(state, 7, "Tx", "145.56250"), "14560000");
    // An empty transmit text stores simplex, so the receive text passed in comes back.
    EncodeFreq(state, 7, "Tx", "", "145.56250");
    EXPECT_EQ(DecodeFreq(state, 7, "Tx", "145.56250"), "14556250");
    EncodeFreq(state, 7, "Rx", "", "");
    EXPECT_EQ(recordOf(state, 7)[0], 0xFF);
    EXPECT_EQ(DecodeFreq(state, 7, "Rx", ""), "");
}

TEST(ChannelCodec, NormalizeFreqText)
{
    struct Case {
        int col;
        const char *receive;
        const char *typed;
        const char *result;
    };
    for (const Case c : {Case{1, "", "446.0031", "446.00500"}, Case{1, "", "446.0063", "446.00625"},
                         Case{1, "", "446.0025", "446.00500"}, // a tie goes to 5 kHz
                         Case{1, "", "446", "446.00000"}, Case{1, "", "abc", "0.00000"},
                         Case{1, "", "462.5625", "462.56250"}, Case{2, "446.00625", "446.0031", "446.00000"},
                         Case{2, "446.00500", "446.0031", "446.00500"}, Case{2, "", "446.0031", "446.00500"},
                         Case{5, "446.00625", "446.0031", "446.0031"}, Case{12, "", "x1", "x1"}}) {
        FixedGrid grid;
        grid.receive = QString::fromLatin1(c.receive);
        EXPECT_EQ(NormalizeFreqText(grid, 9, c.col, QString::fromLatin1(c.typed)), c.result)
            << "column " << c.col << " typed " << c.typed;
    }
}

// Val reads the leading number and stops at the first character that does not fit, so "12.3.4"
// gives 12.3; a text that does not start with a number, a minus sign included, gives 0.
TEST(ChannelCodec, ValAndFormat)
{
    struct ValCase {
        const char *text;
        double value;
    };
    for (const ValCase c :
         {ValCase{"446.00625", 446.00625}, ValCase{"12.3.4", 12.3}, ValCase{"7 MHz", 7}, ValCase{".5", 0.5},
          ValCase{"5.", 5}, ValCase{"", 0}, ValCase{".", 0}, ValCase{"abc", 0}, ValCase{"-5", 0}}) {
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.value) << c.text;
    }
    EXPECT_EQ(FreqUnitsOf("446.00625"), 44600625);
    EXPECT_EQ(FreqUnitsOf("145.55"), 14555000);
    // Absurdly long input gives a harmless value instead of overflowing.
    const int64_t huge = FreqUnitsOf(QString(400, '9'));
    EXPECT_GE(huge, 0);
    EXPECT_LE(huge, int64_t{1000000000000000});
    EXPECT_EQ(FormatFreq(550), "550.00000");
    EXPECT_EQ(FormatFreq(0), "0.00000");
    EXPECT_EQ(FormatFreq(0.5), "0.50000");
    EXPECT_EQ(FormatFreq(446.006249), "446.00625");
    EXPECT_EQ(FormatFreqUnits(44600625), "446.00625");
    EXPECT_EQ(FormatFreqUnits(5), "0.00005");
    EXPECT_EQ(FormatFreqUnits(-10000), "-0.10000");
    // INT64_MIN has no positive counterpart in int64_t, so the sign cannot be split off by simply
    // negating the value.
    EXPECT_EQ(FormatFreqUnits(INT64_MIN), "-92233720368547.75808");
}

TEST(ImageGridTexts, ReadsTheImageWithoutTouchingTheState)
{
    ProgramState state;
    setRecord(state, 1, kBusyChannel);
    setRecord(state, 2, kNewChannel);
    state.StepUnit = 500;
    // The view reads from the state it was given instead of a copy, which the later write to
    // channel 3 depends on, so the state must outlive it.
    const ImageGridTexts grid(state);
    EXPECT_EQ(grid.ReceiveText(1), "145.55000");
    EXPECT_EQ(grid.TransmitText(1), "144.95000");
    EXPECT_EQ(grid.ReceiveText(2), "446.00625");
    EXPECT_EQ(grid.TransmitText(2), "446.00625");
    EXPECT_EQ(grid.ReceiveText(3), "");
    EXPECT_EQ(grid.ReceiveText(0), "");
    EXPECT_EQ(grid.ReceiveText(129), "");
    // Channel 2 lies on the 6.25 kHz raster, so reading it through DecodeChannel with this state
    // would have left 625 here.
    EXPECT_EQ(state.StepUnit, 500);
    EXPECT_EQ(grid.Row(1), busyChannelTexts(state));
    // Later changes to the image show at once.
    setRecord(state, 3, kBusyChannel);
    EXPECT_EQ(grid.ReceiveText(3), "145.55000");
    // Used by NormalizeFreqText as the grid of the transmit column.
    EXPECT_EQ(NormalizeFreqText(grid, 2, 2, "446.0031"), "446.00000");
}
