#include "imagecompare/ImageAsWritten.h"

ImageAsWritten ImageAsWrittenTo(const MemoryImage &image, const GridTexts &grid, RadioBand band)
{
    ImageAsWritten written;
    written.image = PrepareWriteImage(image, grid);
    written.bandUsable = IsUsableBand(band);
    // Filtering with a band the write refuses would only blank every channel.
    if (written.bandUsable) {
        written.changed = OutOfBandChannels(grid, band);
        FilterWriteImage(written.image, grid, band);
    }
    return written;
}
