#pragma once

#include "imagecompare/ImageCompare.h"
#include "link/CloneFrames.h"
#include "model/GridTexts.h"

// What a write would change in the radio, before it is written: the first
// side is what a read brought back from the radio (TextId::CompareRadio,
// radioName), the second what the write would send (TextId::CompareToBeWritten):
// ImageAsWrittenTo with the band the radio reported in the read's handshake.
// Compared over CloneWriteCheckRanges: what the write sends and a read shows.
Comparison WriteChangesComparison(const MemoryImage &radio, const QString &radioName,
                                  const MemoryImage &image, const GridTexts &grid, RadioBand band);
