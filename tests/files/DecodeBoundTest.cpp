#include "files/DataFile.h"
#include "files/Zivavevava.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// This test program counts the bytes held and the bytes allocated in all
// through operator new, which the codec's buffers use, to show that a hostile
// file cannot make the decoder allocate, or work, without bound: every byte a
// pass produces lands in a buffer first, so the bytes allocated bound the work.
namespace {
std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};
std::atomic<size_t> g_total{0};
constexpr size_t kHeader = alignof(std::max_align_t);

void resetPeak()
{
    g_peak = g_live.load();
    g_total = 0;
}
size_t peakSinceReset() { return g_peak.load(); }
size_t allocatedSinceReset() { return g_total.load(); }
} // namespace

void *operator new(size_t size)
{
    auto *block = static_cast<unsigned char *>(std::malloc(size + kHeader));
    if (!block)
        throw std::bad_alloc();
    *reinterpret_cast<size_t *>(block) = size;
    g_total += size;
    const size_t live = g_live += size;
    size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) { }
    return block + kHeader;
}

void operator delete(void *pointer) noexcept
{
    if (!pointer)
        return;
    auto *block = static_cast<unsigned char *>(pointer) - kHeader;
    g_live -= *reinterpret_cast<size_t *>(block);
    std::free(block);
}

void operator delete(void *pointer, size_t) noexcept { operator delete(pointer); }

namespace {

// Sixteen million zero bytes shrink to a small file; decoded, its last pass
// would give them all back.
zivavevava::Bytes zeroBomb()
{
    zivavevava::Bytes data(16'000'000, 0);
    EXPECT_TRUE(zivavevava::EncodeData(data));
    return data;
}

} // namespace

TEST(DecodeBound, ExpandingFilesAreRefusedWithLittleWorkAndMemory)
{
    const zivavevava::Bytes bomb = zeroBomb();
    ASSERT_LT(bomb.size(), 1000u);
    zivavevava::Bytes withMaxPasses = bomb;
    withMaxPasses.back() = 255;
    // One pass whose head claims 16 MiB of the eliminated byte.
    const zivavevava::Bytes claim{0x00, 0x00, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x01};

    for (const zivavevava::Bytes &hostile : {bomb, withMaxPasses, claim}) {
        zivavevava::Bytes data = hostile;
        resetPeak();
        const size_t before = peakSinceReset();
        EXPECT_FALSE(zivavevava::DecodeData(data));
        EXPECT_LT(peakSinceReset() - before, 3 * zivavevava::MaxPassOutput);
        EXPECT_LT(allocatedSinceReset(), 4 * zivavevava::MaxPassOutput);
        EXPECT_EQ(data, hostile);

        const QByteArray file(reinterpret_cast<const char *>(hostile.data()),
                              static_cast<qsizetype>(hostile.size()));
        resetPeak();
        EXPECT_FALSE(datafile::DecodeImage(file));
        EXPECT_LT(allocatedSinceReset(), 4 * datafile::MaxDecodedPass);
    }
}

// Up to the bound, decoding still works: the codec is not limited to the size
// of a data file.
TEST(DecodeBound, PassesUpToTheBoundDecode)
{
    zivavevava::Bytes data(zivavevava::MaxPassOutput, 0x5A);
    data[12345] = 0x01;
    const zivavevava::Bytes plain = data;
    ASSERT_TRUE(zivavevava::EncodeData(data));
    ASSERT_TRUE(zivavevava::DecodeData(data));
    EXPECT_EQ(data, plain);

    zivavevava::Bytes over(zivavevava::MaxPassOutput + 1, 0x5A);
    ASSERT_TRUE(zivavevava::EncodeData(over));
    EXPECT_FALSE(zivavevava::DecodeData(over));
}

// The most work a file can ask for without expanding: 255 passes that each
// eliminate nothing and hand their literals on unchanged. A data file refuses
// it after at most 255 small passes whatever its size, because no pass may
// produce more than a data file ever needs.
TEST(DecodeBound, ChainsOfCopyingPassesAreRefusedWithBoundedWork)
{
    for (const size_t inner : {size_t(60 * 1024), size_t(datafile::MaxFileSize) - 2048}) {
        zivavevava::Bytes file(inner, 0x5A);
        zivavevava::Bytes wrapped;
        for (int pass = 0; pass < 255; ++pass) {
            // C = 4 (head only), B = 0x00, N = 0: the pass's output is its literals.
            wrapped = {0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};
            wrapped.insert(wrapped.end(), file.begin(), file.end());
            file.swap(wrapped);
        }
        file.push_back(255);
        ASSERT_LE(file.size(), size_t(datafile::MaxFileSize));

        // The codec itself takes the chain apart; only the data file's bound refuses it.
        zivavevava::Bytes copy = file;
        ASSERT_TRUE(zivavevava::DecodeData(copy));
        ASSERT_EQ(copy.size(), inner);

        const QByteArray bytes(reinterpret_cast<const char *>(file.data()),
                               static_cast<qsizetype>(file.size()));
        resetPeak();
        const size_t before = peakSinceReset();
        EXPECT_FALSE(datafile::DecodeImage(bytes)) << inner;
        // The work is 255 passes of at most the data file's pass bound, not
        // of the file's size.
        EXPECT_LT(allocatedSinceReset(), 3 * bytes.size() + 255 * 4 * datafile::MaxDecodedPass) << inner;
        RecordProperty("allocated_" + std::to_string(inner), std::to_string(allocatedSinceReset()));
        // Beyond two copies of the file itself (the input and the work buffer), no
        // buffer near the file's size.
        EXPECT_LT(peakSinceReset() - before, 2 * bytes.size() + 3 * datafile::MaxDecodedPass) << inner;
    }
}
