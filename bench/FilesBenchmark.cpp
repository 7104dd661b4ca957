// Encode and decode of data files: the default image, and images of random
// bytes and of random channels in a default image.
#include "files/DataFile.h"
#include "model/ProgramState.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The values are the benchmarks' range arguments, so they must stay consecutive from DefaultImage
// to RandomChannels for DenseRange to run each kind.
enum ImageKind { DefaultImage = 0, RandomBytes = 1, RandomChannels = 2 };

MemoryImage makeImage(int kind)
{
    ProgramState state;
    state.BuildDefaultImage();
    MemoryImage image = state.RadioImage;
    // A fixed seed gives the same image in every run, so timings of two runs measure the same
    // bytes.
    std::mt19937 rng(1234);
    // The distribution draws int because the standard does not define it for 8-bit types; the
    // results are narrowed when stored.
    std::uniform_int_distribution<int> byte(0, 255);
    if (kind == RandomBytes) {
        for (int at = 0; at < MemoryImage::Size; ++at)
            image[at] = static_cast<uint8_t>(byte(rng));
    } else if (kind == RandomChannels) {
        // Channel numbers start at 1. Bytes outside the channel records keep their default values.
        for (int n = 1; n <= ProgramState::ChannelMax; ++n)
            for (int k = 0; k < ChannelRecordSize; ++k)
                image[ProgramState::ChannelRecordOffset(n) + k] = static_cast<uint8_t>(byte(rng));
    }
    return image;
}

const char *kindName(int kind)
{
    switch (kind) {
    case DefaultImage: return "default image";
    case RandomBytes: return "random bytes";
    default: return "random channels";
    }
}

void BM_Encode(benchmark::State &state)
{
    const MemoryImage image = makeImage(static_cast<int>(state.range(0)));
    size_t fileSize = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> file = datafile::EncodeImage(image);
        fileSize = static_cast<size_t>(file->size());
        benchmark::DoNotOptimize(file);
    }
    // The file size shows how far this kind of image shrinks or grows when encoded.
    state.SetLabel(std::string(kindName(static_cast<int>(state.range(0)))) + ", " + std::to_string(fileSize)
                   + " file bytes");
    // The rate counts the plain form, not the encoded file, so the figures of the three kinds can
    // be compared although their files may differ in size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * datafile::PlainFormSize);
}

void BM_Decode(benchmark::State &state)
{
    // The file is made before the loop, so its encoding is not part of the measured time.
    const QByteArray file = *datafile::EncodeImage(makeImage(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const std::optional<MemoryImage> image = datafile::DecodeImage(file);
        if (!image)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image);
    }
    state.SetLabel(kindName(static_cast<int>(state.range(0))));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * datafile::PlainFormSize);
}

} // namespace

BENCHMARK(BM_Encode)->DenseRange(DefaultImage, RandomChannels);
BENCHMARK(BM_Decode)->DenseRange(DefaultImage, RandomChannels);

BENCHMARK_MAIN();
