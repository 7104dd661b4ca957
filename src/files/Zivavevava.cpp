/*
 * Compresses and expands data in passes that each cut one byte value out. A pass's output is a
 * three-byte control length, the control block (the value, its count, then bytes telling where it
 * stood) and the remaining bytes in their order. Encoding stacks passes until one is refused and
 * appends their number; decoding takes that number from the end and undoes the passes, latest
 * first. Encoding and decoding build their result in a copy and assign it only on success.
 */
#include "files/Zivavevava.h"

#include <array>

namespace zivavevava {

namespace {

constexpr size_t kHeadSize = 7;        // C (3 bytes), B, N (3 bytes)
constexpr size_t kControlHeadSize = 4; // B and N, counted in C
constexpr uint32_t kMax24 = 0xFFFFFF;
constexpr int kRunLimit = 134; // literals a 0xFF control byte stands for
constexpr size_t kAlwaysAcceptCount = 1100;

void appendBigEndian24(Bytes &out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

uint32_t readBigEndian24(const Bytes &in, size_t at)
{
    return (uint32_t{in[at]} << 16) | (uint32_t{in[at + 1]} << 8) | uint32_t{in[at + 2]};
}

} // namespace

// Walks the data up to the last occurrence of the chosen value and describes it with two kinds of
// control byte. With the top bit clear, seven bits cover seven bytes, the first in bit 6, a set
// bit marking the value. With the top bit set, the byte stands for 7 to 133 literals followed by
// the value, or for 134 literals alone. In hex, 41 00 00 42 gives control length 00 00 05, value
// 00, count 00 00 02, mask 30, literals 41 42.
Bytes PassOutput(const Bytes &data)
{
    const size_t length = data.size();

    std::array<size_t, 256> counts{};
    for (uint8_t byte : data)
        ++counts[byte];
    int eliminated = 0;
    size_t best = 0;
    for (int value = 0; value < 256; ++value) {
        // With >= a tie goes to the highest byte value; > would pick the lowest and give different
        // files.
        if (counts[static_cast<size_t>(value)] >= best) {
            best = counts[static_cast<size_t>(value)];
            eliminated = value;
        }
    }
    const size_t count = best;
    const auto b = static_cast<uint8_t>(eliminated);
    if (count > kMax24)
        return {}; // the count would not fit its three bytes

    Bytes control;
    control.reserve(kControlHeadSize + count / 7 + length / kRunLimit + 2);
    control.push_back(b);
    appendBigEndian24(control, static_cast<uint32_t>(count));
    Bytes literals;
    literals.reserve(length - count);

    int group = 0;    // position inside the current group or run
    uint8_t mask = 0; // the group's bits so far
    size_t seen = 0;
    size_t j = 0;
    while (seen < count) {
        const uint8_t byte = data[j];
        if (byte == b) {
            // Ten literals and then the value give 0x80 | 3 = 0x83. group becomes -1 so that the
            // increment below starts the next group at 0.
            if (group >= 7) {
                control.push_back(static_cast<uint8_t>(0x80 | (group - 7)));
                mask = 0;
                group = -1;
            } else {
                mask |= static_cast<uint8_t>(1u << (6 - group));
            }
            ++seen;
        } else {
            literals.push_back(byte);
        }
        ++j;
        ++group;
        // Seven places without the value write no mask; the group grows into a run instead, so the
        // encoder never emits a zero control byte.
        if (group == 7 && mask > 0) {
            control.push_back(mask);
            mask = 0;
            group = 0;
        } else if (group == kRunLimit) {
            control.push_back(0xFF);
            mask = 0;
            group = 0;
        }
    }
    // The last group may be shorter than seven places; its unused low bits stay 0.
    if (mask > 0)
        control.push_back(mask);
    literals.insert(literals.end(), data.begin() + static_cast<std::ptrdiff_t>(j), data.end());

    const size_t controlLength = control.size();
    if (controlLength > kMax24)
        return {};
    Bytes output;
    output.reserve(3 + controlLength + literals.size());
    appendBigEndian24(output, static_cast<uint32_t>(controlLength));
    output.insert(output.end(), control.begin(), control.end());
    output.insert(output.end(), literals.begin(), literals.end());
    return output;
}

bool EncodePass(Bytes &data)
{
    Bytes output = PassOutput(data);
    if (output.empty())
        return false;
    const size_t count = readBigEndian24(output, 4);
    // Growth by one byte is still accepted: 4112 bytes may become 4113, but 4114 only if at least
    // 1100 bytes were removed.
    if (output.size() > data.size() + 1 && count < kAlwaysAcceptCount)
        return false;
    data = std::move(output);
    return true;
}

bool EncodeData(Bytes &data)
{
    Bytes work = data;
    int passes = 0;
    while (EncodePass(work)) {
        // The number of passes must fit the single byte appended below.
        if (++passes > 255)
            return false;
    }
    work.push_back(static_cast<uint8_t>(passes));
    data = std::move(work);
    return true;
}

bool DecodePass(Bytes &data, size_t maxOutput)
{
    const size_t length = data.size();
    if (length < kHeadSize)
        return false;
    const size_t controlLength = readBigEndian24(data, 0);
    if (controlLength < kControlHeadSize || controlLength + 3 > length)
        return false;
    const uint8_t b = data[3];
    const size_t count = readBigEndian24(data, 4);
    const size_t literalCount = length - controlLength - 3;
    const size_t expected = literalCount + count;
    // Both terms come from the input, so the total is bounded before reserve asks for memory.
    if (expected > maxOutput)
        return false;

    size_t controlAt = kHeadSize;
    const size_t controlEnd = 3 + controlLength;
    size_t literalAt = controlEnd;
    const size_t literalEnd = length;

    Bytes output;
    output.reserve(expected);
    size_t produced = 0; // values b written so far
    while (produced < count) {
        if (controlAt >= controlEnd)
            return false;
        const uint8_t v = data[controlAt++];
        if (v & 0x80) {
            const size_t run = static_cast<size_t>(v & 0x7F) + 7;
            if (literalEnd - literalAt < run)
                return false;
            output.insert(output.end(), data.begin() + static_cast<std::ptrdiff_t>(literalAt),
                          data.begin() + static_cast<std::ptrdiff_t>(literalAt + run));
            literalAt += run;
            // A run of 134 was ended by the limit and not by the value, so nothing is added after
            // it.
            if (run != static_cast<size_t>(kRunLimit)) {
                output.push_back(b);
                ++produced;
            }
        } else {
            // Stopping at the last counted value keeps the padding bits of a short final group
            // from being read as literals.
            for (int bit = 6; bit >= 0 && produced < count; --bit) {
                if (v & (1u << bit)) {
                    output.push_back(b);
                    ++produced;
                } else {
                    if (literalAt >= literalEnd)
                        return false;
                    output.push_back(data[literalAt++]);
                }
            }
        }
    }
    // The encoder describes nothing after the last eliminated byte, so
    // control bytes left over mean the data was not made by it.
    if (controlAt != controlEnd)
        return false;
    // Literals not used by now stood behind the last occurrence of the value.
    output.insert(output.end(), data.begin() + static_cast<std::ptrdiff_t>(literalAt), data.end());
    if (output.size() != expected)
        return false;
    data = std::move(output);
    return true;
}

bool DecodeData(Bytes &data, size_t maxPassOutput)
{
    if (data.empty())
        return false;
    Bytes work(data.begin(), data.end() - 1);
    const int passes = data.back();
    // A count of 0 is valid: the result is then the input without its last byte.
    for (int pass = 0; pass < passes; ++pass) {
        if (!DecodePass(work, maxPassOutput))
            return false;
    }
    data = std::move(work);
    return true;
}

} // namespace zivavevava
