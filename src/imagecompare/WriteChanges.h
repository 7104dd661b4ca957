#pragma once

#include "imagecompare/ImageCompare.h"
#include "link/CloneFrames.h"
#include "model/GridTexts.h"

// What a write would change in the radio, before it is written: the first
// side is what a read brought back from the radio (TextId::CompareRadio,
// radioName), the second what the write would send (TextId::CompareToBeWritten):
// the image prepared and band-filtered exactly as the write does it
// (PrepareWriteImage, then FilterWriteImage with the band the radio reported
// in the read's handshake, grid giving the frequencies the filter tests; a band
// that is not usable is not applied, as the write would refuse it).
// Compared over CloneWriteCheckRanges: what the write sends and a read shows.
Comparison WriteChangesComparison(const MemoryImage &radio, const QString &radioName,
                                  const MemoryImage &image, const GridTexts &grid, RadioBand band);
