#pragma once

#include "model/GridTexts.h"
#include "model/ProgramState.h"

#include <QString>

#include <array>
#include <cstdint>

// Conversion between a channel's 14-byte record in RadioImage and the twelve
// texts of its grid row. The texts are those of the current language
// (state.LanguageIndex), so a stored record compares cells with LoadText.

// Grid columns of a channel row.
namespace ChannelColumn {
enum : int {
    Number = 0,
    Receive = 1,
    Transmit = 2,
    Decode = 3,
    Encode = 4,
    Power = 5,
    Bandwidth = 6,
    ScanAdd = 7,
    BeatShift = 8,
    BusyLockout = 9,
    Vox = 10,
    OptionSignalling = 11,
    Alias = 12,
};
}

// Index = grid column; [1 ... 12] are receive, transmit, decode, encode, power,
// bandwidth, scan add, beat shift, busy lockout, VOX, option signalling, alias.
// [0] is not used by the codec.
using ChannelTexts = std::array<QString, 13>;

// Channel n (1 ... 128) as grid texts. Sets state.StepUnit from the record's
// raster. Any 14 bytes decode: an empty channel (byte 0 = 0xFF) gives twelve
// "" texts; tone bytes out of range show as no tone; alias codes 41 ... 62
// contribute nothing.
// A channel number outside 1 ... 128 gives twelve "" texts.
ChannelTexts DecodeChannel(ProgramState &state, int n);

// The same decoding of one 14-byte record, without a state: the texts are in
// languageIndex and the record's raster (500 or 625) goes to *stepUnit when
// given.
ChannelTexts DecodeChannelRecord(const uint8_t *record, int languageIndex, int *stepUnit = nullptr);

// Stores the twelve texts into channel n. Bits the record layout does not
// name keep their value (byte 5 bit 5, byte 8 bit 2, byte 9 bit 3 except when
// both tones are CTCSS). Sets state.StepUnit from the receive text: the
// raster it lies on, and for one on both rasters (every 25 kHz) the raster
// that also holds the transmit offset exactly (5 kHz when both do).
// An empty receive text empties the record (all 0xFF, then the alias). An
// empty transmit text stores "transmit on the receive frequency" with no
// encode tone. A channel number outside 1 ... 128 changes nothing.
void EncodeChannel(ProgramState &state, int n, const ChannelTexts &texts);

// which = "Rx": "" for an empty channel, else the receive frequency of
// channel n in 10 Hz units as decimal digits. which = "Tx": the transmit
// frequency, taken relative to receiveText (the row's receive cell). Uses
// state.StepUnit as the caller set it. Any other which gives "".
QString DecodeFreq(ProgramState &state, int n, const QString &which, const QString &receiveText);

// Writes the receive ("Rx") or transmit ("Tx") part of channel n from a MHz
// text; the transmit part is stored relative to receiveText. "Rx" also sets
// the raster (StepCode) and state.StepUnit; "Rx" with an empty text empties
// the record (all 14 bytes 0xFF). "Tx" with an empty text stores "transmit on
// the receive frequency". Any other which changes nothing.
void EncodeFreq(ProgramState &state, int n, const QString &which, const QString &text,
                const QString &receiveText);

// Snaps a frequency typed into grid cell (row, col) onto the raster: column 1
// the nearer raster, column 2 the raster of the row's receive text
// (grid.ReceiveText(row)), any other column the text unchanged.
QString NormalizeFreqText(const GridTexts &grid, int row, int col, const QString &text);

// The value of the leading decimal number of text (digits with at most one
// decimal point), 0 when the text starts with none.
double Val(const QString &text);

// Val(text) MHz as a whole number of 10 Hz units, rounded.
int64_t FreqUnitsOf(const QString &text);

// value with at least one integer digit and exactly five decimals, rounded
// ("0.00000"); FormatFreq(446.00625) = "446.00625".
QString FormatFreq(double value);
// A frequency in 10 Hz units as MHz text: FormatFreqUnits(44600625) = "446.00625".
QString FormatFreqUnits(int64_t units);
