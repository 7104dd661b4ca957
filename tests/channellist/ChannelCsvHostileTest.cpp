/*
 * Gives the channel list import damaged, random and very large input and checks that it stops at
 * its own limits. A table of cases runs against a fresh two-channel state each time and expects a
 * refusal, at least one problem and an unchanged radio image. Two more tests build lists that run
 * into one limit each, the number of rows and the number of problems, and check the message the
 * user gets there.
 */
#include "ChannelCsvTestSupport.h"

#include "channellist/ChannelCsvExport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <iostream>
#include <random>

namespace {
// The work is bounded by what the import counts (bytes, rows, problems); the
// clock only guards against a limit that stopped working.
constexpr qint64 kGenerousMs = 2000;

ProgramState stateWithChannels()
{
    ProgramState state;
    program(state, 1, {.rx = "145.50000", .alias = "ONE"});
    program(state, 64, {.rx = "446.00625", .dec = "D023N", .enc = "D023N"});
    return state;
}

// Fixed seeds make the garbage the same on each run, so a failure can be repeated. The printable
// form draws from separators, quotes, digits and header letters, which gets further into the
// parser than raw bytes do.
QByteArray randomBytes(qsizetype size, uint32_t seed, bool printable)
{
    std::mt19937 rng(seed);
    const char alphabet[] = "0123456789.,\"\n\r abcLocationFrequency";
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype at = 0; at < size; at += 4) {
        const uint32_t word = rng();
        // One 32-bit word supplies four bytes, lowest first. The check against size stops the last
        // word early when size is not a multiple of four.
        for (qsizetype k = 0; k < 4 && at + k < size; ++k) {
            const auto b = static_cast<uint8_t>(word >> (8 * k));
            // The - 1 leaves out the terminating zero of the alphabet, which would otherwise turn
            // up in the printable text.
            bytes[at + k] = printable ? alphabet[b % (sizeof alphabet - 1)] : static_cast<char>(b);
        }
    }
    return bytes;
}

struct HostileCase {
    const char *what;
    QByteArray bytes;
    const char *firstProblem; // English text of the first problem listed
};
} // namespace

TEST(ChannelCsvHostile, ClearErrorNothingChangedBoundedWork)
{
    const QByteArray header = fullHeader().toUtf8() + "\n";
    const QByteArray good = ExportChannelCsv(stateWithChannels().RadioImage);

    const QByteArray millionRows = "Location,Frequency\n" + QByteArray("1,145.5\n").repeated(1000000);

    QByteArray invalidUtf8 = good;
    invalidUtf8.insert(invalidUtf8.indexOf("ONE"), "\xC3\x28\xFF");

    const std::vector<HostileCase> cases = {
        {"truncated row", header + "3,145.500000,,0.0", "line 2: 4 fields where the header has 21"},
        {"quote left open", header + "3,\"145.5,,\n4,146\n", "line 2: a quote is not closed"},
        {"quote left open in the header", "Location,\"Frequency" + QByteArray(100000, ','),
         "line 1: a quote is not closed"},
        {"10 MB of random bytes", randomBytes(10 * 1024 * 1024, 1, false), nullptr},
        {"10 MB of printable garbage", randomBytes(10 * 1024 * 1024, 2, true), nullptr},
        {"10 MB of garbage after a good header", header + randomBytes(10 * 1024 * 1024, 3, true), nullptr},
        {"a million rows", millionRows, "line 3: Location: channel 1 is already set on line 2"},
        {"non-UTF-8 bytes", invalidUtf8, "line 2: the file is not UTF-8 text"},
        {"beyond the size limit", QByteArray(MaxChannelCsvBytes + 1, '\n'),
         "the file is larger than 16777216 bytes"},
        {"a line of a million commas", header + QByteArray(1000000, ','),
         "line 2: 1000001 fields where the header has 21"},
    };
    for (const HostileCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A new state for each case, so the image comparison does not depend on the cases before.
        ProgramState state = stateWithChannels();
        const MemoryImage before = state.RadioImage;
        QElapsedTimer clock;
        clock.start();
        const ChannelCsvImport result = ImportChannelCsv(state, c.bytes);
        const qint64 ms = clock.elapsed();
        std::cout << "[ timing   ] " << c.what << ": " << ms << " ms\n";
        EXPECT_LT(ms, kGenerousMs);
        EXPECT_FALSE(result.imported);
        EXPECT_TRUE(state.RadioImage == before);
        ASSERT_FALSE(result.problems.isEmpty());
        EXPECT_LE(result.problems.size(), MaxChannelCsvProblems);
        EXPECT_LE(result.channels, ProgramState::ChannelMax + 1) << "rows read past the 129th";
        // The random cases have no fixed first message; for them it is enough that a problem is
        // listed.
        if (c.firstProblem) {
            EXPECT_EQ(problemTexts(result).constFirst(), QString::fromUtf8(c.firstProblem));
        }
    }
}

TEST(ChannelCsvHostile, AMillionRowsStopAtTheRowAfterTheLast)
{
    // Distinct Locations do not run out before the rows do: the 129th row
    // ends the reading.
    QByteArray everyLocation;
    for (int n = 1; n <= ProgramState::ChannelMax; ++n)
        everyLocation += QByteArray::number(n) + ",145.5\n";
    const QByteArray file =
        "Location,Frequency\n" + everyLocation.repeated(1000000 / ProgramState::ChannelMax + 1);
    ProgramState state;
    const ChannelCsvImport result = ImportChannelCsv(state, file);
    EXPECT_FALSE(result.imported);
    EXPECT_EQ(result.channels, ProgramState::ChannelMax + 1);
    // That row also repeats Location 1, but the row limit ends the reading first and is the one
    // problem reported.
    EXPECT_EQ(problemTexts(result), QStringList{"line 130: more than 128 channel rows"});
}

TEST(ChannelCsvHostile, ProblemsStopBeingGatheredAtTheLimit)
{
    QByteArray file = "Location,Frequency\n";
    for (int row = 0; row < 100; ++row)
        file += "1,600\n"; // out of band, and the Location again from the second row on
    ProgramState state;
    const ChannelCsvImport result = ImportChannelCsv(state, file);
    EXPECT_EQ(result.problems.size(), MaxChannelCsvProblems);
    EXPECT_TRUE(result.moreProblems);
    // Rows from the second on give two problems each, so the limit is reached well before the
    // hundredth row and the reading ends there.
    EXPECT_LT(result.channels, 100);
    const QStringList details = ChannelCsvImportDetails(result, 0);
    // The extra entry is the closing note that more problems exist, which moreProblems asks for.
    EXPECT_EQ(details.size(), MaxChannelCsvProblems + 1);
    EXPECT_EQ(details.constLast(), QStringLiteral("Further problems are not listed."));
}
