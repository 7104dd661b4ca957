/*
 * Puts the radio's image first and the image fitted to grid and band second, limited to the ranges
 * that a write check covers.
 */
#include "imagecompare/WriteChanges.h"

#include "imagecompare/ImageAsWritten.h"
#include "texts/StringIds.h"

Comparison WriteChangesComparison(const MemoryImage &radio, const QString &radioName,
                                  const MemoryImage &image, const GridTexts &grid, RadioBand band)
{
    return {{TextId::CompareRadio, radioName, radio},
            {TextId::CompareToBeWritten, QString(), ImageAsWrittenTo(image, grid, band).image},
            CloneWriteCheckRanges()};
}
