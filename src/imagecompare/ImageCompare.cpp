/*
 * Sorts the differing bytes inside the given ranges into channels, options and plain bytes, in
 * three passes that depend on their order. The channel pass marks the records it has compared in
 * channelBytes, the option pass marks the bits its lines explain in shownBits, and the last pass
 * lists whatever neither accounts for. Copies of settings that are already shown are left out
 * there, so one changed option does not appear several times.
 */
#include "imagecompare/ImageCompare.h"

#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "options/OptionalFeatures.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kSettingsRowOffset = MemoryImage::SettingsRow * MemoryImage::Cols;

// A record only partly in the ranges is not decoded; those of its bytes that are in range go to
// the last pass instead.
bool WholeRecordIn(const ImageOffsets &inRanges, int recordOffset)
{
    for (int k = 0; k < ChannelRecordSize; ++k) {
        if (!inRanges[static_cast<size_t>(recordOffset + k)])
            return false;
    }
    return true;
}

// The byte the optional features window copies into the byte at offset, or
// -1 when it copies nothing there: the squelch level into 0xAE96, and row
// 233 columns 5 ... 11 into the same columns of row 235.
int CopiedFrom(int offset)
{
    // For example 0xAEB7 is offset 3767, which is row 235 and column 7, so its source is column 7
    // of row 233, 0xAE97.
    const int row = offset / MemoryImage::Cols;
    const int col = offset % MemoryImage::Cols;
    if (row == MemoryImage::SettingsRow && col == OptionsSquelchCopyCol)
        return kSettingsRowOffset + OptionFieldOf(OptionSetting::SquelchLevel).col;
    if (row == MemoryImage::SecondSettingsRow && col >= OptionsCopyFirstCol && col <= OptionsCopyLastCol)
        return kSettingsRowOffset + col;
    return -1;
}

} // namespace

// A channel counts once per changed column, or once if only its stored bytes differ. Two changed
// columns, one such channel, one option and three bytes make 2 + 1 + 1 + 3 = 7.
int ImageDifferences::count() const
{
    int lines = static_cast<int>(options.size() + bytes.size());
    for (const ChannelDifference &channel : channels)
        lines += channel.columns.isEmpty() ? 1 : static_cast<int>(channel.columns.size());
    return lines;
}

ImageDifferences CompareImages(const MemoryImage &first, const MemoryImage &second,
                               const AddressRanges &ranges, int languageIndex)
{
    ImageDifferences differences;
    const ImageOffsets inRanges = OffsetsIn(ranges);
    ImageOffsets channelBytes{}; // the bytes compared as channels

    for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
        const int offset = ProgramState::ChannelRecordOffset(n);
        if (!WholeRecordIn(inRanges, offset))
            continue;
        for (int k = 0; k < ChannelRecordSize; ++k)
            channelBytes[static_cast<size_t>(offset + k)] = true;
        const uint8_t *a = first.data() + offset;
        const uint8_t *b = second.data() + offset;
        if (std::equal(a, a + ChannelRecordSize, b))
            continue;
        const ChannelTexts textsA = DecodeChannelRecord(a, languageIndex);
        const ChannelTexts textsB = DecodeChannelRecord(b, languageIndex);
        ChannelDifference channel{n, {}};
        for (int column = ChannelColumn::Receive; column <= ChannelColumn::Alias; ++column) {
            const auto c = static_cast<size_t>(column);
            if (textsA[c] != textsB[c])
                channel.columns.append({column, textsA[c], textsB[c]});
        }
        // Added even with no changed column, since the last pass skips these bytes and the
        // difference would otherwise go unreported.
        differences.channels.append(channel);
    }

    // The options, and the bits of the settings row their lines show.
    const OptionIndexes choicesA = LoadOptionalFeatures(first);
    const OptionIndexes choicesB = LoadOptionalFeatures(second);
    std::array<int, MemoryImage::Cols> shownBits{};
    for (int setting = 0; setting < OptionSetting::Count; ++setting) {
        const OptionField field = OptionFieldOf(setting);
        if (!inRanges[static_cast<size_t>(kSettingsRowOffset + field.col)])
            continue;
        const auto s = static_cast<size_t>(setting);
        // Equal choices give no line and mark no bits, so if the stored bytes still differ the
        // last pass lists them.
        if (choicesA[s] == choicesB[s])
            continue;
        differences.options.append({setting, choicesA[s], choicesB[s]});
        // Bits are marked only if both values have an entry; otherwise the byte is listed in
        // addition to the option. A field of width 2 at shift 4 gives ((1 << 2) - 1) << 4 = 0x30,
        // and fields sharing a byte add up.
        if (OptionValueHasEntry(first, setting) && OptionValueHasEntry(second, setting))
            shownBits[static_cast<size_t>(field.col)] |= ((1 << field.width) - 1) << field.shift;
    }

    // Every other byte. A copy comes after the byte it copies, so whether
    // that one is shown is known when the copy is reached.
    ImageOffsets shown{};
    for (int offset = 0; offset < MemoryImage::Size; ++offset) {
        const auto o = static_cast<size_t>(offset);
        if (!inRanges[o] || channelBytes[o] || first[offset] == second[offset])
            continue;
        // The bits that differ: 0x12 against 0x31 gives 0x23. If the option lines explain only
        // 0x30, then 0x03 is left and the byte is listed.
        const int changed = first[offset] ^ second[offset];
        if (offset / MemoryImage::Cols == MemoryImage::SettingsRow
            && (changed & ~shownBits[static_cast<size_t>(offset % MemoryImage::Cols)]) == 0) {
            shown[o] = true;
            continue;
        }
        const int source = CopiedFrom(offset);
        // The copy is left out only if it matches its source in both images; one that has drifted
        // from its source is listed.
        if (source >= 0 && shown[static_cast<size_t>(source)] && first[source] == first[offset]
            && second[source] == second[offset]) {
            // A copy is marked too because it can itself be a source: 0xAEB6 copies 0xAE96, which
            // copies the squelch level.
            shown[o] = true;
            continue;
        }
        differences.bytes.append({MemoryImage::BaseAddress + offset, first[offset], second[offset]});
    }
    return differences;
}
