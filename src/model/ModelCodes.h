#pragma once

#include <QString>

#include <optional>

class MemoryImage;
class ProgramState;

// The radio's variant and band, stored as one small code (0 ... 12). The
// model dialog shows a code as a variant (0 VHF, 1 UHF) and a position in that
// variant's band list (VHF: BandList 1 ... 4, UHF: BandList 5 ... 13).
struct ModelSelection {
    int variant = 1;      // 0 "ZQ-P3(VHF)", 1 "ZQ-P3(UHF)"
    int bandPosition = 4; // position in the variant's band list
};

inline constexpr int VhfBandCount = 4;
inline constexpr int UhfBandCount = 9;

// "ZQ-P3(VHF)" for variant 0, "ZQ-P3(UHF)" for any other.
QString ModelVariantName(int variant);

// The variant and band of state.ModelCode as one text:
// "ZQ-P3(UHF) 400 - 470(MHz)".
QString ModelText(const ProgramState &state);

// The variant and band of a code as one text (as ModelText).
QString ModelTextOfCode(const ProgramState &state, int modelCode);

// The code the image's model byte holds (0xA3D2 = 0xF0 OR code); nullopt when
// the byte holds none (a data file of another program, a blank radio). What
// names the model of an image (the printout, a backup's file name) reads it
// here.
std::optional<int> ImageModelCode(const MemoryImage &image);

// Where the dialog opens for a code; 13 ... 15 (only from the settings
// store) open as code 4.
ModelSelection SelectionForModelCode(int modelCode);

// The code of a selection. A variant of -1 (nothing selected) counts as UHF;
// a band position of -1 as the last band of the variant.
int ModelCodeForSelection(int variant, int bandPosition);

// Image offsets of the model byte (radio address 0xA3D2) and of the byte whose
// bit 0 tells the VHF codes from the UHF ones (0xA3D6).
inline constexpr int ModelByteOffset = 0x3D2;
inline constexpr int BandGroupByteOffset = 0x3D6;

// Writes the model bytes for a code into an image: 0xA3D2 = 0xF0 OR code,
// bit 0 of 0xA3D6 cleared for the VHF codes 0 ... 3 and set for 4 ... 12.
void WriteModelBytes(MemoryImage &image, int modelCode);
