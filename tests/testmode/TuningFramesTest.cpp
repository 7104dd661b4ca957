// The test mode's item codes, save addresses, value encodings and frames.
#include "testmode/TuningFrames.h"

#include <gtest/gtest.h>

namespace {

// Narrows each int to one byte, so values above 127 such as 0xAE can be listed without a cast.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(static_cast<char>(v));
    return out;
}

} // namespace

TEST(TuningFrames, CodeAddressAndLengthOfEveryItemAndOptionPair)
{
    struct Case {
        int item;
        int codes[4];     // Low 25K, High 25K, Low 12.5K, High 12.5K
        int addresses[4]; // full radio address of the save
        int length;
        int maximum;
    };
    const Case cases[] = {
        {1, {0, 0, 0, 0}, {0xAEE2, 0xAEE2, 0xAEE2, 0xAEE2}, 1, 255},
        {2, {1, 1, 1, 1}, {0xAEE3, 0xAEE3, 0xAEE3, 0xAEE3}, 1, 255},
        {3, {2, 2, 2, 2}, {0xAEE4, 0xAEE4, 0xAEE4, 0xAEE4}, 1, 255},
        {4, {3, 4, 5, 6}, {0xAEE6, 0xAEE8, 0xAEEA, 0xAEEC}, 2, 511},
        {5, {7, 8, 9, 10}, {0xAEEE, 0xAEEF, 0xAEF0, 0xAEF1}, 1, 255},
        {6, {11, 12, 13, 14}, {0xAEF2, 0xAEF3, 0xAEF4, 0xAEF5}, 1, 255},
    };
    for (const Case &c : cases) {
        // The two bits of options follow the column order of the tables: bit 0 is High, bit 1 is
        // 12.5K. So 2 means Low 12.5K, which for item 4 is code 5 at 0xAEEA.
        for (int options = 0; options < 4; ++options) {
            const bool high = options & 1;
            const bool narrow = options & 2;
            SCOPED_TRACE(testing::Message()
                         << "item " << c.item << (high ? " High" : " Low") << (narrow ? " 12.5K" : " 25K"));
            const int code = TuningCode(c.item, high, narrow);
            EXPECT_EQ(code, c.codes[options]);
            // TuningAddress() yields only the offset from 0xAE00: code 3 gives 0xE6, compared here
            // as 0xAEE6.
            EXPECT_EQ(0xAE00 + TuningAddress(code), c.addresses[options]);
        }
        EXPECT_EQ(TuningSaveLength(c.item), c.length);
        EXPECT_EQ(TuningMaximum(c.item), c.maximum);
    }
}

TEST(TuningFrames, ValuesEncodeIntoTheirBytesClampedToTheItemsRange)
{
    struct Case {
        int item, value, d1, d2;
    };
    // Item 4 stores x = 511 - value, the upper six bits in d1 and the lower three in bits 7-5 of
    // d2. For 504, x is 7, so d1 is 0 and d2 is 7 * 32 = 0xE0. The other items put the value
    // itself in d1 and leave d2 zero.
    const Case cases[] = {
        {4, 500, 0x01, 0x60}, // x = 11
        {4, 511, 0x00, 0x00},
        {4, 0, 0x3F, 0xE0},
        {4, 1, 0x3F, 0xC0},
        {4, 504, 0x00, 0xE0},
        {1, 200, 200, 0x00},
        {6, 255, 255, 0x00},
        // Out of range: clamped, never wrapped.
        {4, 512, 0x00, 0x00},
        {4, 9999, 0x00, 0x00},
        {4, -1, 0x3F, 0xE0},
        {2, 256, 255, 0x00},
        {5, 511, 255, 0x00},
        {3, -20, 0x00, 0x00},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " value " << c.value);
        const TuningBytes d = EncodeTuningValue(c.item, c.value);
        EXPECT_EQ(d.d1, c.d1);
        EXPECT_EQ(d.d2, c.d2);
    }
}

TEST(TuningFrames, ReadAnswersDecodeIntoTheSlidersRange)
{
    struct Case {
        int item;
        QByteArray answer;
        int value;
    };
    // The first byte of an answer does not affect the result: 0x00, 0x06 and 0x99 all decode. For
    // item 4 the value is 511 - (r1 * 8 + r2 / 32), so 0x40 0x00 would give 511 - 512 = -1 and is
    // clamped to 0. An answer that is too short also yields 0, so the value alone does not tell it
    // from a stored 0.
    const Case cases[] = {
        {4, Bytes({0x06, 0x01, 0x60}), 500},
        {4, Bytes({0x00, 0x00, 0x00}), 511},
        {4, Bytes({0x06, 0x3F, 0xE0}), 0},
        {4, Bytes({0x06, 0x3F, 0xFF}), 0}, // low five bits of r2 are not part of the value
        {4, Bytes({0x06, 0x40, 0x00}), 0}, // r1 above 63 would be negative
        {4, Bytes({0x06, 0xFF, 0xFF}), 0},
        {1, Bytes({0x06, 0x90, 0x55}), 0x90}, // r2 is not used
        {6, Bytes({0x99, 0xFF, 0x00}), 255},
        {5, Bytes({0x06, 0x10}), 0}, // too short
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "item " << c.item << " answer " << c.answer.toHex(' ').constData());
        EXPECT_EQ(DecodeTuningAnswer(c.item, c.answer), c.value);
    }
    // Every value of the two-byte item must survive encoding and decoding. The first mismatch ends
    // the test, so a broken formula does not report hundreds of failures.
    for (int value = 0; value <= 511; ++value) {
        const TuningBytes d = EncodeTuningValue(4, value);
        ASSERT_EQ(DecodeTuningAnswer(4, Bytes({0x06, d.d1, d.d2})), value);
    }
}

TEST(TuningFrames, FramesCarryTheirBytes)
{
    struct Case {
        const char *what;
        QByteArray frame;
        QByteArray expected;
    };
    // T and A frames carry the code in their second byte. A W frame carries the save length there,
    // then the full address, high byte first, and two value bytes even when the length is 1.
    // Saving 0 for code 6 thus gives length 2, address 0xAEEC and 0x3F 0xE0. The value 300 shows
    // that the builder clamps too, here to 0xFF.
    const Case cases[] = {
        {"read RF High Power", BuildReadItemFrame(TuningCode(1, true, true)), Bytes({'T', 0, 0x02, 0x00})},
        {"read QT Deviation, High, 12.5K", BuildReadItemFrame(TuningCode(5, true, true)),
         Bytes({'T', 10, 0x02, 0x00})},
        {"adjust Max Deviation 500", BuildAdjustFrame(4, 3, 500), Bytes({'A', 3, 0x01, 0x60})},
        {"adjust RF Low Power 77", BuildAdjustFrame(3, 2, 77), Bytes({'A', 2, 77, 0x00})},
        {"save RF Mid Power", BuildSaveFrame(2, TuningCode(2, true, false), 0x5A),
         Bytes({'W', 0x01, 0xAE, 0xE3, 0x5A, 0x00})},
        {"save QT Deviation, High, 12.5K", BuildSaveFrame(5, TuningCode(5, true, true), 170),
         Bytes({'W', 0x01, 0xAE, 0xF1, 170, 0x00})},
        {"save Max Deviation, High, 12.5K", BuildSaveFrame(4, TuningCode(4, true, true), 0),
         Bytes({'W', 0x02, 0xAE, 0xEC, 0x3F, 0xE0})},
        {"save DQT Deviation, Low, 12.5K, too high", BuildSaveFrame(6, TuningCode(6, false, true), 300),
         Bytes({'W', 0x01, 0xAE, 0xF4, 0xFF, 0x00})},
        {"leave", BuildLeaveFrame(), QByteArray("done")},
        {"end", BuildEndFrame(), QByteArray("DONE")},
    };
    // Comparing hex text makes a failure print readable bytes.
    for (const Case &c : cases)
        EXPECT_EQ(c.frame.toHex(' '), c.expected.toHex(' ')) << c.what;
}
