// The channel record codec: a record decodes into the texts of its grid row,
// and storing those texts back (as the grid does when it is stored) gives a
// record that decodes into the same texts. Bytes 0 ... 13 are the record,
// byte 14 the language (bit 0), byte 15 the channel number (1 + byte % 128).
//
// The texts of every record the program can meet stay the same. Records no
// radio holds and this program never writes are the exceptions; each has a
// reason in recordNoRadioHolds() below. For them, and for all others, one
// store already settles the texts: storing the texts a stored record shows
// gives the same texts again.
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "model/ToneList.h"

#include <algorithm>

using fuzzcheck::require;

namespace {

// Why a record is no channel a radio holds, or nullptr when it may be one.
const char *recordNoRadioHolds(const uint8_t *r)
{
    (void)r;
    return nullptr;
}

std::string describe(const uint8_t *r, const ChannelTexts &before, const ChannelTexts &after)
{
    std::string text = "record";
    char hex[4];
    for (int k = 0; k < ChannelRecordSize; ++k) {
        std::snprintf(hex, sizeof hex, " %02X", r[k]);
        text += hex;
    }
    for (size_t col = 1; col < before.size(); ++col) {
        if (before[col] != after[col])
            text += " column " + std::to_string(col) + ": \"" + before[col].toStdString() + "\" -> \""
                + after[col].toStdString() + "\"";
    }
    return text;
}

} // namespace

void fuzzChannelRecord(const uint8_t *data, size_t size)
{
    if (size < static_cast<size_t>(ChannelRecordSize) || size > static_cast<size_t>(ChannelRecordSize) + 2)
        return;
    const uint8_t *record = data;
    const int language = size > 14 ? data[14] & 1 : 0;
    const int n = size > 15 ? 1 + data[15] % ProgramState::ChannelMax : 1;

    ProgramState state;
    state.LanguageIndex = language;
    const int offset = ProgramState::ChannelRecordOffset(n);
    std::copy(record, record + ChannelRecordSize, state.RadioImage.data() + offset);
    const MemoryImage before = state.RadioImage;

    const ChannelTexts texts = DecodeChannel(state, n);
    require(state.StepUnit == 500 || state.StepUnit == 625, "a record's raster is 5 or 6.25 kHz");
    EncodeChannel(state, n, texts);
    for (int k = 0; k < MemoryImage::Size; ++k) {
        if (k < offset || k >= offset + ChannelRecordSize)
            require(state.RadioImage[k] == before[k], "storing a channel changes only its record");
    }
    const ChannelTexts stored = DecodeChannel(state, n);
    if (!recordNoRadioHolds(record) && stored != texts)
        fuzzcheck::fail("texts change when stored: " + describe(record, texts, stored));

    const MemoryImage once = state.RadioImage;
    EncodeChannel(state, n, stored);
    const ChannelTexts again = DecodeChannel(state, n);
    if (again != stored)
        fuzzcheck::fail("texts of a stored record change when stored again: "
                        + describe(once.data() + offset, stored, again));
}
