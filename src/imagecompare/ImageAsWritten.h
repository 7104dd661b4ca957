#pragma once

#include "link/CloneFrames.h"
#include "model/GridTexts.h"
#include "model/MemoryImage.h"

#include <QList>

// What a write of an image puts on a radio that answered the handshake with
// band: the image prepared as the write prepares it (PrepareWriteImage) and
// band-filtered as the write filters it (FilterWriteImage; grid gives the
// frequencies the filter tests), as "Write the rest" and --drop-out-of-band
// send it. Of it, CloneWriteCheckRanges can be checked against a read of the
// radio after the write: what the write sends and a read brings back.
struct ImageAsWritten {
    MemoryImage image;
    QList<OutOfBandChannel> changed; // the programmed channels the band filter changed
    // False for a band no radio of this kind has: a write refuses such a
    // radio and sends nothing; image is then left unfiltered.
    bool bandUsable = true;
};
ImageAsWritten ImageAsWrittenTo(const MemoryImage &image, const GridTexts &grid, RadioBand band);
