#pragma once

#include "model/ChannelCodec.h"
#include "model/ProgramState.h"

// Channels with a text in every grid column (English), and an image holding
// two of them, for the tests that compare images.

// 145.55 MHz, transmit 600 kHz below, every column off its default.
inline ChannelTexts ProgrammedChannel()
{
    return {QString(),
            QStringLiteral("145.55000"),
            QStringLiteral("144.95000"),
            QStringLiteral("D023N"),
            QStringLiteral("88.5"),
            QStringLiteral("Low"),
            QStringLiteral("Narrow"),
            QStringLiteral("No"),
            QStringLiteral("Beat Shift1"),
            QStringLiteral("On"),
            QStringLiteral("On"),
            QStringLiteral("Compand"),
            QStringLiteral("CH1")};
}

// A simplex channel on 446.00625 MHz (the 6.25 kHz raster) with the defaults
// of a new channel and an alias.
inline ChannelTexts SimplexChannel()
{
    return {QString(),
            QStringLiteral("446.00625"),
            QStringLiteral("446.00625"),
            QStringLiteral("None"),
            QStringLiteral("None"),
            QStringLiteral("High"),
            QStringLiteral("Wide"),
            QStringLiteral("Yes"),
            QStringLiteral("Off"),
            QStringLiteral("Off"),
            QStringLiteral("Off"),
            QStringLiteral("Off"),
            QStringLiteral("PMR1")};
}

// The default image with ProgrammedChannel as channel 1 and SimplexChannel
// as channel `simplex`.
inline MemoryImage TwoChannelImage(int simplex)
{
    ProgramState state;
    state.BuildDefaultImage();
    EncodeChannel(state, 1, ProgrammedChannel());
    EncodeChannel(state, simplex, SimplexChannel());
    return state.RadioImage;
}
