/*
 * Builds the memory images the clone tests start from and works out, independently of the session,
 * what image or radio must hold afterwards. Seeded noise fills the bytes a transfer should leave
 * alone, so a stray write shows up as a difference. The expectations start from the old contents
 * and copy over just the parts a transfer carries; the check after a write then adds the effect of
 * the band filter on the channels set by ProgramChannels.
 */
#include "link/LinkFixtures.h"

#include "link/CloneFrames.h"
#include "model/ChannelCodec.h"

#include <gtest/gtest.h>

#include <random>

namespace linktest {

MemoryImage RandomImage(unsigned seed)
{
    // The standard fixes the sequence of mt19937, so a seed gives the same image on every platform
    // and a failure can be repeated.
    std::mt19937 random(seed);
    MemoryImage image;
    for (int i = 0; i < MemoryImage::Size; ++i)
        image[i] = static_cast<uint8_t>(random());
    return image;
}

MemoryImage ImageFrom(const QByteArray &bytes)
{
    MemoryImage image;
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(image.assign(bytes)) << "expected 4096 bytes, got " << bytes.size();
    return image;
}

MemoryImage ExpectedAfterRead(const MemoryImage &before, const MemoryImage &radio)
{
    MemoryImage expected = before;
    for (int n = 1; n <= 128; ++n)
        for (int k = 0; k < ChannelRecordSize; ++k)
            expected[ProgramState::ChannelRecordOffset(n) + k] =
                radio[ProgramState::ChannelRecordOffset(n) + k];
    for (int row : {233, 235, 236})
        for (int col = 0; col < 16; ++col)
            expected.at(row, col) = radio.at(row, col);
    return expected;
}

void ProgramChannels(ProgramState &state)
{
    state.BuildDefaultImage();
    const MemoryImage noise = RandomImage(99);
    std::vector<bool> channelByte(MemoryImage::Size, false);
    for (int n = 1; n <= 128; ++n)
        for (int k = 0; k < ChannelRecordSize; ++k)
            channelByte[ProgramState::ChannelRecordOffset(n) + k] = true;
    // The noise skips the channel records, so channels not listed below stay as the default image
    // has them.
    for (int i = 0; i < MemoryImage::Size; ++i)
        if (!channelByte[i])
            state.RadioImage[i] = noise[i];
    const struct {
        int n;
        const char *rx;
        const char *tx;
    } channels[] = {
        {1, "470.00000", "470.00000"},   {2, "481.00000", "481.00000"},  {3, "470.00000", "490.00000"},
        {18, "480.50000", "480.50000"},  {19, "136.90000", "136.90000"}, {127, "400.00000", "399.00000"},
        {128, "440.00000", "445.00000"},
    };
    for (const auto &c : channels) {
        EncodeFreq(state, c.n, "Rx", c.rx, "");
        EncodeFreq(state, c.n, "Tx", c.tx, c.rx);
    }
}

MemoryImage ExpectedAfterWrite(const MemoryImage &radioBefore, const MemoryImage &image)
{
    MemoryImage expected = radioBefore;
    std::vector<int> rows{224, 225, 233};
    // Seven blocks of 16 rows, each starting 32 rows after the last: rows 0 to 15, 32 to 47 and so
    // on up to 192 to 207. With the three single rows that makes 115.
    for (int block = 0; block < 7; ++block)
        for (int row = 0; row < 16; ++row)
            rows.push_back(32 * block + row);
    for (int row : rows)
        for (int col = 0; col < 16; ++col)
            expected.at(row, col) = image.at(row, col);
    expected[0xED3] = 0x09;
    expected[0xED4] = 0x0A;
    expected[0xED5] = 0x1B;
    return expected;
}

void ExpectRadioMemory(const MemoryImage &radioAfter, const MemoryImage &expected)
{
    int differences = 0;
    for (int i = 0; i < MemoryImage::Size; ++i) {
        // Every difference is counted, but only the first ten are printed; with 25 differences the
        // final check still reports 25.
        if (radioAfter[i] != expected[i] && ++differences <= 10)
            ADD_FAILURE() << "radio address 0x" << std::hex << 0xA000 + i << ": 0x" << int(radioAfter[i])
                          << " where 0x" << int(expected[i]) << " was expected";
    }
    EXPECT_EQ(differences, 0);
}

void ExpectWrittenRadio(const MemoryImage &radioAfter, const MemoryImage &radioBefore,
                        const MemoryImage &image)
{
    MemoryImage expected = ExpectedAfterWrite(radioBefore, image);
    for (int n : {2, 19})
        for (int k = 0; k < ChannelRecordSize; ++k)
            expected[ProgramState::ChannelRecordOffset(n) + k] = 0xFF;
    // Only the transmit side is out of band here, so the record stays and just its transmit part
    // changes. The OR keeps the lower six bits of the byte: 0x05 becomes 0xC5.
    for (int n : {3, 127}) {
        const int offset = ProgramState::ChannelRecordOffset(n);
        expected[offset + 3] = 0x00;
        expected[offset + 4] = 0x00;
        expected[offset + 5] |= 0xC0;
    }
    ExpectRadioMemory(radioAfter, expected);
}

int LineBytes(int direction)
{
    const int handshake = 6 + 18;
    const int end = 4;
    // Each bracket is one exchange, the frame sent plus its answer. A read comes to 24 + 2432 + 21
    // + 37 + 4 = 2518 bytes, a write to 24 + 2415 + 8 + 4 = 2451.
    if (direction == CloneRead)
        return handshake + 128 * (4 + 15) + (4 + 17) + (4 + 33) + end;
    return handshake + 115 * (4 + 16 + 1) + (4 + 3 + 1) + end;
}

} // namespace linktest
