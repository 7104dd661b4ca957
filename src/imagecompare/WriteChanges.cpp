#include "imagecompare/WriteChanges.h"

#include "texts/StringIds.h"

Comparison WriteChangesComparison(const MemoryImage &radio, const QString &radioName,
                                  const MemoryImage &image, const GridTexts &grid, RadioBand band)
{
    MemoryImage toWrite = PrepareWriteImage(image, grid);
    // A write refuses a band no radio of this kind has before it sends
    // anything; filtering with it would only blank every channel.
    if (IsUsableBand(band))
        FilterWriteImage(toWrite, grid, band);
    return {{TextId::CompareRadio, radioName, radio},
            {TextId::CompareToBeWritten, QString(), toWrite},
            CloneWriteCheckRanges()};
}
