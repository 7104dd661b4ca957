#pragma once

#include "model/ChannelCodec.h"
#include "model/ProgramState.h"

#include <array>
#include <cstdint>
#include <utility>

using RecordBytes = std::array<uint8_t, ChannelRecordSize>;

inline RecordBytes recordOf(const ProgramState &state, int n)
{
    RecordBytes bytes{};
    const int offset = ProgramState::ChannelRecordOffset(n);
    for (int k = 0; k < ChannelRecordSize; ++k)
        bytes[static_cast<size_t>(k)] = state.RadioImage[offset + k];
    return bytes;
}

inline void setRecord(ProgramState &state, int n, const RecordBytes &bytes)
{
    const int offset = ProgramState::ChannelRecordOffset(n);
    for (int k = 0; k < ChannelRecordSize; ++k)
        state.RadioImage[offset + k] = bytes[static_cast<size_t>(k)];
}

// A grid row from its twelve texts (column 0 stays "").
template <typename... Texts>
ChannelTexts row(Texts &&...texts)
{
    static_assert(sizeof...(Texts) == 12);
    return ChannelTexts{QString(), QString(std::forward<Texts>(texts))...};
}
