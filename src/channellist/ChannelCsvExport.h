#pragma once

#include "model/ChannelCodec.h"
#include "model/MemoryImage.h"

#include <QByteArray>
#include <QStringList>

// The fields of one line of a channel list, for a programmed channel given
// by its grid texts in English and its raster (500 or 625, 10 Hz units).
QStringList ChannelCsvFields(int location, const ChannelTexts &english, int stepUnit);

// The channel list of an image: the header line, then one line per
// programmed channel in channel order; UTF-8 with "\n" line ends.
QByteArray ExportChannelCsv(const MemoryImage &image);

// A frequency in 10 Hz units as MHz with six decimals: "145.500000".
QString CsvMegahertz(int64_t units);
