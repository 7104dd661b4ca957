#include "ChannelCsvTestSupport.h"

#include "channellist/ChannelCsvExport.h"
#include "model/NameAlphabet.h"
#include "model/ToneList.h"
#include "texts/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {
constexpr int64_t kLow = 10000000;  // 100 MHz in 10 Hz units
constexpr int64_t kHigh = 55000000; // 550 MHz

// Random images: channels the grid can hold, stored as the grid stores them,
// and records of random bytes as a radio might hold them.
class ImageGenerator {
public:
    explicit ImageGenerator(uint32_t seed) : rng_(seed) { }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng_); }

    ChannelTexts channel()
    {
        auto t = [](int id) { return LoadText(0, id); };
        const int raster = pick(2) ? 500 : 625;
        const int64_t rx = raster * (kLow / raster + pick(static_cast<int>((kHigh - kLow) / raster) + 1));
        const int step = rx % 500 != 0 ? 625 : 500;
        int64_t tx = rx;
        switch (pick(4)) {
        case 1:
            tx = rx + step * (1 + pick(12000)); // offsets below and beyond 50 MHz
            break;
        case 2: tx = rx - step * (1 + pick(12000)); break;
        case 3: tx = rx + step * (pick(static_cast<int>((kHigh - rx) / step) + 1)); break;
        default: break;
        }
        if (tx < kLow || tx > kHigh)
            tx = rx;
        ChannelTexts texts;
        using namespace ChannelColumn;
        texts[Receive] = FormatFreqUnits(rx);
        texts[Transmit] = FormatFreqUnits(tx);
        texts[Decode] = ToneText(0, pick(ToneCount));
        texts[Encode] = ToneText(0, pick(3) ? pick(ToneCount) : 0);
        const int powers[] = {1148, 1399, 1147};
        texts[Power] = t(powers[pick(3)]);
        texts[Bandwidth] = t(pick(2) ? 1145 : 1146);
        texts[ScanAdd] = t(pick(2) ? 1151 : 1152);
        const int beat = pick(3);
        texts[BeatShift] = beat == 0 ? t(1150) : t(1131) + QString::number(beat);
        texts[BusyLockout] = t(pick(2) ? 1149 : 1150);
        texts[Vox] = t(pick(2) ? 1149 : 1150);
        const int options[] = {1150, 1384, 1385};
        texts[OptionSignalling] = t(options[pick(3)]);
        const QString symbols = NameAlphabet();
        const int length = pick(6);
        for (int k = 0; k < length; ++k)
            texts[Alias].append(symbols.at(pick(static_cast<int>(symbols.size()))));
        return texts;
    }

    // An image of the grid's channels only, each stored over an empty record.
    ProgramState gridImage()
    {
        ProgramState state;
        std::vector<int> locations(ProgramState::ChannelMax);
        std::iota(locations.begin(), locations.end(), 1);
        std::shuffle(locations.begin(), locations.end(), rng_);
        locations.resize(static_cast<size_t>(pick(ProgramState::ChannelMax + 1)));
        for (int n : locations)
            EncodeChannel(state, n, channel());
        return state;
    }

    // Channels of the grid over records that were not empty, and records of
    // random bytes (some empty, some outside the band, some with codes this
    // program never writes).
    ProgramState mixedImage()
    {
        ProgramState state = gridImage();
        const int count = pick(40);
        for (int k = 0; k < count; ++k) {
            const int at = ProgramState::ChannelRecordOffset(1 + pick(ProgramState::ChannelMax));
            for (int b = 0; b < ChannelRecordSize; ++b)
                state.RadioImage[at + b] = static_cast<uint8_t>(pick(256));
            if (pick(2))
                EncodeChannel(state, 1 + pick(ProgramState::ChannelMax), channel());
        }
        return state;
    }

private:
    std::mt19937 rng_;
};

// The record bytes the grid never shows (byte 5 bit 5, byte 8 bit 2, byte 9
// bit 3) cleared: they stay with the image a file is imported into.
MemoryImage withoutHiddenBits(MemoryImage image)
{
    for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
        const int at = ProgramState::ChannelRecordOffset(n);
        if (image[at] == 0xFF)
            continue;
        image[at + 5] &= ~0x20;
        image[at + 8] &= ~0x04;
        image[at + 9] &= ~0x08;
    }
    return image;
}
} // namespace

TEST(ChannelCsvProperty, ExportThenImportIntoTheSameImageChangesNoByte)
{
    ImageGenerator gen(20250415);
    for (int i = 0; i < 150; ++i) {
        ProgramState state = gen.mixedImage();
        state.LanguageIndex = gen.pick(2);
        const MemoryImage before = state.RadioImage;
        const ChannelCsvImport result = ImportChannelCsv(state, ExportChannelCsv(state.RadioImage));
        ASSERT_TRUE(result.imported) << "image " << i << ": "
                                     << problemTexts(result).join('\n').toStdString();
        ASSERT_TRUE(result.warnings.isEmpty()) << "image " << i;
        ASSERT_TRUE(state.RadioImage == before) << "image " << i;
    }
}

TEST(ChannelCsvProperty, ImportIntoANewImageThenExportGivesTheSameFile)
{
    ImageGenerator gen(7091);
    for (int i = 0; i < 150; ++i) {
        const ProgramState original = gen.gridImage();
        const QByteArray file = ExportChannelCsv(original.RadioImage);

        ProgramState fresh;
        const ChannelCsvImport result = ImportChannelCsv(fresh, file);
        ASSERT_TRUE(result.imported) << "image " << i << ": "
                                     << problemTexts(result).join('\n').toStdString();
        ASSERT_TRUE(result.warnings.isEmpty()) << "image " << i;
        ASSERT_EQ(ExportChannelCsv(fresh.RadioImage), file) << "image " << i;
        // Every programmed channel comes back with the same record.
        const MemoryImage a = withoutHiddenBits(original.RadioImage);
        const MemoryImage b = withoutHiddenBits(fresh.RadioImage);
        for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
            if (englishTexts(original, n)[ChannelColumn::Receive].isEmpty())
                continue;
            const int at = ProgramState::ChannelRecordOffset(n);
            for (int k = 0; k < ChannelRecordSize; ++k)
                ASSERT_EQ(a[at + k], b[at + k]) << "image " << i << " channel " << n << " byte " << k;
        }
    }
}
