/*
 * Decodes a row's whole record for each text asked, so fetching both frequencies decodes it twice;
 * the range check keeps the record offset inside the image.
 */
#include "model/ImageGridTexts.h"

ChannelTexts ImageGridTexts::Row(int row) const
{
    if (row < 1 || row > ProgramState::ChannelMax)
        return {};
    return DecodeChannelRecord(state_.RadioImage.data() + ProgramState::ChannelRecordOffset(row),
                               state_.LanguageIndex);
}

QString ImageGridTexts::ReceiveText(int row) const { return Row(row)[ChannelColumn::Receive]; }

QString ImageGridTexts::TransmitText(int row) const { return Row(row)[ChannelColumn::Transmit]; }
