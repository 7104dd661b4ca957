/*
 * Converts between address ranges and a table of one flag per image byte. Intersections and the
 * write check go through that table, so RangesOf hands their results back sorted, merged and
 * without overlaps.
 */
#include "imagecompare/CompareRanges.h"

#include "link/CloneFrames.h"
#include "link/WriteVerify.h"

#include <algorithm>

namespace {

// Joins neighbouring bytes into one run: offsets 0, 1, 2 and 5 give {0xA000, 3} and {0xA005, 1}.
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

} // namespace

ImageOffsets OffsetsIn(const AddressRanges &ranges)
{
    ImageOffsets offsets{};
    for (const AddressRange &range : ranges) {
        // Clips to the image: address 0x9FF0 with length 0x20 starts at max(-16, 0) = 0 and ends
        // before offset 16.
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
    // Steps that carry no range are skipped. The ranges stay in step order, and neighbours are not
    // joined.
    for (int step = 1; step < ReadLastStep; ++step) {
        if (const std::optional<CloneRange> range = ReadStepRange(step))
            ranges.append({range->address, range->length});
    }
    return ranges;
}

AddressRanges CloneWriteCheckRanges()
{
    // The same bytes a write's verify compares.
    ImageOffsets bytes{};
    for (const int offset : VerifiedOffsets())
        bytes[static_cast<size_t>(offset)] = true;
    return RangesOf(bytes);
}

AddressRanges IntersectRanges(const AddressRanges &a, const AddressRanges &b)
{
    const ImageOffsets inA = OffsetsIn(a);
    const ImageOffsets inB = OffsetsIn(b);
    ImageOffsets both{};
    for (size_t i = 0; i < both.size(); ++i)
        both[i] = inA[i] && inB[i];
    return RangesOf(both);
}
