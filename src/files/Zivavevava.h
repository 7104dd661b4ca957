#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The byte-elimination compression of the data files (module
// modEnDecode_Zivavevava). One pass removes every occurrence of the most
// frequent byte value and records where they stood; passes repeat while they
// pay off and the number of accepted passes ends the encoded data. Every
// choice here (tie-break, bit order, thresholds, header widths) is part of the
// file format: files written by any copy of the program must open in any
// other.
namespace zivavevava {

using Bytes = std::vector<uint8_t>;

// No single pass may decode to more than this many bytes. A valid plain form
// is 4112 bytes, and an encoding pass of this program never grows its data by
// more than one byte unless it removes 1100 or more bytes (then it shrinks),
// so no stage of a real data file exceeds 4112 + 255 bytes. 1 MiB is 256
// times that, leaves room for any other use of the codec, and caps the work a
// hostile file can cause at 255 passes of at most 1 MiB of plain copying
// (well under a second) and the memory at about two such buffers.
constexpr size_t MaxPassOutput = 1024 * 1024;

// The output one elimination pass gives on data, whether or not the
// acceptance rule would take it. Empty when a count would not fit its field.
Bytes PassOutput(const Bytes &data);

// Performs one elimination pass. Returns true when the pass was accepted and
// data now holds its output; false leaves data unchanged.
bool EncodePass(Bytes &data);

// Replaces data by its encoded form: every accepted pass, then one byte with
// the pass count. Fails (data unchanged) when a 256th pass would be accepted.
bool EncodeData(Bytes &data);

// Replaces one pass's output by that pass's input. Fails, leaving data
// unchanged, on inconsistent data or when the output would exceed
// maxOutput.
bool DecodePass(Bytes &data, size_t maxOutput = MaxPassOutput);

// Replaces encoded data by the plain bytes. Fails, leaving data unchanged, on
// empty or inconsistent data or when any pass would exceed maxPassOutput.
bool DecodeData(Bytes &data, size_t maxPassOutput = MaxPassOutput);

} // namespace zivavevava
