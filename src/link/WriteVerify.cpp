/*
 * Compares the image written with the image read back and puts the differences into words.
 * VerifiedOffsets() works out from the frame steps which bytes can be compared, CompareReadBack()
 * walks just those, and the text functions trace an address back to a channel or to settings.
 * Differences carry radio addresses while the images are indexed by offset; the two are
 * MemoryImage::BaseAddress apart.
 */
#include "link/WriteVerify.h"

#include "link/CloneFrames.h"
#include "model/ProgramState.h"
#include "options/OptionKeys.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <algorithm>
#include <vector>

namespace {

QString Hex(int value, int digits)
{
    // Pads with zeros to the given width, so 10 in two digits is "0A". Callers add "0x"
    // afterwards, or its x would become a capital too.
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QList<int> VerifiedOffsets()
{
    // The offsets the write frames carry, then those the read frames fetch.
    std::vector<bool> written(MemoryImage::Size, false);
    for (int step = 1; step < WriteLastStep; ++step) {
        const auto range = WriteStepRange(step);
        // A step without a range adds nothing, since the loop condition tests range before it is
        // used.
        for (int i = 0; range && i < range->length; ++i)
            written[range->address - MemoryImage::BaseAddress + i] = true;
    }
    QList<int> offsets;
    for (int step = 1; step < ReadLastStep; ++step) {
        const auto range = ReadStepRange(step);
        if (!range)
            continue;
        for (int i = 0; i < range->length; ++i) {
            const int offset = range->address - MemoryImage::BaseAddress + i;
            if (written[offset])
                offsets.append(offset);
        }
    }
    // The offsets were gathered in the order of the read steps, which need not be that of the
    // addresses.
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

int ChannelAtOffset(int offset)
{
    if (offset < 0 || offset >= MemoryImage::Size)
        return 0;
    // Each 512-byte block starts with 18 channel records, and the bytes after them belong to no
    // channel. Offset 512 is block 1, within 0, which gives 1 * 18 + 0 + 1 = channel 19.
    const int block = offset / 512;
    const int within = offset % 512;
    const int perBlock = 18;
    if (within >= perBlock * ChannelRecordSize)
        return 0;
    const int channel = block * perBlock + within / ChannelRecordSize + 1;
    // With 128 channels, block 7 holds only 127 and 128; its later record places give 0.
    return channel <= ProgramState::ChannelMax ? channel : 0;
}

QList<VerifyDifference> CompareReadBack(const MemoryImage &written, const MemoryImage &readBack)
{
    QList<VerifyDifference> differences;
    for (const int offset : VerifiedOffsets()) {
        if (written[offset] != readBack[offset])
            differences.append({MemoryImage::BaseAddress + offset, written[offset], readBack[offset],
                                ChannelAtOffset(offset)});
    }
    return differences;
}

QString VerifyByteName(const VerifyDifference &difference, int languageIndex)
{
    QString name = QStringLiteral("0x") + Hex(difference.address, 4);
    if (difference.channel > 0)
        name += QStringLiteral(" (%1 %2)")
                    .arg(languageIndex == 0 ? QStringLiteral("channel")
                                            : LoadText(languageIndex, TextId::OutOfBandChannelHeader))
                    .arg(difference.channel);
    // A byte of the settings row is named by the settings it holds, as
    // "zqp3-cli options" names them.
    else if (const QStringList keys = OptionKeysAtOffset(difference.address - MemoryImage::BaseAddress);
             !keys.isEmpty())
        name += QStringLiteral(" (%1)").arg(keys.join(QStringLiteral(", ")));
    return name;
}

QString VerifyDifferenceText(const VerifyDifference &difference, int languageIndex)
{
    return LoadText(languageIndex, TextId::VerifyDifferenceLine)
        .arg(VerifyByteName(difference, languageIndex), Hex(difference.written, 2),
             Hex(difference.readBack, 2));
}
