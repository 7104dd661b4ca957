/*
 * Translates between a model code, a variant with a list position, and the bytes that hold the
 * code in the image. The two code tables drive both directions: a code is searched for to find its
 * position, and a position indexes the table to find its code. Table order must therefore follow
 * the order of the band texts in ProgramState.
 */
#include "model/ModelCodes.h"

#include "model/MemoryImage.h"
#include "model/ProgramState.h"

#include <array>

namespace {
// Codes in the order of each variant's band list.
constexpr std::array<int, VhfBandCount> kVhfCodes = {1, 2, 0, 3};
constexpr std::array<int, UhfBandCount> kUhfCodes = {10, 11, 12, 8, 4, 9, 7, 5, 6};

} // namespace

QString ModelVariantName(int variant)
{
    return variant == 0 ? QStringLiteral("ZQ-P3(VHF)") : QStringLiteral("ZQ-P3(UHF)");
}

QString ModelText(const ProgramState &state) { return ModelTextOfCode(state, state.ModelCode); }

std::optional<int> ImageModelCode(const MemoryImage &image)
{
    const int byte = image[ModelByteOffset];
    const int code = byte & 0x0F;
    // Both tests are needed: a blank 0xFF passes the high-nibble test and is rejected only because
    // its code would be 15.
    if ((byte & 0xF0) != 0xF0 || code > 12)
        return std::nullopt;
    return code;
}

QString ModelTextOfCode(const ProgramState &state, int modelCode)
{
    const ModelSelection selection = SelectionForModelCode(modelCode);
    // BandList counts from 1 with the VHF bands first, so code 4 (UHF, position 4) reads entry 5 +
    // 4 = 9.
    const int firstBand = selection.variant == 0 ? 1 : 1 + VhfBandCount;
    return ModelVariantName(selection.variant) + QLatin1Char(' ')
        + state.BandList(firstBand + selection.bandPosition);
}

ModelSelection SelectionForModelCode(int modelCode)
{
    for (int i = 0; i < VhfBandCount; ++i) {
        if (kVhfCodes[i] == modelCode)
            return {0, i};
    }
    for (int i = 0; i < UhfBandCount; ++i) {
        if (kUhfCodes[i] == modelCode)
            return {1, i};
    }
    return {1, 4}; // "400 - 470(MHz)", code 4
}

int ModelCodeForSelection(int variant, int bandPosition)
{
    if (variant == 0) {
        if (bandPosition < 0 || bandPosition >= VhfBandCount)
            bandPosition = VhfBandCount - 1;
        return kVhfCodes[bandPosition];
    }
    if (bandPosition < 0 || bandPosition >= UhfBandCount)
        bandPosition = UhfBandCount - 1;
    return kUhfCodes[bandPosition];
}

void WriteModelBytes(MemoryImage &image, int modelCode)
{
    image[ModelByteOffset] = static_cast<uint8_t>(0xF0 | (modelCode & 0x0F));
    uint8_t &group = image[BandGroupByteOffset];
    // Only bit 0 changes; the other seven bits of this byte keep their values.
    if (modelCode <= 3)
        group = static_cast<uint8_t>(group & ~0x01);
    else
        group = static_cast<uint8_t>(group | 0x01);
}
