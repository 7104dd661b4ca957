/*
 * Turns a step number into the frame to send and checks the answer that comes back, for both
 * directions of a clone. ReadStepRange serves both BuildCloneFrame and ApplyCloneAnswer, so a
 * request and the storing of its answer agree on address and length. For a write,
 * PrepareWriteImage makes one base copy, and FilterWriteImage cuts a duplicate of it to the band
 * of each handshake reply. CloneTransfer holds these images, the copied grid and the band; it has
 * to get the answer to step 0 before write steps are built, or they carry unfiltered data.
 */
#include "link/CloneFrames.h"

#include "link/Handshake.h"
#include "model/ProgramState.h"

#include <algorithm>

namespace {

constexpr int SettingsRow = MemoryImage::SettingsRow;
constexpr int SecondSettingsRow = MemoryImage::SecondSettingsRow;   // read together with row 236
// An offset into the image, while the remark gives the radio address: row 236 times 16 columns
// plus 1 is 3777.
constexpr int WorkModeOffset = SettingsRow * MemoryImage::Cols + 1; // 0xAE91
constexpr int FirstReadSettingsStep = 129;
constexpr int FirstWriteSettingsStep = 115;
constexpr int WriteFixedBytesStep = 116;
constexpr int WriteFixedBytesAddress = 0xAED3;
constexpr int RowFrameCount = 114;

// The address goes high byte first: a read of 16 bytes at 0xAE90 gives 'R', 0x10, 0xAE, 0x90.
QByteArray RequestHeader(char command, int count, int address)
{
    QByteArray header;
    header.append(command);
    header.append(static_cast<char>(count));
    header.append(static_cast<char>((address >> 8) & 0xFF));
    header.append(static_cast<char>(address & 0xFF));
    return header;
}

// Image row sent by write step 1 ... 114: the first 16 rows of each 512-byte
// block, and for the eighth block the two rows holding channels 127 and 128.
int WriteStepRow(int step)
{
    // Steps count from 1, rows from 0. Step 16 gives row 15, step 17 jumps to row 32, and steps
    // 113 and 114 give rows 224 and 225.
    const int k = step - 1;
    return 32 * (k / 16) + k % 16;
}

QByteArray EndFrame() { return QByteArray(CloneEndWord); }

} // namespace

int CloneLastStep(int direction) { return direction == CloneWrite ? WriteLastStep : ReadLastStep; }

// Steps 1 to 128 fetch one channel record each, 129 and 130 the settings. The handshake and the
// end frame have no range, so they give nullopt.
std::optional<CloneRange> ReadStepRange(int step)
{
    if (step >= 1 && step <= ProgramState::ChannelMax)
        return CloneRange{MemoryImage::BaseAddress + ProgramState::ChannelRecordOffset(step),
                          ChannelRecordSize};
    if (step == FirstReadSettingsStep)
        return CloneRange{MemoryImage::BaseAddress + SettingsRow * MemoryImage::Cols, 16};
    if (step == FirstReadSettingsStep + 1)
        return CloneRange{MemoryImage::BaseAddress + SecondSettingsRow * MemoryImage::Cols, 32};
    return std::nullopt;
}

std::optional<CloneRange> WriteStepRange(int step)
{
    if (step == WriteFixedBytesStep)
        return CloneRange{WriteFixedBytesAddress, 3};
    int row;
    if (step >= 1 && step <= RowFrameCount)
        row = WriteStepRow(step);
    else if (step == FirstWriteSettingsStep)
        row = SettingsRow;
    else
        return std::nullopt;
    return CloneRange{MemoryImage::BaseAddress + row * MemoryImage::Cols, MemoryImage::Cols};
}

std::optional<CloneFrame> BuildCloneFrame(int direction, int step, const MemoryImage &workImage,
                                          const QByteArray &handshake)
{
    if (step == 0)
        return CloneFrame{handshake, 18};
    if (direction == CloneRead) {
        if (step == ReadLastStep)
            return CloneFrame{EndFrame(), 0};
        const auto range = ReadStepRange(step);
        if (!range)
            return std::nullopt;
        // The answer is the acknowledge byte followed by the data, so a 14-byte channel record
        // awaits 15 bytes.
        return CloneFrame{RequestHeader('R', range->length, range->address), range->length + 1};
    }
    if (direction != CloneWrite)
        return std::nullopt;
    if (step == WriteLastStep)
        return CloneFrame{EndFrame(), 0};
    const auto range = WriteStepRange(step);
    if (!range)
        return std::nullopt;
    QByteArray frame = RequestHeader('W', range->length, range->address);
    // These three bytes are constants, not taken from the work image; the explicit length makes
    // append copy exactly three.
    if (step == WriteFixedBytesStep)
        frame.append("\x09\x0A\x1B", 3);
    else
        frame.append(
            reinterpret_cast<const char *>(workImage.data() + range->address - MemoryImage::BaseAddress),
            range->length);
    return CloneFrame{frame, 1};
}

RadioBand BandFromHandshakeReply(const QByteArray &reply)
{
    RadioBand band;
    // A short reply leaves the default band of 0 to 0xFFFF, which IsUsableBand refuses because 0
    // is below 1000.
    if (reply.size() < 18)
        return band;
    // The cast keeps bytes of 0x80 and more positive where char is signed. Bytes 0x05 0x50 give 5
    // * 256 + 80 = 1360, that is 136.0 MHz.
    const auto byte = [&](int n) { return static_cast<uint8_t>(reply[n - 1]); }; // counted from 1
    band.low = byte(15) * 256 + byte(16);
    band.high = byte(17) * 256 + byte(18);
    return band;
}

bool ApplyCloneAnswer(int direction, int step, const QByteArray &answer, MemoryImage &radioImage)
{
    if (answer.isEmpty() || static_cast<uint8_t>(answer[0]) != AckByte)
        return false;
    if (direction == CloneWrite)
        return step >= 1 && step <= WriteFixedBytesStep && answer.size() == 1;
    // The length is checked before a byte is stored, so a refused answer leaves the image as it
    // was.
    const auto range = ReadStepRange(step);
    if (!range || answer.size() != range->length + 1)
        return false;
    const int offset = range->address - MemoryImage::BaseAddress;
    for (int i = 0; i < range->length; ++i)
        radioImage[offset + i] = static_cast<uint8_t>(answer[1 + i]);
    return true;
}

MemoryImage PrepareWriteImage(const MemoryImage &radioImage, const GridTexts &grid)
{
    MemoryImage work = radioImage;
    bool anyReceive = false;
    for (int row = 1; row <= ProgramState::ChannelMax && !anyReceive; ++row)
        anyReceive = !grid.ReceiveText(row).isEmpty();
    if (!anyReceive)
        work[WorkModeOffset] = 0x00;
    return work;
}

int WholeMegahertz(const QString &text)
{
    // Leading blanks are skipped as the grid may pad; the digits up to the
    // first non-digit are the whole megahertz. Capped so no text overflows.
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    int value = 0;
    // The test below 128 admits ASCII digits only, as subtracting '0' from other digits would not
    // give their value. "  145.500" gives 145, an empty text 0.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        value = std::min(value * 10 + (text[i].unicode() - '0'), 10'000'000);
    return value;
}

bool IsUsableBand(RadioBand band)
{
    return band.low < band.high && band.low >= UsableBandLowest && band.high <= UsableBandHighest;
}

QList<OutOfBandChannel> OutOfBandChannels(const GridTexts &grid, RadioBand band)
{
    // The same test as FilterWriteImage, on whole megahertz.
    const double lowMHz = band.low / 10.0;
    const double highMHz = band.high / 10.0;
    const auto outside = [&](const QString &text) {
        const int mhz = WholeMegahertz(text);
        return mhz < lowMHz || mhz > highMHz;
    };
    QList<OutOfBandChannel> channels;
    for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
        const QString receive = grid.ReceiveText(n);
        if (receive.trimmed().isEmpty())
            continue;
        const QString transmit = grid.TransmitText(n);
        // Receive is tested first, so a channel with both frequencies outside is listed once, as
        // left out. An empty transmit text counts as 0 MHz, which is outside when the low limit is
        // above 0.
        if (outside(receive))
            channels.append({n, receive, transmit, OutOfBandChannel::Effect::LeftOut});
        else if (outside(transmit))
            channels.append({n, receive, transmit, OutOfBandChannel::Effect::Simplex});
    }
    return channels;
}

int ProgrammedChannelCount(const GridTexts &grid)
{
    int count = 0;
    for (int n = 1; n <= ProgramState::ChannelMax; ++n)
        count += !grid.ReceiveText(n).trimmed().isEmpty();
    return count;
}

void FilterWriteImage(MemoryImage &workImage, const GridTexts &grid, RadioBand band)
{
    const double lowMHz = band.low / 10.0;
    const double highMHz = band.high / 10.0;
    const auto outside = [&](int mhz) { return mhz < lowMHz || mhz > highMHz; };
    for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
        const int offset = ProgramState::ChannelRecordOffset(n);
        // An empty receive text counts as 0 MHz, so when the low limit is above 0 unprogrammed
        // channels are filled with 0xFF too.
        if (outside(WholeMegahertz(grid.ReceiveText(n)))) {
            for (int k = 0; k < ChannelRecordSize; ++k)
                workImage[offset + k] = 0xFF;
            continue;
        }
        if (outside(WholeMegahertz(grid.TransmitText(n)))) {
            workImage[offset + 3] = 0x00;
            workImage[offset + 4] = 0x00;
            // Sets the top two bits and keeps the other six: 0x05 becomes 0xC5.
            workImage[offset + 5] |= 0xC0;
        }
    }
}

// radioImage is held by reference and must outlive this object. A write takes its copy here, so
// later edits of radioImage do not reach the frames.
CloneTransfer::CloneTransfer(int direction, MemoryImage &radioImage, const GridTexts *grid)
    : direction_(direction), radioImage_(radioImage)
{
    if (grid)
        grid_ = GridTextsCopy(*grid);
    if (direction_ == CloneWrite) {
        preparedImage_ = ::PrepareWriteImage(radioImage_, grid_);
        workImage_ = preparedImage_;
    }
}

std::optional<CloneFrame> CloneTransfer::BuildCloneFrame(int step, const QByteArray &handshake) const
{
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide.
    return ::BuildCloneFrame(direction_, step, workImage_, handshake);
}

void CloneTransfer::ForgetHandshake()
{
    reply_.clear();
    band_ = {};
    if (direction_ == CloneWrite)
        workImage_ = preparedImage_;
}

bool CloneTransfer::ApplyCloneAnswer(int step, const QByteArray &answer)
{
    if (step == 0) {
        reply_ = answer;
        band_ = BandFromHandshakeReply(answer);
        if (direction_ == CloneWrite) {
            // Filter a fresh copy each time, so a retry that meets a radio with
            // another band does not inherit the first radio's cuts.
            workImage_ = preparedImage_;
            FilterWriteImage(workImage_, grid_, band_);
        }
        return true;
    }
    if (direction_ == CloneWrite)
        return ::ApplyCloneAnswer(direction_, step, answer, workImage_);
    return ::ApplyCloneAnswer(direction_, step, answer, radioImage_);
}

QList<OutOfBandChannel> CloneTransfer::outOfBandChannels() const { return OutOfBandChannels(grid_, band_); }
