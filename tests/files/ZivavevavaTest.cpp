/*
 * Checks the codec from single control bytes up to whole arrays. A pass takes all occurrences of
 * one byte value, B, out of the data and writes a head of C, B and N, then control bytes saying
 * where B stood, then the remaining literals. PassOutput shows what a pass would give, EncodePass
 * keeps it only if the acceptance rule allows, and EncodeData chains passes and appends their
 * number, which DecodeData reads from the last byte.
 */
#include "files/Zivavevava.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

using zivavevava::Bytes;

namespace {

// Both ends are included. The counter is an int because a uint8_t could not go past a last value
// of 0xFF, and the loop would not end.
Bytes iota(uint8_t first, uint8_t last)
{
    Bytes out;
    for (int v = first; v <= last; ++v)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes repeat(uint8_t value, size_t count) { return Bytes(count, value); }

// The control bytes of a pass output (after C, B and N).
Bytes controlBytes(const Bytes &passOutput)
{
    // C is stored high byte first and counts what follows it up to the literals: B, the three
    // bytes of N and the control bytes. With C = 7 the control bytes are at 7 to 9, three of them.
    // C must be at least 4.
    const size_t c = (size_t{passOutput[0]} << 16) | (size_t{passOutput[1]} << 8) | passOutput[2];
    return Bytes(passOutput.begin() + 7, passOutput.begin() + 3 + static_cast<std::ptrdiff_t>(c));
}

} // namespace

TEST(Zivavevava, SixteenFfBytesEncodeInOnePass)
{
    Bytes data = repeat(0xFF, 16);
    // Sixteen B fill two groups of seven and part of a third: 0x7F, 0x7F, then 0x60 for the last
    // two. C is 4 + 3 = 7 and N is 0x10.
    ASSERT_TRUE(zivavevava::EncodePass(data));
    EXPECT_EQ(data, (Bytes{0x00, 0x00, 0x07, 0xFF, 0x00, 0x00, 0x10, 0x7F, 0x7F, 0x60}));
    // The second pass eliminates 0x00 (four times) into 14 bytes: rejected.
    EXPECT_EQ(zivavevava::PassOutput(data).size(), 14u);
    EXPECT_EQ(zivavevava::PassOutput(data)[3], 0x00);
    const Bytes afterFirst = data;
    EXPECT_FALSE(zivavevava::EncodePass(data));
    // A rejected pass must leave its input untouched, since EncodeData goes on to append the count
    // to it.
    EXPECT_EQ(data, afterFirst);

    Bytes encoded = repeat(0xFF, 16);
    ASSERT_TRUE(zivavevava::EncodeData(encoded));
    EXPECT_EQ(encoded, (Bytes{0x00, 0x00, 0x07, 0xFF, 0x00, 0x00, 0x10, 0x7F, 0x7F, 0x60, 0x01}));
    ASSERT_TRUE(zivavevava::DecodeData(encoded));
    EXPECT_EQ(encoded, repeat(0xFF, 16));
}

TEST(Zivavevava, TwelveBytesAreNotWorthAPass)
{
    const Bytes input = concat({iota(1, 9), repeat(0xFF, 3)});
    EXPECT_EQ(zivavevava::PassOutput(input),
              concat({Bytes{0x00, 0x00, 0x06, 0xFF, 0x00, 0x00, 0x03, 0x82, 0x60}, iota(1, 9)}));
    // The pass would turn 12 bytes into 18, so the data is stored as it is with a pass count of 0.
    Bytes encoded = input;
    ASSERT_TRUE(zivavevava::EncodeData(encoded));
    EXPECT_EQ(encoded, concat({input, Bytes{0x00}}));
    ASSERT_TRUE(zivavevava::DecodeData(encoded));
    EXPECT_EQ(encoded, input);
}

TEST(Zivavevava, AllValuesDistinctEliminatesTheHighest)
{
    const Bytes input = concat({iota(0x01, 0x8C), Bytes{0xFF}});
    ASSERT_EQ(input.size(), 141u);
    // The 140 literals before B exceed what one control byte can cover: 0xFF takes 134 of them,
    // and the group 0x01 takes the other six and B.
    const Bytes pass = zivavevava::PassOutput(input);
    EXPECT_EQ(Bytes(pass.begin(), pass.begin() + 9),
              (Bytes{0x00, 0x00, 0x06, 0xFF, 0x00, 0x00, 0x01, 0xFF, 0x01}));
    EXPECT_EQ(Bytes(pass.begin() + 9, pass.end()), iota(0x01, 0x8C));
    Bytes decoded = pass;
    ASSERT_TRUE(zivavevava::DecodePass(decoded));
    EXPECT_EQ(decoded, input);
}

TEST(Zivavevava, ControlBytesForRunsAndGroups)
{
    struct Case {
        const char *name;
        Bytes input;
        Bytes control;
    };
    // With the high bit clear, a control byte is a group of seven positions, read from 0x40 down
    // to 0x01, where a set bit is B: B, three literals, B gives 0x44. From 0x80 to 0xFE it is a
    // run of 7 to 133 literals followed by B, so 133 gives 0x80 + 126. 0xFF is 134 literals with
    // no B after them. Literals after the last B need no control byte.
    const Case cases[] = {
        {"B after seven literals", concat({iota(1, 7), Bytes{0xFF}}), {0x80}},
        {"B after 133 literals", concat({iota(1, 133), Bytes{0xFF}}), {0xFE}},
        {"134 literals, then B", concat({iota(1, 134), Bytes{0xFF}}), {0xFF, 0x40}},
        {"last B closes a group", concat({iota(1, 6), Bytes{0xFF}}), {0x01}},
        {"partial group at the end", concat({Bytes{0xFF}, iota(1, 3), Bytes{0xFF}}), {0x44}},
        {"literals after the last B", concat({Bytes{0xFF, 0xFF}, iota(1, 20)}), {0x60}},
        {"empty group continues as a run",
         concat({Bytes{0xFF}, iota(1, 6), iota(7, 15), Bytes{0xFF}}),
         {0x40, 0x82}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes pass = zivavevava::PassOutput(c.input);
        EXPECT_EQ(pass[3], 0xFF);
        EXPECT_EQ(controlBytes(pass), c.control);
        Bytes decoded = pass;
        ASSERT_TRUE(zivavevava::DecodePass(decoded));
        EXPECT_EQ(decoded, c.input);
    }
}

TEST(Zivavevava, TieGoesToTheHighestValue)
{
    // 0x10 and 0x20 both occur twice, so only their value can decide.
    const Bytes input{0x10, 0x20, 0x10, 0x20, 0x05};
    EXPECT_EQ(zivavevava::PassOutput(input)[3], 0x20);
}

TEST(Zivavevava, AcceptanceRule)
{
    struct Case {
        const char *name;
        Bytes input;
        long growth;
        bool accepted;
    };
    // A block of one B and six literals becomes one control byte and six literals, so the blocks
    // do not shrink and the growth is the seven-byte head, however many blocks there are.
    Bytes isolated1100;
    for (int i = 0; i < 1100; ++i)
        isolated1100.insert(isolated1100.end(), {0xFF, 1, 2, 3, 4, 5, 6});
    const Bytes isolated1099(isolated1100.begin(), isolated1100.end() - 7);
    // The cases sit on both sides of two limits: growing by one byte is accepted and by two is
    // not, yet growing by seven is accepted once B occurs 1100 times.
    const Case cases[] = {
        {"one byte longer", concat({repeat(0xFF, 7), Bytes{1, 2}}), 1, true},
        {"two bytes longer", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0xFF}, 2, false},
        {"longer, B 1100 times", isolated1100, 7, true},
        {"longer, B 1099 times", isolated1099, 7, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<long>(zivavevava::PassOutput(c.input).size())
                      - static_cast<long>(c.input.size()),
                  c.growth);
        Bytes data = c.input;
        EXPECT_EQ(zivavevava::EncodePass(data), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(data, c.input);
        }
    }
}

TEST(Zivavevava, DecodingDropsATrailingZeroPassCount)
{
    Bytes data{0x12, 0x34, 0x56, 0x00};
    ASSERT_TRUE(zivavevava::DecodeData(data));
    EXPECT_EQ(data, (Bytes{0x12, 0x34, 0x56}));
}

// Round trips over many arrays of different shapes: random bytes, few
// distinct values, long runs, and sparse data in a sea of one value.
TEST(Zivavevava, RoundTripsOverRandomAndStructuredArrays)
{
    // The fixed seed lets a failing case number lead to the same array when the same build runs
    // again.
    std::mt19937 rng(20261215);
    // Values other than the background lie in 0 to alphabet - 1, so an alphabet of 1 leaves only
    // zeros beside it. A background of 100 percent gives an array of a single value.
    auto randomBytes = [&](size_t length, int alphabet, uint8_t background, int backgroundPercent) {
        Bytes out(length);
        std::uniform_int_distribution<int> value(0, alphabet - 1);
        std::uniform_int_distribution<int> percent(0, 99);
        for (uint8_t &byte : out)
            byte = percent(rng) < backgroundPercent ? background : static_cast<uint8_t>(value(rng));
        return out;
    };
    std::uniform_int_distribution<int> lengthPick(0, 600);
    std::uniform_int_distribution<int> alphabetPick(1, 256);
    std::uniform_int_distribution<int> percentPick(0, 100);
    int multiPass = 0;
    for (int i = 0; i < 3000; ++i) {
        // The first 2000 cases vary in length and can be empty; the last 1000 all have 4112 bytes.
        const size_t length = static_cast<size_t>(i < 2000 ? lengthPick(rng) : 4112);
        const Bytes input =
            randomBytes(length, alphabetPick(rng), static_cast<uint8_t>(rng()), percentPick(rng));
        Bytes data = input;
        ASSERT_TRUE(zivavevava::EncodeData(data)) << "case " << i;
        // The last byte is the pass count. It has to be read here, because decoding removes it.
        multiPass += data.back() > 1;
        ASSERT_TRUE(zivavevava::DecodeData(data)) << "case " << i;
        ASSERT_EQ(data, input) << "case " << i;
    }
    EXPECT_GT(multiPass, 300); // the cases really exercise chains of passes
}

// Whatever the bytes, decoding either fails or returns output of exactly the
// length its headers promise; it never crashes or reads out of bounds.
TEST(Zivavevava, ArbitraryBytesDecodeOrFailCleanly)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(1, 64);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 20000; ++i) {
        Bytes data(static_cast<size_t>(length(rng)));
        for (uint8_t &b : data)
            b = static_cast<uint8_t>(byte(rng));
        // Make a plausible head so the cases reach the control stream.
        if (data.size() > 8 && i % 2 == 0) {
            data[0] = 0;
            data[1] = 0;
            // Keeps C between 4 and size - 4, so the control bytes end at or before the final pass
            // count. For nine bytes C is 4 or 5, and 3 + 5 = 8 is the index of the count.
            data[2] = static_cast<uint8_t>(4 + byte(rng) % static_cast<int>(data.size() - 7));
            data[4] = 0;
            data[5] = 0;
            data.back() = 1;
        }
        // The original is kept both to compare with after a failure and to read the head from
        // after a success.
        Bytes copy = data;
        if (!zivavevava::DecodeData(copy)) {
            ASSERT_EQ(copy, data) << "a failed decode must leave the data as it was";
        } else if (data.back() == 1) {
            // One pass: its head promises (L - C - 3) + N bytes.
            const size_t c = (size_t{data[0]} << 16) | (size_t{data[1]} << 8) | data[2];
            const size_t n = (size_t{data[4]} << 16) | (size_t{data[5]} << 8) | data[6];
            // L leaves out the pass count, hence the - 1. For the ten-byte pass of sixteen 0xFF
            // this gives 10 - 7 - 3 + 16 = 16.
            ASSERT_EQ(copy.size(), data.size() - 1 - c - 3 + n) << "case " << i;
        }
    }
    // Milliseconds for all 20000 cases together, so a decode that loops far beyond its input would
    // show up here.
    EXPECT_LT(timer.elapsed(), 5000);
}
