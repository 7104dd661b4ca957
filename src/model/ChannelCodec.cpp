/*
 * Translates channels between their packed records in the radio image and the texts of the channel
 * grid. Frequencies are handled as whole units of 10 Hz, and a record splits each into a count of
 * 10000 units (100 kHz) and a remainder in steps of 5 or 6.25 kHz. The functions that take a
 * ProgramState share the raster in state.StepUnit, so a whole-channel call or a receive encoding
 * has to set it before a transmit frequency is handled alone. Option texts are compared in the
 * language of state.LanguageIndex.
 */
#include "model/ChannelCodec.h"

#include "model/NameAlphabet.h"
#include "model/ToneList.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <cmath>

namespace {
constexpr int StepFine = 625;            // 6.25 kHz raster
constexpr int StepCoarse = 500;          // 5 kHz raster
constexpr uint8_t StepCodeFine = 0x40;   // StepCode 2 in byte 9 bits 7-5
constexpr uint8_t StepCodeCoarse = 0x60; // StepCode 3

// Frequencies far beyond any 16-bit record value; keeps the arithmetic on
// absurd texts free of overflow.
constexpr double MaxFreqUnits = 1e15;

bool validChannel(int n) { return n >= 1 && n <= ProgramState::ChannelMax; }

uint8_t *recordOf(ProgramState &state, int n)
{
    return state.RadioImage.data() + ProgramState::ChannelRecordOffset(n);
}

// Accepts more codes than encodeReceive writes: 0 and 4 also mean the 6.25 kHz raster. An erased
// byte, 0xFF, has code 7 and so gives 5 kHz.
int stepUnitOfStepCode(uint8_t byte9)
{
    const int code = byte9 >> 5;
    return code == 0 || code == 2 || code == 4 ? StepFine : StepCoarse;
}

// Bytes 0x13 and 0x62 with 15 steps of 500 give 4962 * 10000 + 7500 = 49627500, or 496.27500 MHz.
// The upper three bits of byte 2 are flags and have to be masked off.
int64_t receiveUnits(const uint8_t *r, int stepUnit)
{
    return (int64_t{r[0]} * 256 + r[1]) * 10000 + int64_t{r[2] & 0x1F} * stepUnit;
}

// The transmit frequency is stored as a distance from the receive one, its direction in bits 7-6
// of byte 5. For 00 and 11 the distance is ignored and rx comes back.
int64_t transmitUnits(const uint8_t *r, int stepUnit, int64_t rx)
{
    const int64_t offset = (int64_t{r[3]} * 256 + r[4]) * 10000 + int64_t{r[5] & 0x1F} * stepUnit;
    switch (r[5] >> 6) {
    case 0b10: return rx - offset;
    case 0b01: return rx + offset;
    default: return rx;
    }
}

QString text(int languageIndex, int id) { return LoadText(languageIndex, id); }

void emptyRecord(uint8_t *r)
{
    // 0xFF in byte 0 is the mark by which the decoding functions know an unused channel.
    for (int k = 0; k < ChannelRecordSize; ++k)
        r[k] = 0xFF;
}

// The raster of a receive frequency: the one it lies on. One on both (every
// 25 kHz) takes the raster that also holds the transmit offset exactly, so a
// channel such as 496.27500 / 495.36875 keeps its transmit frequency; 5 kHz
// when the offset fits both, or neither, or is not known.
int stepUnitFor(int64_t rx, int64_t offset = 0)
{
    // A frequency on neither raster also ends here, and encodeReceive then cuts it down to a 6.25
    // kHz step: 145.00300 becomes 145.00000.
    if (rx % StepCoarse != 0)
        return StepFine;
    // Only the part below 100 kHz is stored in steps, so it alone decides. For 496.27500 /
    // 495.36875 the offset is -90625 units and this part 625, one step of 625; with steps of 500
    // the transmit frequency would read back as 495.37000.
    const int64_t fine = (offset < 0 ? -offset : offset) % 10000;
    if (rx % StepFine == 0 && fine % StepCoarse != 0 && fine % StepFine == 0)
        return StepFine;
    return StepCoarse;
}

void encodeReceive(uint8_t *r, int64_t rx, int stepUnit)
{
    // The low four bits belong to the tones and are kept. A record has one raster code for both
    // frequencies, so encodeTransmit must be given the same stepUnit.
    r[9] = static_cast<uint8_t>((r[9] & 0x0F) | (stepUnit == StepFine ? StepCodeFine : StepCodeCoarse));
    const int64_t coarse = rx / 10000;
    r[0] = static_cast<uint8_t>((coarse >> 8) & 0xFF);
    r[1] = static_cast<uint8_t>(coarse & 0xFF);
    // At most 9999 / 500 = 19 steps, which fits five bits; the flags above them are kept.
    r[2] = static_cast<uint8_t>((r[2] & 0xE0) | (((rx % 10000) / stepUnit) & 0x1F));
}

void encodeTransmit(uint8_t *r, int64_t d, int stepUnit)
{
    if (d == 0) {
        r[5] |= 0xC0;
    } else if (d < 0) {
        r[5] = static_cast<uint8_t>((r[5] & 0x3F) | 0x80);
        // The direction is stored by now, so only the magnitude goes on: -90625 becomes 9 in bytes
        // 3 and 4 and, at 6.25 kHz, one step in byte 5.
        d = -d;
    } else {
        r[5] = static_cast<uint8_t>((r[5] & 0x3F) | 0x40);
    }
    r[5] = static_cast<uint8_t>((r[5] & 0xE0) | (((d % 10000) / stepUnit) & 0x1F));
    if (d == 0) {
        // The distance written here has no effect on decoding, because direction 11 makes
        // transmitUnits return the receive frequency.
        r[3] = 0x00;
        r[4] = 0x0A;
    } else {
        const int64_t coarse = d / 10000;
        r[3] = static_cast<uint8_t>((coarse >> 8) & 0xFF);
        r[4] = static_cast<uint8_t>(coarse & 0xFF);
    }
}

// Byte 9 bits 3-0 and bytes 6, 7 from the two list indexes.
void encodeTones(uint8_t *r, int dec, int enc)
{
    const bool decCtcss = IsCtcssToneIndex(dec);
    const bool decDcs = IsDcsToneIndex(dec);
    const bool encCtcss = IsCtcssToneIndex(enc);
    const bool encDcs = IsDcsToneIndex(enc);
    // Each branch changes just the bits needed to leave in bits 2-0 the mode that
    // DecodeChannelRecord switches on: 0 or 2 for an encode tone alone, 6 for no tone, 1, 3, 4 or
    // 5 for a pair. Bit 3 keeps its value except where both tones are CTCSS, which clears it.
    uint8_t &b9 = r[9];
    if (!decCtcss && !decDcs) {
        if (encCtcss)
            b9 = b9 & 0xF8;
        else if (encDcs)
            b9 = (b9 & 0xFA) | 0x02;
        else
            b9 = (b9 & 0xFE) | 0x06;
    } else if (!encCtcss && !encDcs) {
        // No mode holds a decode tone alone: the first CTCSS tone goes out.
        b9 = decCtcss ? (b9 & 0xF9) | 0x01 : (b9 & 0xFC) | 0x04;
        // Has to be set before byte 7 is written below, since the mode just chosen reads that byte
        // as a CTCSS tone.
        enc = ToneCtcssFirst;
    } else if (decCtcss && encCtcss) {
        b9 = (b9 & 0xF1) | 0x01;
    } else if (decDcs && encCtcss) {
        b9 = (b9 & 0xFC) | 0x04;
    } else if (decCtcss && encDcs) {
        b9 = (b9 & 0xFD) | 0x05;
    } else {
        b9 = (b9 & 0xFB) | 0x03;
    }
    r[6] = ToneByteOfIndex(dec);
    r[7] = ToneByteOfIndex(enc);
}

void encodeAlias(uint8_t *r, const QString &alias)
{
    const std::array<uint8_t, 4> packed = PackAlias(alias);
    for (int k = 0; k < 4; ++k)
        r[10 + k] = packed[static_cast<size_t>(k)];
}

int64_t roundedUnits(double units)
{
    if (!(units < MaxFreqUnits)) // also catches NaN
        units = MaxFreqUnits;
    // Decimal fractions are seldom exact in binary, so a product can land just below the whole
    // number; truncating would lose a unit.
    return std::llround(units);
}
} // namespace

// Reads the leading digits with at most one point and stops at the first other character: "12,5"
// gives 12, "1.2.3" gives 1.2, and "-5" gives 0. The result is therefore never negative.
double Val(const QString &text)
{
    QByteArray number;
    bool point = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number.append(static_cast<char>(c.unicode()));
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number.append('.');
        } else {
            break;
        }
    }
    if (number.isEmpty() || number == ".")
        return 0.0;
    // QByteArray reads with the C locale whatever the user's locale is; a
    // number too long for a double comes back infinite or 0, both harmless.
    return number.toDouble();
}

int64_t FreqUnitsOf(const QString &text) { return roundedUnits(Val(text) * 100000.0); }

QString FormatFreq(double value)
{
    QString result = QString::number(value, 'f', 5);
    // A negative value that rounds to zero prints with a minus sign, which is dropped here.
    if (result == QLatin1String("-0.00000"))
        result = QStringLiteral("0.00000");
    return result;
}

QString FormatFreqUnits(int64_t units)
{
    // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude has no
    // signed counterpart.
    const uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    // The fraction is padded to five digits: 14500500 gives "145.00500" and -90625 gives
    // "-0.90625".
    return QStringLiteral("%1%2.%3")
        .arg(units < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100000)
        .arg(magnitude % 100000, 5, 10, QLatin1Char('0'));
}

// Uses the raster in state.StepUnit, not the code in the record, so DecodeChannel should have run
// for the same channel before. The result is a count of units, "49627500" for 496.27500 MHz,
// whereas EncodeFreq takes its texts in MHz.
QString DecodeFreq(ProgramState &state, int n, const QString &which, const QString &receiveText)
{
    if (!validChannel(n))
        return {};
    const uint8_t *r = recordOf(state, n);
    if (which == QLatin1String("Rx")) {
        if (r[0] == 0xFF)
            return {};
        return QString::number(receiveUnits(r, state.StepUnit));
    }
    if (which == QLatin1String("Tx"))
        return QString::number(transmitUnits(r, state.StepUnit, FreqUnitsOf(receiveText)));
    return {};
}

void EncodeFreq(ProgramState &state, int n, const QString &which, const QString &text,
                const QString &receiveText)
{
    if (!validChannel(n))
        return;
    uint8_t *r = recordOf(state, n);
    if (which == QLatin1String("Rx")) {
        if (text.isEmpty()) {
            emptyRecord(r);
        } else {
            const int64_t rx = FreqUnitsOf(text);
            // The offset is not known yet, so a frequency on both rasters gets 5 kHz. The "Tx"
            // call relies on the value set here.
            state.StepUnit = stepUnitFor(rx);
            encodeReceive(r, rx, state.StepUnit);
        }
    } else if (which == QLatin1String("Tx")) {
        const int64_t d = text.isEmpty() ? 0 : FreqUnitsOf(text) - FreqUnitsOf(receiveText);
        encodeTransmit(r, d, state.StepUnit);
    }
}

ChannelTexts DecodeChannelRecord(const uint8_t *r, int languageIndex, int *stepUnitOut)
{
    // The raster is reported before the test for an unused record, so the caller's value is set in
    // either case.
    const int stepUnit = stepUnitOfStepCode(r[9]);
    if (stepUnitOut)
        *stepUnitOut = stepUnit;
    ChannelTexts t;
    if (r[0] == 0xFF)
        return t;

    using namespace ChannelColumn;
    const int64_t rx = receiveUnits(r, stepUnit);
    t[Receive] = FormatFreqUnits(rx);
    t[Transmit] = FormatFreqUnits(transmitUnits(r, stepUnit, FreqUnitsOf(t[Receive])));

    // A tone byte beyond the range of its kind, which this system never
    // writes, shows as no tone.
    int dec = ToneNone;
    int enc = ToneNone;
    // The counterpart of encodeTones. Modes 0 and 2 leave byte 6 unread, and 6 and 7 mean no tone
    // at all.
    switch (r[9] & 0x07) {
    case 0: enc = ToneIndexOfCtcssByte(r[7]); break;
    case 1:
        dec = ToneIndexOfCtcssByte(r[6]);
        enc = ToneIndexOfCtcssByte(r[7]);
        break;
    case 2: enc = ToneIndexOfDcsByte(r[7]); break;
    case 3:
        dec = ToneIndexOfDcsByte(r[6]);
        enc = ToneIndexOfDcsByte(r[7]);
        break;
    case 4:
        dec = ToneIndexOfDcsByte(r[6]);
        enc = ToneIndexOfCtcssByte(r[7]);
        break;
    case 5:
        dec = ToneIndexOfCtcssByte(r[6]);
        enc = ToneIndexOfDcsByte(r[7]);
        break;
    default: break;
    }
    t[Decode] = ToneText(languageIndex, dec);
    t[Encode] = ToneText(languageIndex, enc);

    // The VOX bit is inverted, set meaning off, while the two flags below it mean Wide and Yes
    // when set.
    t[Vox] = text(languageIndex, (r[2] & 0x80) ? TextId::Off : TextId::On);
    t[Bandwidth] = text(languageIndex, (r[2] & 0x40) ? TextId::Wide : TextId::Narrow);
    t[ScanAdd] = text(languageIndex, (r[2] & 0x20) ? TextId::Yes : TextId::No);

    const uint8_t b8 = r[8];
    switch (b8 >> 6) {
    case 1: t[OptionSignalling] = text(languageIndex, TextId::Compand); break;
    case 2: t[OptionSignalling] = text(languageIndex, TextId::Scramble); break;
    default: t[OptionSignalling] = text(languageIndex, TextId::Off); break;
    }
    // Both bits are active when clear, and bit 5 takes precedence: once it is clear, bit 3 no
    // longer matters.
    if (!(b8 & 0x20))
        t[BeatShift] = text(languageIndex, TextId::BeatShift) + QLatin1Char('1');
    else if (!(b8 & 0x08))
        t[BeatShift] = text(languageIndex, TextId::BeatShift) + QLatin1Char('2');
    else
        t[BeatShift] = text(languageIndex, TextId::Off);
    t[BusyLockout] = text(languageIndex, (b8 & 0x10) ? TextId::Off : TextId::On);
    switch (b8 & 0x03) {
    case 0: t[Power] = text(languageIndex, TextId::Low); break;
    case 1: t[Power] = text(languageIndex, TextId::Mid); break;
    default: t[Power] = text(languageIndex, TextId::High); break;
    }

    t[Alias] = UnpackAlias({r[10], r[11], r[12], r[13]});
    return t;
}

ChannelTexts DecodeChannel(ProgramState &state, int n)
{
    if (!validChannel(n))
        return {};
    return DecodeChannelRecord(recordOf(state, n), state.LanguageIndex, &state.StepUnit);
}

void EncodeChannel(ProgramState &state, int n, const ChannelTexts &t)
{
    if (!validChannel(n))
        return;
    using namespace ChannelColumn;
    uint8_t *r = recordOf(state, n);
    const int lang = state.LanguageIndex;

    if (t[Receive].isEmpty()) {
        // The alias has to follow, because emptyRecord overwrites the whole record.
        emptyRecord(r);
        encodeAlias(r, t[Alias]);
        return;
    }

    const int64_t rx = FreqUnitsOf(t[Receive]);
    const bool transmits = !t[Transmit].isEmpty();
    const int64_t offset = transmits ? FreqUnitsOf(t[Transmit]) - rx : 0;
    // Chosen from both frequencies before either is written, as both are stored in steps of this
    // one raster.
    state.StepUnit = stepUnitFor(rx, offset);
    encodeReceive(r, rx, state.StepUnit);
    encodeTransmit(r, offset, state.StepUnit);

    const int dec = ToneIndexOfText(lang, t[Decode]);
    const int enc = transmits ? ToneIndexOfText(lang, t[Encode]) : ToneNone;
    encodeTones(r, dec, enc);

    // Must come after encodeReceive, whose step count sits in the five bits kept here.
    uint8_t b2 = r[2] & 0x1F;
    // Testing for the opposite text makes an unknown or empty one count as Off, and in the same
    // way as Wide and Yes below.
    if (t[Vox] != text(lang, TextId::On))
        b2 |= 0x80;
    if (t[Bandwidth] != text(lang, TextId::Narrow))
        b2 |= 0x40;
    if (t[ScanAdd] != text(lang, TextId::No))
        b2 |= 0x20;
    r[2] = b2;

    uint8_t b8 = r[8];
    // Stands for Off, which is also the result for an unknown text; decoding reads 0 as Off too.
    uint8_t option = 3;
    if (t[OptionSignalling] == text(lang, TextId::Compand))
        option = 1;
    else if (t[OptionSignalling] == text(lang, TextId::Scramble))
        option = 2;
    b8 = static_cast<uint8_t>((b8 & 0x3F) | (option << 6));
    const QString beatShift = text(lang, TextId::BeatShift);
    if (t[BeatShift] == beatShift + QLatin1Char('1'))
        b8 &= ~0x20;
    else if (t[BeatShift] == beatShift + QLatin1Char('2'))
        b8 = static_cast<uint8_t>((b8 | 0x20) & ~0x08);
    else
        b8 |= 0x28;
    if (t[BusyLockout] == text(lang, TextId::On))
        b8 &= ~0x10;
    else
        b8 |= 0x10;
    // Mid is the fallback for a text that is neither Low nor High.
    uint8_t power = 1;
    if (t[Power] == text(lang, TextId::Low))
        power = 0;
    else if (t[Power] == text(lang, TextId::High))
        power = 2;
    r[8] = static_cast<uint8_t>((b8 & 0xFC) | power);

    encodeAlias(r, t[Alias]);
}

// Snaps a typed frequency to a raster the record can hold. A receive text of 145.00600 lies 100
// units from 145.00500 but 25 from 145.00625, so it becomes the latter; on a tie 5 kHz wins.
// Columns without a frequency come back unchanged.
QString NormalizeFreqText(const GridTexts &grid, int row, int col, const QString &text)
{
    const double f = Val(text) * 100000.0;
    const double r5 = StepCoarse * std::round(f / StepCoarse);
    const double r6 = StepFine * std::round(f / StepFine);
    double result;
    if (col == ChannelColumn::Receive) {
        result = std::fabs(f - r6) < std::fabs(f - r5) ? r6 : r5;
    } else if (col == ChannelColumn::Transmit) {
        // The raster follows the receive text in the same row, so the grid must already hold that
        // text when a transmit frequency is normalized.
        const int64_t g = FreqUnitsOf(grid.ReceiveText(row));
        result = g % StepCoarse != 0 ? r6 : r5;
    } else {
        return text;
    }
    return FormatFreq(result / 100000.0);
}
