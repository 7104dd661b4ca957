/*
 * Helpers for channel codec tests: one copies raw record bytes straight into the radio image
 * without going through the codec, the other builds a grid row and rejects any count but twelve at
 * compile time.
 */
#pragma once

#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "support/ChannelRecords.h"

#include <array>
#include <cstdint>
#include <utility>

inline void setRecord(ProgramState &state, int n, const RecordBytes &bytes)
{
    const int offset = ProgramState::ChannelRecordOffset(n);
    for (int k = 0; k < ChannelRecordSize; ++k)
        state.RadioImage[offset + k] = bytes[static_cast<size_t>(k)];
}

// A grid row from its twelve texts (column 0 stays "").
template <typename... Texts> ChannelTexts row(Texts &&...texts)
{
    static_assert(sizeof...(Texts) == 12);
    return ChannelTexts{QString(), QString(std::forward<Texts>(texts))...};
}
