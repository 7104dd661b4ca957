// The compare engine on two images and a set of address ranges made from
// any bytes. Byte 0: bit 0 the image with channels (else the new image) as
// the start of both, bit 1 the Chinese texts, bits 2-3 how many ranges
// follow (none: the whole image). Each range is 4 bytes: its address as an
// offset from 0x9F00 (16 bits, so ranges start before, inside and beyond the
// image) and its length (16 bits). Then 3 bytes per change: the image offset
// (12 bits), bit 15 the second image (else the first), and the byte's new
// value.
//
// A difference is listed exactly when a byte in the ranges differs, each
// line names bytes that differ, and comparing the other way round lists the
// same differences with the two sides exchanged.
#include "FuzzCheck.h"
#include "FuzzImages.h"
#include "FuzzTargets.h"

#include "imagecompare/ImageCompare.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "options/OptionalFeatures.h"

#include <algorithm>
#include <string>

using fuzzcheck::require;

namespace {

constexpr size_t kMaxInput = 4096;
constexpr int kRangeBase = 0x9F00;

bool RecordDiffers(const MemoryImage &a, const MemoryImage &b, int channel)
{
    const int offset = ProgramState::ChannelRecordOffset(channel);
    return !std::equal(a.data() + offset, a.data() + offset + ChannelRecordSize, b.data() + offset);
}

bool RecordIn(const ImageOffsets &in, int channel)
{
    const int offset = ProgramState::ChannelRecordOffset(channel);
    for (int k = 0; k < ChannelRecordSize; ++k) {
        if (!in[static_cast<size_t>(offset + k)])
            return false;
    }
    return true;
}

// The channel whose record holds the offset, 0 for none.
int ChannelAt(int offset)
{
    for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
        const int record = ProgramState::ChannelRecordOffset(n);
        if (offset >= record && offset < record + ChannelRecordSize)
            return n;
    }
    return 0;
}

void CheckMirrored(const ImageDifferences &forward, const ImageDifferences &backward)
{
    require(forward.channels.size() == backward.channels.size(), "both ways list the same channels");
    for (qsizetype i = 0; i < forward.channels.size(); ++i) {
        const ChannelDifference &a = forward.channels.at(i);
        const ChannelDifference &b = backward.channels.at(i);
        require(a.channel == b.channel && a.columns.size() == b.columns.size(),
                "both ways list the same channels and columns");
        for (qsizetype c = 0; c < a.columns.size(); ++c) {
            const ChannelTextChange &x = a.columns.at(c);
            const ChannelTextChange &y = b.columns.at(c);
            require(x.column == y.column && x.first == y.second && x.second == y.first,
                    "a column the other way round has its texts exchanged");
        }
    }
    require(forward.options.size() == backward.options.size(), "both ways list the same options");
    for (qsizetype i = 0; i < forward.options.size(); ++i) {
        const OptionDifference &a = forward.options.at(i);
        const OptionDifference &b = backward.options.at(i);
        require(a.setting == b.setting && a.first == b.second && a.second == b.first,
                "an option the other way round has its choices exchanged");
    }
    require(forward.bytes.size() == backward.bytes.size(), "both ways list the same bytes");
    for (qsizetype i = 0; i < forward.bytes.size(); ++i) {
        const ByteDifference &a = forward.bytes.at(i);
        const ByteDifference &b = backward.bytes.at(i);
        require(a.address == b.address && a.first == b.second && a.second == b.first,
                "a byte the other way round has its values exchanged");
    }
}

} // namespace

void fuzzImageCompare(const uint8_t *data, size_t size)
{
    if (size < 1 || size > kMaxInput)
        return;
    static const MemoryImage newImage = NewFuzzImage();
    static const MemoryImage withChannels = FuzzImageWithChannels();
    MemoryImage first = (data[0] & 1) ? withChannels : newImage;
    MemoryImage second = first;
    const int languageIndex = (data[0] >> 1) & 1;
    const size_t rangeCount = (data[0] >> 2) & 3;
    size_t at = 1;
    AddressRanges ranges;
    for (size_t r = 0; r < rangeCount && at + 4 <= size; ++r, at += 4)
        ranges.append({kRangeBase + (data[at] << 8 | data[at + 1]), data[at + 2] << 8 | data[at + 3]});
    if (rangeCount == 0)
        ranges = WholeImageRanges();
    for (; at + 3 <= size; at += 3) {
        const int word = data[at] << 8 | data[at + 1];
        MemoryImage &image = (word & 0x8000) ? second : first;
        image[word & 0x0FFF] = data[at + 2];
    }

    const ImageOffsets in = OffsetsIn(ranges);
    const ImageDifferences differences = CompareImages(first, second, ranges, languageIndex);
    bool anyDiffers = false;
    for (int offset = 0; offset < MemoryImage::Size; ++offset) {
        const auto o = static_cast<size_t>(offset);
        if (!in[o] || first[offset] == second[offset])
            continue;
        anyDiffers = true;
        // Every byte that differs is listed, as its channel or by itself,
        // or is shown by an option line.
        const int channel = ChannelAt(offset);
        if (channel > 0 && RecordIn(in, channel)) {
            require(std::any_of(differences.channels.begin(), differences.channels.end(),
                                [channel](const ChannelDifference &d) { return d.channel == channel; }),
                    "a channel whose record differs is listed");
            continue;
        }
        const bool listed = std::any_of(
            differences.bytes.begin(), differences.bytes.end(),
            [offset](const ByteDifference &d) { return d.address == MemoryImage::BaseAddress + offset; });
        const int row = offset / MemoryImage::Cols;
        const bool settings = row == MemoryImage::SettingsRow || row == MemoryImage::SecondSettingsRow;
        require(listed || (settings && !differences.options.isEmpty()),
                "a byte that differs is listed, or an option line shows it");
    }
    require(anyDiffers == !differences.isEmpty(),
            "a difference is listed exactly when a byte in the ranges differs");

    for (const ChannelDifference &channel : differences.channels) {
        require(channel.channel >= 1 && channel.channel <= ProgramState::ChannelMax
                    && RecordIn(in, channel.channel) && RecordDiffers(first, second, channel.channel),
                "a channel listed lies in the ranges and its record differs");
        for (const ChannelTextChange &column : channel.columns)
            require(column.first != column.second, "a column listed has two texts");
    }
    for (const ByteDifference &byte : differences.bytes) {
        const int offset = byte.address - MemoryImage::BaseAddress;
        require(offset >= 0 && offset < MemoryImage::Size && in[static_cast<size_t>(offset)],
                "a byte listed lies in the ranges");
        require(byte.first == first[offset] && byte.second == second[offset] && byte.first != byte.second,
                "a byte listed differs, with the values of each image");
    }
    for (const OptionDifference &option : differences.options) {
        const OptionField field = OptionFieldOf(option.setting);
        const int offset = MemoryImage::SettingsRow * MemoryImage::Cols + field.col;
        require(in[static_cast<size_t>(offset)], "an option listed has its byte in the ranges");
        require(option.first != option.second, "an option listed has two choices");
    }

    CheckMirrored(differences, CompareImages(second, first, ranges, languageIndex));
}
