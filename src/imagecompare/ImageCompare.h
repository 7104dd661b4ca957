#pragma once

#include "imagecompare/CompareRanges.h"
#include "model/MemoryImage.h"

#include <QList>
#include <QString>

#include <cstdint>

// What differs between two memory images, the first and the second (a data
// file and another one, the image and the radio, the radio and what a write
// is about to send), over the bytes of a set of address ranges.

// A grid column whose text differs (ChannelColumn::Receive ... Alias), with
// the texts of both images; "" stands for an empty text.
struct ChannelTextChange {
    int column = 0;
    QString first;
    QString second;
};

// A channel whose record differs. `columns` lists the grid columns whose text
// differs, in column order; it is empty when only bits the grid does not show
// differ ("stored bytes differ, the texts are the same").
struct ChannelDifference {
    int channel = 0; // 1 ... 128
    QList<ChannelTextChange> columns;
};

// An optional feature whose choice differs (OptionSetting), as the optional
// features window would show it for each image (see LoadOptionalFeatures).
struct OptionDifference {
    int setting = 0;
    int first = 0;
    int second = 0;
};

// A byte outside the channel records that differs and that no option line
// already shows.
struct ByteDifference {
    int address = 0; // radio address
    uint8_t first = 0;
    uint8_t second = 0;
};

struct ImageDifferences {
    QList<ChannelDifference> channels; // in channel order
    QList<OptionDifference> options;   // in setting order
    QList<ByteDifference> bytes;       // in address order

    bool isEmpty() const { return channels.isEmpty() && options.isEmpty() && bytes.isEmpty(); }
    // One per line of the list: every differing column of a channel, every
    // channel whose texts are the same, every option, every byte.
    int count() const;
};

// Compares the two images over the bytes the ranges hold:
// - A channel whose 14-byte record lies wholly in the ranges is compared by
//   the twelve texts of its grid row in languageIndex; when they are the same
//   and a byte of the record still differs, the channel is listed without
//   columns. The bytes of a record that lies only partly in the ranges count
//   as other bytes.
// - An optional feature whose byte lies in the ranges is compared by the
//   choice the optional features window shows.
// - Every other byte that differs is listed, unless an option line already
//   shows its difference: its differing bits all belong to options listed
//   with both stored values in their lists (a value shown as a fallback does
//   not show what is stored), or it is a copy the optional features window
//   keeps of such a byte (the squelch level at 0xAE96, the second settings
//   row 0xAEB5-0xAEBB) and differs exactly as the byte it copies.
ImageDifferences CompareImages(const MemoryImage &first, const MemoryImage &second,
                               const AddressRanges &ranges, int languageIndex);

// A comparison a window shows: the two images, what each of them is (the
// string id of its caption, TextId::CompareThisImage ..., and a name: a file,
// a port), and the ranges. The differences are made again in each language.
struct ComparisonSide {
    int captionId = 0;
    QString name;
    MemoryImage image;
};
struct Comparison {
    ComparisonSide first;
    ComparisonSide second;
    AddressRanges ranges;

    ImageDifferences Differences(int languageIndex) const
    {
        return CompareImages(first.image, second.image, ranges, languageIndex);
    }
};
