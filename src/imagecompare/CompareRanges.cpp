#include "imagecompare/CompareRanges.h"

#include "link/CloneFrames.h"

#include <algorithm>

namespace {

AddressRanges RangesOf(const ImageOffsets &bytes)
{
    AddressRanges ranges;
    for (int offset = 0; offset < MemoryImage::Size; ++offset) {
        if (!bytes[static_cast<size_t>(offset)])
            continue;
        const int address = MemoryImage::BaseAddress + offset;
        if (!ranges.isEmpty() && ranges.back().address + ranges.back().length == address)
            ++ranges.back().length;
        else
            ranges.append({address, 1});
    }
    return ranges;
}

// The addresses the write frames write to, read from the frames themselves:
// "W", count, address high, address low, then the data.
AddressRanges CloneWriteRanges()
{
    const MemoryImage anyImage;
    AddressRanges ranges;
    for (int step = 1; step < WriteLastStep; ++step) {
        const std::optional<CloneFrame> frame = BuildCloneFrame(CloneWrite, step, anyImage, QByteArray());
        if (!frame || frame->bytes.size() < 4 || frame->bytes[0] != 'W')
            continue;
        const int count = static_cast<uint8_t>(frame->bytes[1]);
        const int address =
            static_cast<uint8_t>(frame->bytes[2]) * 256 + static_cast<uint8_t>(frame->bytes[3]);
        ranges.append({address, count});
    }
    return ranges;
}

} // namespace

ImageOffsets OffsetsIn(const AddressRanges &ranges)
{
    ImageOffsets offsets{};
    for (const AddressRange &range : ranges) {
        const int first = std::max(range.address - MemoryImage::BaseAddress, 0);
        const int end = std::min(range.address + range.length - MemoryImage::BaseAddress, MemoryImage::Size);
        for (int offset = first; offset < end; ++offset)
            offsets[static_cast<size_t>(offset)] = true;
    }
    return offsets;
}

AddressRanges WholeImageRanges() { return {{MemoryImage::BaseAddress, MemoryImage::Size}}; }

AddressRanges CloneReadRanges()
{
    AddressRanges ranges;
    for (int step = 1; step < ReadLastStep; ++step) {
        if (const std::optional<CloneRange> range = ReadStepRange(step))
            ranges.append({range->address, range->length});
    }
    return ranges;
}

AddressRanges CloneWriteCheckRanges() { return IntersectRanges(CloneReadRanges(), CloneWriteRanges()); }

AddressRanges IntersectRanges(const AddressRanges &a, const AddressRanges &b)
{
    const ImageOffsets inA = OffsetsIn(a);
    const ImageOffsets inB = OffsetsIn(b);
    ImageOffsets both{};
    for (size_t i = 0; i < both.size(); ++i)
        both[i] = inA[i] && inB[i];
    return RangesOf(both);
}
