// The clone's answer handling, driven through CloneTransfer (the session's
// state apart from the serial line and the timers) with the input as the
// radio's answers. Byte 0 sets up the session: bit 0 the direction (write
// when set), bit 1 the image (one with channels when set). Then each
// exchange takes one byte c and an answer of (c & 0x80 ? the awaited length
// : c & 0x7F) bytes from the input. An accepted answer moves on to the next
// step, a refused one starts over at the handshake as Retry does; the input
// ending or the end frame ends the session.
//
// Properties: a refused answer never changes the image; an accepted read
// answer changes exactly the bytes its step fetches, to the answer's data; a
// write never changes the image, and its working copy differs from the image
// only where the band filter (the handshake's band) and the work-mode rule
// allow.
#include "FuzzCheck.h"
#include "FuzzImages.h"
#include "FuzzTargets.h"

#include "link/CloneFrames.h"
#include "link/Handshake.h"
#include "model/ImageGridTexts.h"
#include "model/ProgramState.h"

#include <algorithm>
#include <array>

using fuzzcheck::require;

namespace {

constexpr size_t kMaxInput = 16 * 1024;
constexpr int kWorkModeOffset = MemoryImage::SettingsRow * MemoryImage::Cols + 1;

class Input {
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) { }
    bool atEnd() const { return at_ >= size_; }
    uint8_t byte() { return atEnd() ? 0 : data_[at_++]; }
    QByteArray bytes(size_t count)
    {
        count = std::min(count, size_ - at_);
        const QByteArray out(reinterpret_cast<const char *>(data_ + at_), static_cast<qsizetype>(count));
        at_ += count;
        return out;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
};

// What the band filter may have done to one channel record of the working copy.
void requireFilteredRecord(const uint8_t *sent, const uint8_t *prepared)
{
    if (std::equal(sent, sent + ChannelRecordSize, prepared))
        return;
    if (std::all_of(sent, sent + ChannelRecordSize, [](uint8_t b) { return b == 0xFF; }))
        return; // dropped: receive outside the band
    // made simplex: transmit outside the band
    for (int k = 0; k < ChannelRecordSize; ++k) {
        if (k < 3 || k > 5)
            require(sent[k] == prepared[k], "the band filter changes only the transmit bytes of a channel");
    }
    require(sent[3] == 0 && sent[4] == 0 && (sent[5] & 0xC0) == 0xC0
                && (sent[5] & 0x3F) == (prepared[5] & 0x3F),
            "a channel made simplex transmits on its receive frequency");
}

void checkWorkImage(const CloneTransfer &transfer, const MemoryImage &image)
{
    const MemoryImage &work = transfer.workImage();
    require(work[kWorkModeOffset] == image[kWorkModeOffset] || work[kWorkModeOffset] == 0x00,
            "the work mode is sent as it is, or as VFO");
    // The working copy with the channels and the work mode put back is the image.
    MemoryImage rest = work;
    for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
        const int start = ProgramState::ChannelRecordOffset(n);
        requireFilteredRecord(work.data() + start, image.data() + start);
        std::copy(image.data() + start, image.data() + start + ChannelRecordSize, rest.data() + start);
    }
    rest[kWorkModeOffset] = image[kWorkModeOffset];
    require(rest == image, "a write sends the image's bytes outside the channels");
}

// The grid texts of an image, as the channel editor would show them.
class GridCopy : public GridTexts {
public:
    explicit GridCopy(const MemoryImage &image)
    {
        ProgramState state;
        state.RadioImage = image;
        const ImageGridTexts grid(state);
        for (int row = 1; row <= ProgramState::ChannelMax; ++row) {
            receive_[static_cast<size_t>(row)] = grid.ReceiveText(row);
            transmit_[static_cast<size_t>(row)] = grid.TransmitText(row);
        }
    }
    QString ReceiveText(int row) const override { return receive_.value(row); }
    QString TransmitText(int row) const override { return transmit_.value(row); }

private:
    QStringList receive_ = QStringList(ProgramState::ChannelMax + 1);
    QStringList transmit_ = QStringList(ProgramState::ChannelMax + 1);
};

} // namespace

void fuzzCloneAnswers(const uint8_t *data, size_t size)
{
    if (size < 1 || size > kMaxInput)
        return;
    Input input(data, size);
    const uint8_t setup = input.byte();
    const int direction = setup & 1 ? CloneWrite : CloneRead;

    // The images and their grid texts are made once: decoding 128 rows for
    // every input would take most of the time.
    static const MemoryImage images[] = {NewFuzzImage(), FuzzImageWithChannels()};
    static const GridCopy grids[] = {GridCopy(images[0]), GridCopy(images[1])};
    const int which = setup & 2 ? 1 : 0;
    MemoryImage radioImage = images[which];
    const MemoryImage &original = images[which];
    CloneTransfer transfer(direction, radioImage, direction == CloneWrite ? &grids[which] : nullptr);
    const QByteArray handshake(DefaultHandshake);

    int step = 0;
    while (!input.atEnd()) {
        const std::optional<CloneFrame> frame = transfer.BuildCloneFrame(step, handshake);
        require(frame.has_value(), "every step of the schedule has a frame");
        if (step == transfer.lastStep()) {
            require(frame->expectedLength == 0 && frame->bytes == CloneEndWord, "the end frame awaits nothing");
            break;
        }
        require(frame->expectedLength > 0, "a frame before the end awaits an answer");

        const uint8_t c = input.byte();
        const QByteArray answer = input.bytes(c & 0x80 ? static_cast<size_t>(frame->expectedLength) : c & 0x7F);
        const MemoryImage imageBefore = radioImage;
        const MemoryImage workBefore = direction == CloneWrite ? transfer.workImage() : MemoryImage();
        const bool accepted = transfer.ApplyCloneAnswer(step, answer);

        if (direction == CloneWrite) {
            require(radioImage == original, "a write never changes the image");
            if (step == 0) {
                require(accepted, "the handshake reply is always accepted");
                checkWorkImage(transfer, original);
            } else {
                require(transfer.workImage() == workBefore, "a write answer never changes the working copy");
            }
        } else if (!accepted) {
            require(radioImage == imageBefore, "a refused answer never changes the image");
        } else if (step == 0) {
            require(radioImage == imageBefore, "the handshake reply changes no byte of the image");
        } else {
            const std::optional<CloneRange> range = ReadStepRange(step);
            require(range.has_value(), "an accepted read step fetches a range");
            require(answer.size() == range->length + 1 && static_cast<uint8_t>(answer[0]) == AckByte,
                    "an accepted read answer is 0x06 and the data");
            MemoryImage expected = imageBefore;
            const int from = range->address - MemoryImage::BaseAddress;
            for (int k = 0; k < range->length; ++k)
                expected[from + k] = static_cast<uint8_t>(answer[1 + k]);
            require(radioImage == expected, "a read answer changes exactly its range, to its data");
        }
        if (accepted && direction == CloneWrite && step > 0)
            require(answer == QByteArray(1, AckByte), "a write is acknowledged by 0x06 alone");
        step = accepted ? step + 1 : 0;
    }
}
