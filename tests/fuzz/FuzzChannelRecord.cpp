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
#include <cstdio>
#include <string>

using fuzzcheck::require;

namespace {

int64_t units(uint8_t high, uint8_t low, uint8_t steps, int stepUnit)
{
    return (int64_t{high} * 256 + low) * 10000 + int64_t{steps & 0x1F} * stepUnit;
}

bool toneByteBeyondItsKind(const uint8_t *r)
{
    const bool decodeBeyondCtcss = r[6] > ToneCtcssByteMax;
    const bool decodeBeyondDcs = r[6] > ToneDcsByteMax;
    const bool encodeBeyondCtcss = r[7] > ToneCtcssByteMax;
    const bool encodeBeyondDcs = r[7] > ToneDcsByteMax;
    switch (r[9] & 0x07) {
    case 0: return encodeBeyondCtcss;
    case 1: return decodeBeyondCtcss || encodeBeyondCtcss;
    case 2: return encodeBeyondDcs;
    case 3: return decodeBeyondDcs || encodeBeyondDcs;
    case 4: return decodeBeyondDcs || encodeBeyondCtcss;
    case 5: return decodeBeyondCtcss || encodeBeyondDcs;
    default: return false; // no tone: the bytes are not read
    }
}

// Why a record is no channel a radio holds, or nullptr when it may be one.
// The radios of every model work between 136 and 650 MHz, use the tones of
// the list and are programmed by this program or from their keypad.
const char *recordNoRadioHolds(const uint8_t *r)
{
    if (r[0] == 0xFF)
        return nullptr; // empty: always stable
    // A tone byte past the last tone of its kind shows as no tone; a decode
    // tone then seems to be set without an encode tone, and storing adds the
    // first CTCSS tone as the radio needs.
    if (toneByteBeyondItsKind(r))
        return "a tone byte beyond the tones of its kind";
    const int stepUnit = (r[9] >> 5) == 0 || (r[9] >> 5) == 2 || (r[9] >> 5) == 4 ? 625 : 500;
    const int64_t rx = units(r[0], r[1], r[2], stepUnit);
    const int64_t offset = units(r[3], r[4], r[5], stepUnit);
    const int direction = r[5] >> 6;
    const int64_t tx = direction == 0b10 ? rx - offset : direction == 0b01 ? rx + offset : rx;
    // From 6528 MHz on, the receive frequency's high byte is 0xFF, the mark
    // of an empty channel.
    if (rx >= int64_t{0xFF00} * 10000)
        return "a receive frequency of 6528 MHz or more";
    // A frequency below 0 shows with a minus sign, which no frequency text holds.
    if (tx < 0)
        return "a transmit frequency below 0 MHz";
    // The offset's 16 bits of 100 kHz end at 6553.5 MHz.
    if (tx - rx >= int64_t{0x10000} * 10000 || rx - tx >= int64_t{0x10000} * 10000)
        return "a transmit frequency 6553.6 MHz or more from the receive frequency";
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
