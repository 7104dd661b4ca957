/*
 * Builds the images from a fresh ProgramState: one is its image as constructed, the other has
 * channels added. Eight channels start as grid texts and go through EncodeChannel, so they get the
 * form the program itself writes. Two more are copied in as raw record bytes past the encoder, so
 * their bits stay exactly as listed.
 */
#include "FuzzImages.h"

#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "model/ToneList.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <algorithm>
#include <array>

namespace {

// An empty decode or encode stands for no tone and is swapped for the tone list's own text; an
// empty transmit or alias is passed on as empty text.
struct GridChannel {
    int n;
    const char *receive;
    const char *transmit;
    const char *decode;
    const char *encode;
    const char *alias;
};

// Records a radio set up from its keypad: 6.25 kHz raster on a 25 kHz
// frequency with a fine offset, hidden bits set.
constexpr std::array<std::array<uint8_t, ChannelRecordSize>, 2> kRadioRecords{{
    {0x13, 0x62, 0x8C, 0x00, 0x09, 0x81, 0x0E, 0x1E, 0x24, 0x95, 0xF3, 0x31, 0xAF, 0xBF},
    {0x05, 0xB4, 0x33, 0x00, 0x3C, 0x45, 0x21, 0x05, 0xFC, 0x7B, 0x04, 0x10, 0xC3, 0xFF},
}};

} // namespace

MemoryImage NewFuzzImage() { return ProgramState().RadioImage; }

MemoryImage FuzzImageWithChannels()
{
    ProgramState state;
    const QString none = ToneText(0, ToneNone);
    const GridChannel channels[] = {
        {1, "145.50000", "145.50000", "", "", "CALL"},
        {2, "146.94000", "146.34000", "88.5", "88.5", "RPT-1"},
        {3, "438.02500", "430.42500", "", "D023N", "UHF"},
        {5, "446.00625", "446.00625", "D754I", "67.0", "PMR"},
        {18, "136.00000", "174.00000", "250.3", "", "SPLIT"},
        {19, "549.99375", "100.00000", "", "", ""},
        {127, "162.55000", "", "", "", "WX"},
        {128, "462.56250", "467.56250", "D023N", "D754I", "+_*"},
    };
    for (const GridChannel &c : channels) {
        ChannelTexts t;
        using namespace ChannelColumn;
        t[Receive] = QString::fromLatin1(c.receive);
        t[Transmit] = QString::fromLatin1(c.transmit);
        t[Decode] = *c.decode ? QString::fromLatin1(c.decode) : none;
        t[Encode] = *c.encode ? QString::fromLatin1(c.encode) : none;
        // The choices follow from the channel number, so they vary without a column for each:
        // channel 3 gets Low and Wide, channel 128 gets High, Narrow and no scan, and only channel
        // 5 gets the busy lockout.
        t[Power] = LoadText(0, c.n % 3 == 0 ? TextId::Low : TextId::High);
        t[Bandwidth] = LoadText(0, c.n % 2 ? TextId::Wide : TextId::Narrow);
        t[ScanAdd] = LoadText(0, c.n % 4 ? TextId::Yes : TextId::No);
        t[BeatShift] = LoadText(0, TextId::Off);
        t[BusyLockout] = LoadText(0, c.n % 5 ? TextId::Off : TextId::On);
        t[Vox] = LoadText(0, TextId::Off);
        t[OptionSignalling] = LoadText(0, c.n == 2 ? TextId::Compand : TextId::Off);
        t[Alias] = QString::fromLatin1(c.alias);
        EncodeChannel(state, c.n, t);
    }
    // The raw records land on channels 40 and 73 (40 + 33), which the list above leaves free, so
    // no encoded channel is overwritten.
    int n = 40;
    for (const auto &record : kRadioRecords) {
        std::copy(record.begin(), record.end(), state.RadioImage.data() + ProgramState::ChannelRecordOffset(n));
        n += 33;
    }
    return state.RadioImage;
}
