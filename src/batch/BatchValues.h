#pragma once

#include "batch/BatchOptions.h"

#include <QString>

#include <array>

// How the transmit frequency of each channel follows.
enum class BatchTransmit {
    SameAsReceive, // OptBatch3(0), "Default"
    Offset,        // OptBatch3(1): receive plus or minus the offset
    OwnStart,      // OptBatch3(2): its own start, step and direction
};

// The batch edit dialog's values, read once when Apply is pressed. Texts are
// the fields' texts as they stand; positions index the tone list (0 ... 264)
// and the option lists.
struct BatchValues {
    int firstChannel = 1; // FirstChannel, LastChannel: 0 when a field is empty
    int lastChannel = 128;

    QString receiveStart;                      // TxtBatch1(1), MHz
    QString receiveStep = QStringLiteral("0"); // TxtBatch2(1), kHz
    bool receiveAscending = true;              // OptBatch2A

    BatchTransmit transmit = BatchTransmit::SameAsReceive;
    QString offset = QStringLiteral("0.00000"); // TxtBatch1(2), MHz
    bool offsetPlus = true;                     // OptBatch3A
    QString transmitStart;                      // TxtBatch1(3), MHz
    QString transmitStep = QStringLiteral("0"); // TxtBatch2(2), kHz
    bool transmitAscending = true;              // OptBatch3B

    int decodePosition = 0;                       // CboBatch(0)
    QString decodeInterval = QStringLiteral("0"); // TxtBatch3(1)
    bool decodeAscending = true;                  // OptBatch4A
    bool decodeRandom = false;                    // ChkBatch4

    bool encodeSameAsDecode = true;               // OptBatch5(0), "Default"
    int encodePosition = 0;                       // CboBatch(1)
    QString encodeInterval = QStringLiteral("0"); // TxtBatch3(2)
    bool encodeAscending = true;                  // OptBatch5A
    bool encodeRandom = false;                    // ChkBatch5

    // The selected entry of each option list, indexed by BatchOption; the
    // dialog's defaults: Wide, Yes, High, BCL Off, Off, VOX Off, Off.
    std::array<int, BatchOption::Count> options{0, 0, 0, 1, 0, 1, 0};
    QString name; // TxtBatch7
};
