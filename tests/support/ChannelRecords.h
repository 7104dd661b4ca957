#pragma once

#include "model/ChannelCodec.h"
#include "model/ProgramState.h"

#include <array>
#include <cstdint>

using RecordBytes = std::array<uint8_t, ChannelRecordSize>;

// The 14 bytes of channel n's record in the state's image.
inline RecordBytes recordOf(const ProgramState &state, int n)
{
    RecordBytes bytes{};
    const int offset = ProgramState::ChannelRecordOffset(n);
    for (int k = 0; k < ChannelRecordSize; ++k)
        bytes[static_cast<size_t>(k)] = state.RadioImage[offset + k];
    return bytes;
}
