/*
 * Checks the clone protocol's data handling without opening a port: step numbers, images and
 * hand-made answers go in, and the returned bytes and changed images are compared. A read takes
 * records out of the radio into an image; a write sends rows of a work copy that has first been
 * filtered by the band from the handshake answer. The handshake is step 0 in both directions, and
 * CloneTransfer ties the stages together by building its filtered copy when that answer arrives.
 * FakeGrid supplies the frequency texts the filter judges, and CountingImage supplies contents in
 * which a misplaced or changed byte shows. The last test covers loading the handshake letters from
 * the settings.
 */
#include "link/CloneFrames.h"
#include "link/Handshake.h"
#include "link/HandshakeSetting.h"
#include "model/ProgramState.h"
#include "settings/SettingsStore.h"
#include "support/TestSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Grid texts for rows named in a map; every other row is empty.
class FakeGrid : public GridTexts {
public:
    std::map<int, std::pair<QString, QString>> rows;
    QString ReceiveText(int row) const override
    {
        // Looked up with find because operator[] would insert a row and cannot be called in a
        // const method.
        auto it = rows.find(row);
        return it == rows.end() ? QString() : it->second.first;
    }
    QString TransmitText(int row) const override
    {
        auto it = rows.find(row);
        return it == rows.end() ? QString() : it->second.second;
    }
};

// Taking int lets callers mix letters with values such as 0xA0, which a braced list of signed char
// would reject as narrowing.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

// Seven is odd, so the values run through all 256 bytes before repeating: offsets 0, 1 and 2 hold
// 3, 10 and 17. A row shifted within a 256-byte block therefore compares unequal.
MemoryImage CountingImage()
{
    MemoryImage image;
    for (int i = 0; i < MemoryImage::Size; ++i)
        image[i] = static_cast<uint8_t>(i * 7 + 3);
    return image;
}

// Builds the 18-byte answer: 14 filler bytes, then the low and high limits as big-endian words in
// tenths of a megahertz. For example, 4800 (480.0 MHz) is 0x12C0 and goes out as 0x12, 0xC0.
QByteArray HandshakeReply(int low, int high)
{
    QByteArray reply(14, 'x');
    reply += Bytes({low >> 8, low & 0xFF, high >> 8, high & 0xFF});
    return reply;
}

const QByteArray Letters = QByteArray(DefaultHandshake);

} // namespace

TEST(CloneFrames, ReadScheduleFramesAndAnswerLengths)
{
    const MemoryImage image;
    struct Row {
        int step;
        QByteArray frame;
        int expected;
    };
    // Each expected length is the requested byte count plus one acknowledge byte, so 0x0E gives 15
    // and 0x20 gives 33. Steps 18 and 19 straddle a jump: 18 records of 14 bytes fill 252 bytes of
    // a block, and the next record starts 512 bytes after the first, at 0xA200.
    const Row rows[] = {
        {0, Letters, 18},
        {1, Bytes({'R', 0x0E, 0xA0, 0x00}), 15},
        {2, Bytes({'R', 0x0E, 0xA0, 0x0E}), 15},
        {18, Bytes({'R', 0x0E, 0xA0, 0xEE}), 15},
        {19, Bytes({'R', 0x0E, 0xA2, 0x00}), 15},
        {127, Bytes({'R', 0x0E, 0xAE, 0x00}), 15},
        {128, Bytes({'R', 0x0E, 0xAE, 0x0E}), 15},
        {129, Bytes({'R', 0x10, 0xAE, 0x90}), 17},
        {130, Bytes({'R', 0x20, 0xAE, 0xB0}), 33},
        {131, QByteArray("DONE"), 0},
    };
    for (const Row &row : rows) {
        const auto frame = BuildCloneFrame(CloneRead, row.step, image, Letters);
        ASSERT_TRUE(frame) << row.step;
        EXPECT_EQ(frame->bytes.toHex(), row.frame.toHex()) << "step " << row.step;
        EXPECT_EQ(frame->expectedLength, row.expected) << "step " << row.step;
    }
    for (int step = 1; step <= 128; ++step) {
        const auto frame = BuildCloneFrame(CloneRead, step, image, Letters);
        const int address = 0xA000 + ProgramState::ChannelRecordOffset(step);
        EXPECT_EQ(static_cast<uint8_t>(frame->bytes[2]) * 256 + static_cast<uint8_t>(frame->bytes[3]),
                  address);
        // The last record of a block starts at 17 * 14 = 238 and ends at byte 251, so no channel
        // read crosses a 256-byte boundary.
        EXPECT_LE(static_cast<uint8_t>(frame->bytes[3]), 238);
    }
    EXPECT_FALSE(BuildCloneFrame(CloneRead, -1, image, Letters));
    EXPECT_FALSE(BuildCloneFrame(CloneRead, 132, image, Letters));
    EXPECT_EQ(CloneLastStep(CloneRead), 131);
}

TEST(CloneFrames, WriteScheduleCoversTheChannelRowsAndNeverRows235And236)
{
    const MemoryImage work = CountingImage();
    std::set<int> rowsWritten;
    for (int step = 1; step <= 115; ++step) {
        const auto frame = BuildCloneFrame(CloneWrite, step, work, Letters);
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->bytes.size(), 20);
        EXPECT_EQ(frame->expectedLength, 1);
        EXPECT_EQ(frame->bytes.left(2), Bytes({'W', 0x10}));
        const int address =
            static_cast<uint8_t>(frame->bytes[2]) * 256 + static_cast<uint8_t>(frame->bytes[3]);
        // Turns the address back into an image row: step 33 sends 0xA400, which is row 64.
        const int row = (address - 0xA000) / 16;
        ASSERT_EQ(address % 16, 0);
        EXPECT_EQ(frame->bytes.mid(4), work.toByteArray().mid(row * 16, 16)) << "row " << row;
        rowsWritten.insert(row);
    }
    // Seven blocks of 16 rows plus three single rows make 115, the same as the number of steps.
    // Equal sets thus also prove that no row is sent twice. The 16 rows between one block and the
    // next are skipped.
    std::set<int> expected;
    for (int block = 0; block < 7; ++block)
        for (int row = 0; row < 16; ++row)
            expected.insert(32 * block + row);
    expected.insert({224, 225, 233});
    EXPECT_EQ(rowsWritten, expected);

    // These three bytes are constants, not image data: CountingImage holds 0xC8 at offset 0xED3,
    // where the frame must carry 0x09.
    const auto fixed = BuildCloneFrame(CloneWrite, 116, work, Letters);
    EXPECT_EQ(fixed->bytes.toHex(), Bytes({'W', 0x03, 0xAE, 0xD3, 0x09, 0x0A, 0x1B}).toHex());
    EXPECT_EQ(fixed->expectedLength, 1);
    const auto end = BuildCloneFrame(CloneWrite, 117, work, Letters);
    EXPECT_EQ(end->bytes, QByteArray("DONE"));
    EXPECT_EQ(end->expectedLength, 0);
    EXPECT_FALSE(BuildCloneFrame(CloneWrite, 118, work, Letters));
    EXPECT_EQ(BuildCloneFrame(CloneWrite, 0, work, Letters)->bytes, Letters);
}

TEST(CloneFrames, ReadAnswersLandAtTheirAddressesAndBadOnesAreRejected)
{
    MemoryImage image = CountingImage();
    const MemoryImage before = image;

    QByteArray channel19(1, 0x06);
    for (int i = 0; i < 14; ++i)
        channel19.append(static_cast<char>(0xC0 + i));
    ASSERT_TRUE(ApplyCloneAnswer(CloneRead, 19, channel19, image));
    QByteArray settings(1, 0x06);
    for (int i = 0; i < 32; ++i)
        settings.append(static_cast<char>(0x40 + i));
    ASSERT_TRUE(ApplyCloneAnswer(CloneRead, 130, settings, image));

    // Scans the whole image, so a stray write anywhere fails, as would storing the leading 0x06
    // along with the data.
    for (int offset = 0; offset < MemoryImage::Size; ++offset) {
        int expected = before[offset];
        if (offset >= 512 && offset < 526)
            expected = 0xC0 + offset - 512;
        else if (offset >= 235 * 16 && offset < 237 * 16) // row 235, then row 236
            expected = 0x40 + offset - 235 * 16;
        EXPECT_EQ(image[offset], expected) << offset;
    }

    // A rejected answer must leave the image as it was, whether its first byte is wrong or it is
    // too short (10 bytes instead of 15). Write answers carry only the acknowledge byte, so even
    // accepted ones change nothing.
    MemoryImage untouched = before;
    QByteArray nak = channel19;
    nak[0] = 0x15;
    EXPECT_FALSE(ApplyCloneAnswer(CloneRead, 19, nak, untouched));
    EXPECT_FALSE(ApplyCloneAnswer(CloneRead, 19, channel19.left(10), untouched));
    EXPECT_EQ(untouched, before);

    EXPECT_TRUE(ApplyCloneAnswer(CloneWrite, 1, Bytes({0x06}), untouched));
    EXPECT_TRUE(ApplyCloneAnswer(CloneWrite, 116, Bytes({0x06}), untouched));
    EXPECT_FALSE(ApplyCloneAnswer(CloneWrite, 5, Bytes({0x15}), untouched));
    EXPECT_EQ(untouched, before);
}

// Both words have bytes or values with the top bit set. Sign extension would spoil the 0xC0 in
// 4800 = 0x12C0, and a signed 16-bit word would turn 0x8000 negative.
TEST(CloneFrames, HandshakeLimitsAreUnsignedWords)
{
    const RadioBand band = BandFromHandshakeReply(HandshakeReply(1365, 4800));
    EXPECT_EQ(band.low, 1365);
    EXPECT_EQ(band.high, 4800);
    const RadioBand large = BandFromHandshakeReply(HandshakeReply(0x8000, 0xFFFF));
    EXPECT_EQ(large.low, 0x8000);
    EXPECT_EQ(large.high, 0xFFFF);
}

// The fraction is dropped before comparing with limits in tenths: 480.5 counts as 4800 and passes
// a limit of 4800, while 136.9 counts as 1360 and fails 1365. A receive frequency outside the band
// empties the record; a transmit frequency outside it changes only bytes 3 to 5. An empty cell
// counts as 0.
TEST(CloneFrames, BandFilterComparesWholeMegahertz)
{
    // Record bytes 3-5 start as 0x12 0x34 0x05 so every change shows.
    struct Case {
        const char *name;
        int low, high;
        QString rx, tx;
        enum { Kept, Emptied, Simplex } outcome;
    };
    const Case cases[] = {
        {"480.5 passes a 4800 high limit", 4000, 4800, "480.50000", "480.50000", Case::Kept},
        {"481.0 fails a 4800 high limit", 4000, 4800, "481.00000", "481.00000", Case::Emptied},
        {"136.9 fails a 1365 low limit", 1365, 1740, "136.90000", "136.90000", Case::Emptied},
        {"137.0 passes a 1365 low limit", 1365, 1740, "137.00000", "137.00000", Case::Kept},
        {"transmit above the band", 4000, 4800, "470.00000", "481.00000", Case::Simplex},
        {"empty transmit cell", 4000, 4800, "470.00000", "", Case::Simplex},
        {"empty receive cell", 4000, 4800, "", "", Case::Emptied},
        {"limits of 0x8000 and more", 0x8000, 0xFFFF, "470.00000", "470.00000", Case::Emptied},
        {"high limit 0xFFFF", 0, 0xFFFF, "470.00000", "470.00000", Case::Kept},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage work = CountingImage();
        const int offset = ProgramState::ChannelRecordOffset(40);
        work[offset + 3] = 0x12;
        work[offset + 4] = 0x34;
        work[offset + 5] = 0x05;
        const MemoryImage before = work;
        FakeGrid grid;
        // The other channels get 450 MHz so that, in a band holding it, only channel 40 can change
        // and the whole image can be compared.
        for (int row = 1; row <= 128; ++row)
            grid.rows[row] = {"450.00000", "450.00000"};
        grid.rows[40] = {c.rx, c.tx};
        FilterWriteImage(work, grid, RadioBand{c.low, c.high});
        MemoryImage expected = before;
        switch (c.outcome) {
        case Case::Kept: break;
        case Case::Emptied:
            for (int k = 0; k < 14; ++k)
                expected[offset + k] = 0xFF;
            break;
        // The transmit bytes are cleared and 0x05 becomes 0xC5, while the receive part of the
        // record stays.
        case Case::Simplex:
            expected[offset + 3] = 0x00;
            expected[offset + 4] = 0x00;
            expected[offset + 5] = 0xC5;
            break;
        }
        if (c.low <= 4500 && c.high >= 4500) {
            EXPECT_EQ(work, expected);
        } else {
            // Every other channel (450 MHz) falls outside too.
            EXPECT_EQ(work[offset], expected[offset]);
            EXPECT_EQ(work[offset + 5], expected[offset + 5]);
        }
    }
}

// Both limits within 100.0-700.0 MHz, the low one below the high one.
TEST(CloneFrames, UsableBandsLieWithin100And700Megahertz)
{
    // Limits are in tenths of a megahertz, so 999 and 7001 are each one step outside. Both ends
    // are inclusive, since 1000 to 7000 passes, but equal limits are refused.
    const struct {
        int low;
        int high;
        bool usable;
    } cases[] = {
        {1000, 7000, true},  {1360, 1740, true},  {4000, 4800, true},  {999, 1740, false},
        {1360, 7001, false}, {600, 900, false},   {6000, 8000, false}, {4000, 8000, false},
        {4800, 4000, false}, {4000, 4000, false}, {0, 0, false},       {7611, 9217, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsUsableBand({c.low, c.high}), c.usable) << c.low << "-" << c.high;
}

TEST(CloneFrames, WholeMegahertzReadsTheLeadingNumber)
{
    EXPECT_EQ(WholeMegahertz("480.50000"), 480);
    EXPECT_EQ(WholeMegahertz(""), 0);
    EXPECT_EQ(WholeMegahertz(" 136.9"), 136);
    EXPECT_EQ(WholeMegahertz("abc"), 0);
    // Huge input is capped rather than overflowing; ten times the cap, 100,000,000, still fits a
    // 32-bit int for comparison with limits in tenths.
    EXPECT_EQ(WholeMegahertz("99999999999999999999"), 10'000'000);
}

TEST(CloneFrames, VfoRuleSetsTheWorkModeOnlyWhenNoChannelReceives)
{
    MemoryImage image = CountingImage();
    image[233 * 16 + 1] = 0x01;
    FakeGrid empty;
    MemoryImage work = PrepareWriteImage(image, empty);
    EXPECT_EQ(work[233 * 16 + 1], 0x00);
    // Putting the one changed byte back and comparing everything shows that nothing else was
    // touched.
    work[233 * 16 + 1] = image[233 * 16 + 1];
    EXPECT_EQ(work, image);

    FakeGrid one;
    // Uses the last channel with an empty transmit text: the search has to reach row 128, and a
    // receive text alone is enough to keep the work mode.
    one.rows[128] = {"440.00000", ""};
    EXPECT_EQ(PrepareWriteImage(image, one), image);
}

// The transfer takes the grid texts when it is constructed and starts again from the unfiltered
// image at each handshake. Without that fresh start, channel 1, emptied under the 460 MHz limit,
// would stay 0xFF when the retry reports 480 MHz.
TEST(CloneFrames, WriteTransferFiltersAFreshCopyOnEveryHandshakeAndKeepsTheImage)
{
    ProgramState state;
    state.RadioImage = CountingImage();
    const MemoryImage radioBefore = state.RadioImage;
    FakeGrid grid;
    grid.rows[1] = {"470.00000", "470.00000"};
    CloneTransfer transfer(CloneWrite, state.RadioImage, &grid);
    grid.rows[1] = {"", ""}; // later edits do not reach an open session

    ASSERT_TRUE(transfer.ApplyCloneAnswer(0, HandshakeReply(4000, 4600)));
    EXPECT_EQ(transfer.workImage()[0], 0xFF); // 470 is above 460
    ASSERT_TRUE(transfer.ApplyCloneAnswer(0, HandshakeReply(4000, 4800)));
    EXPECT_EQ(transfer.workImage()[0], radioBefore[0]); // a retry meets a wider radio
    EXPECT_EQ(transfer.workImage()[2 * 512], 0xFF);     // channel 37 has no receive text
    EXPECT_TRUE(transfer.ApplyCloneAnswer(5, Bytes({0x06})));
    EXPECT_EQ(state.RadioImage, radioBefore);

    // Confirms that frames are built from the filtered copy, not from the caller's image.
    const auto frame = transfer.BuildCloneFrame(33, Letters); // row 64: channel 37 starts there
    EXPECT_EQ(frame->bytes.mid(4, 14), QByteArray(14, char(0xFF)));
}

TEST(HandshakeSetting, SixCapitalLettersOrTheDefaultWithAWarning)
{
    TestSettings isolated;
    // A setting that was never stored gives the default silently, unlike a stored empty string,
    // which warns.
    HandshakeChoice unset = LoadHandshake();
    EXPECT_EQ(unset.letters, QByteArray(DefaultHandshake));
    EXPECT_TRUE(unset.warning.isEmpty());

    struct Case {
        QString value;
        QByteArray letters;
        bool warns;
    };
    // "ÄBCDEF" has six characters, so a length check alone would accept it; the letters must lie
    // in A to Z.
    const Case cases[] = {
        {"ABCDEF", "ABCDEF", false},        {"abcdef", DefaultHandshake, true},
        {"ABCDE", DefaultHandshake, true},  {"ABCDEFG", DefaultHandshake, true},
        {"ABC1EF", DefaultHandshake, true}, {"ÄBCDEF", DefaultHandshake, true},
        {"", DefaultHandshake, true},
    };
    for (const Case &c : cases) {
        OpenSettings()->setValue(HandshakeSettingName, c.value);
        const HandshakeChoice choice = LoadHandshake();
        EXPECT_EQ(choice.letters, c.letters) << c.value.toStdString();
        EXPECT_EQ(!choice.warning.isEmpty(), c.warns) << c.value.toStdString();
        if (c.warns) {
            EXPECT_TRUE(choice.warning.contains(HandshakeSettingName));
        }
    }
}
