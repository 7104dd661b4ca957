#pragma once

#include "model/MemoryImage.h"

#include <QList>

#include <array>

// A run of radio addresses, [address, address + length).
struct AddressRange {
    int address = 0;
    int length = 0;
};
using AddressRanges = QList<AddressRange>;

// All 4096 bytes of the image, 0xA000 to 0xAFFF: two data files.
AddressRanges WholeImageRanges();

// What a read from the radio brings back, in the order it asks for it: the
// 128 channel records, then 0xAE90-0xAE9F and 0xAEB0-0xAECF. A data file
// compared with a radio is compared over these only.
AddressRanges CloneReadRanges();

// The part of CloneReadRanges a write also sends: the bytes where an image
// about to be written can differ from what the radio holds now and the write
// would change them (the channel records and 0xAE90-0xAE9F). What a write
// sends but a read never brings back (the spare bytes of each channel block,
// the three fixed bytes at 0xAED3) cannot be compared.
AddressRanges CloneWriteCheckRanges();

// The bytes that lie in both a and b, as ranges in ascending address order.
AddressRanges IntersectRanges(const AddressRanges &a, const AddressRanges &b);

// For each image offset 0 ... 4095, whether one of the ranges holds its
// address; addresses outside 0xA000-0xAFFF are ignored.
using ImageOffsets = std::array<bool, MemoryImage::Size>;
ImageOffsets OffsetsIn(const AddressRanges &ranges);
