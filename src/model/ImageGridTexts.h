#pragma once

#include "model/ChannelCodec.h"
#include "model/GridTexts.h"
#include "model/ProgramState.h"

// Grid texts read straight from a state's RadioImage, for callers without a
// channel grid (the command-line tool, a clone write with no editor open).
// Each call decodes the channel as it is in the image at that moment; the
// state, StepUnit included, is never changed.
class ImageGridTexts : public GridTexts {
public:
    explicit ImageGridTexts(const ProgramState &state) : state_(state) { }

    QString ReceiveText(int row) const override;
    QString TransmitText(int row) const override;

    // All texts of row n (1 ... 128); a row outside that range is all "".
    ChannelTexts Row(int row) const;

private:
    const ProgramState &state_;
};
