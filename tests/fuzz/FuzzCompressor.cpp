// The compressor's decoder on any bytes: a refusal leaves them untouched, and
// what it accepts encodes into data that decodes to the same bytes again
// (decode -> encode -> decode is stable). The first byte chooses between the
// whole decoding (DecodeData) and one pass (DecodePass); the rest is the
// data.
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "files/Zivavevava.h"

using fuzzcheck::require;
using zivavevava::Bytes;

namespace {
constexpr size_t kMaxInput = 8 * 1024;
// The data file's limit per pass: it keeps every run a few milliseconds long,
// where the codec's own limit (1 MiB per pass over 255 passes) lets a small
// input take a second.
constexpr size_t kPassLimit = 64 * 1024;
} // namespace

void fuzzCompressor(const uint8_t *data, size_t size)
{
    if (size < 1 || size > kMaxInput)
        return;
    const bool onePass = data[0] & 1;
    const Bytes input(data + 1, data + size);

    Bytes plain = input;
    const bool decoded = onePass ? zivavevava::DecodePass(plain, kPassLimit)
                                 : zivavevava::DecodeData(plain, kPassLimit);
    if (!decoded) {
        require(plain == input, "a refused decode leaves the data untouched");
        return;
    }
    if (onePass) {
        require(plain.size() <= kPassLimit, "a decoded pass stays within its limit");
        return; // the encoder may eliminate another byte value: no round trip per pass
    }

    Bytes encoded = plain;
    if (!zivavevava::EncodeData(encoded)) {
        require(encoded == plain, "a refused encode leaves the data untouched");
        return; // a 256th pass would pay off: such data has no encoding
    }
    // Every accepted encoding pass grows the data by at most one byte, so its
    // stages stay within the decoder's default limit.
    Bytes again = encoded;
    require(zivavevava::DecodeData(again), "an encoding decodes");
    require(again == plain, "decode -> encode -> decode gives the same bytes");
    Bytes reencoded = again;
    require(zivavevava::EncodeData(reencoded) && reencoded == encoded, "encoding is the same every time");
}
