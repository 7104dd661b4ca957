#pragma once

#include "model/MemoryImage.h"

// The images the targets start from: the new image of the program (no
// channel) and one with channels of several bands, raster and tone kinds,
// some as a radio stores them (bits this program does not show set, another
// raster code) rather than as the grid would.
MemoryImage NewFuzzImage();
MemoryImage FuzzImageWithChannels();
