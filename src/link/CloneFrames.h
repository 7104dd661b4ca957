#pragma once

#include "model/GridTexts.h"
#include "model/GridTextsCopy.h"
#include "model/MemoryImage.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The frames of one clone session and where their answers land in the image.
// Both directions open with the handshake (step 0), move the image in pieces
// addressed by radio address and close with "DONE" (LastStep). No timing here:
// CloneSession sends the frames one at a time.

inline constexpr int CloneRead = 0;  // CloneDirection: read from the radio
inline constexpr int CloneWrite = 1; // CloneDirection: write to the radio

inline constexpr int ReadLastStep = 131;
inline constexpr int WriteLastStep = 117;
inline constexpr int AckByte = 0x06;

int CloneLastStep(int direction);

struct CloneFrame {
    QByteArray bytes;
    int expectedLength = 0; // answer bytes awaited; 0 for the end frame
};

// The radio's own band, from the handshake reply, in 100 kHz units.
// The two limit words are read as unsigned 16-bit numbers: 0x8000 and more
// are just large limits (3276.8 MHz and up), never an error.
struct RadioBand {
    int low = 0;
    int high = 0xFFFF;
};

// The frame of (direction, step) and its answer length. Write frames take their
// data bytes from workImage as it stands now. A step outside the schedule gives
// no frame.
std::optional<CloneFrame> BuildCloneFrame(int direction, int step, const MemoryImage &workImage,
                                          const QByteArray &handshake);

// Radio address and length of the data a read step fetches (steps 1 ... 130).
struct CloneRange {
    int address = 0;
    int length = 0;
};
std::optional<CloneRange> ReadStepRange(int step);
// Radio address and length of the data a write step sends (steps 1 ... 116).
std::optional<CloneRange> WriteStepRange(int step);

RadioBand BandFromHandshakeReply(const QByteArray &reply);

// Applies the answer of a read step (1 ... 130) or a write step (1 ... 116):
// answer is exactly the last expectedLength bytes received. A read answer that
// starts with 0x06 is stored straight into radioImage; a write answer must be
// the single byte 0x06. Returns whether the answer was accepted. Step 0 and
// steps outside the schedule are not handled here (see CloneTransfer).
bool ApplyCloneAnswer(int direction, int step, const QByteArray &answer, MemoryImage &radioImage);

// The working copy a write sends: the image, with 0xAE91 (work mode) set to
// 0x00 (VFO) when no channel row of the grid has a receive frequency.
MemoryImage PrepareWriteImage(const MemoryImage &radioImage, const GridTexts &grid);

// Adjusts workImage to the radio's band: a channel whose receive frequency
// (whole MHz of the grid text) lies outside the band goes out empty; one whose
// transmit frequency lies outside transmits on its receive frequency.
void FilterWriteImage(MemoryImage &workImage, const GridTexts &grid, RadioBand band);

// A band a radio of this kind can have: the low limit below the high one,
// both within 100.0 ... 700.0 MHz (the family's bands span 136 to 650 MHz).
// A handshake reply with another band is garbled or comes from another
// device; nothing may be written after it.
inline constexpr int UsableBandLowest = 1000;  // 100 kHz units
inline constexpr int UsableBandHighest = 7000; // 100 kHz units
bool IsUsableBand(RadioBand band);

// A programmed channel that the band filter changes: left out (its receive
// frequency lies outside the band) or made simplex (only its transmit
// frequency does).
struct OutOfBandChannel {
    enum class Effect { LeftOut, Simplex };
    int channel = 0; // 1 ... 128
    QString receiveText;
    QString transmitText;
    Effect effect = Effect::LeftOut;
    bool operator==(const OutOfBandChannel &) const = default;
};
// The programmed channels (a receive text) that FilterWriteImage changes for band.
QList<OutOfBandChannel> OutOfBandChannels(const GridTexts &grid, RadioBand band);
// How many channels of the grid are programmed (have a receive text).
int ProgrammedChannelCount(const GridTexts &grid);

// The whole megahertz at the start of a grid frequency text; 0 for an empty
// text or one that does not start with a digit.
int WholeMegahertz(const QString &text);

// The clone's working state apart from timing: the step schedule, the answers
// and, for a write, the working copy and the band filter.
class CloneTransfer {
public:
    // radioImage receives the data of a read. For a write, grid gives the
    // frequencies the band filter tests; its texts are copied now, so the
    // filter of every later handshake sees the grid as the session opened.
    CloneTransfer(int direction, MemoryImage &radioImage, const GridTexts *grid);

    int direction() const { return direction_; }
    int lastStep() const { return CloneLastStep(direction_); }
    const MemoryImage &workImage() const { return workImage_; }
    RadioBand radioBand() const { return band_; }
    // The last handshake reply (18 bytes; the first 14 name the radio).
    QByteArray handshakeReply() const { return reply_; }
    // For a write: the programmed channels the band filter changed after the
    // last handshake.
    QList<OutOfBandChannel> outOfBandChannels() const;
    // For a write: how many channels the grid of the session has programmed.
    int programmedChannelCount() const { return ProgrammedChannelCount(grid_); }

    std::optional<CloneFrame> BuildCloneFrame(int step, const QByteArray &handshake) const;
    // Before a new handshake: no reply, no band, the write's copy unfiltered,
    // so nothing of a radio that answered an earlier attempt is taken for the
    // radio on the line now.
    void ForgetHandshake();
    // Step 0 notes the band and, for a write, runs the band filter; always
    // accepted. Other steps as the free ApplyCloneAnswer.
    bool ApplyCloneAnswer(int step, const QByteArray &answer);

private:
    int direction_;
    MemoryImage &radioImage_;
    MemoryImage preparedImage_;
    MemoryImage workImage_;
    GridTextsCopy grid_;
    RadioBand band_;
    QByteArray reply_;
};
