/*
 * Reads the receive and transmit texts of every channel row once, in the constructor, and
 * afterwards answers from its own two arrays without touching the source grid; rows outside the
 * channel range give an empty text.
 */
#include "model/GridTextsCopy.h"

#include "model/ProgramState.h"

GridTextsCopy::GridTextsCopy(const GridTexts &grid)
{
    for (int row = 1; row <= ProgramState::ChannelMax; ++row) {
        receive_[static_cast<size_t>(row)] = grid.ReceiveText(row);
        transmit_[static_cast<size_t>(row)] = grid.TransmitText(row);
    }
}

QString GridTextsCopy::ReceiveText(int row) const
{
    return row >= 1 && row <= ProgramState::ChannelMax ? receive_[static_cast<size_t>(row)] : QString();
}

QString GridTextsCopy::TransmitText(int row) const
{
    return row >= 1 && row <= ProgramState::ChannelMax ? transmit_[static_cast<size_t>(row)] : QString();
}
