#pragma once

#include <QString>

class ChannelSheet;

// Find in the channel grid: a frequency or a name.
//
// A query that is a plain decimal number ("446", "446.00625") is a frequency:
// it finds the channels whose receive or transmit frequency starts with it as
// typed, or equals it ("446.1" finds 446.10000 and 446.12500; "446.1000000"
// finds 446.10000). Any query also finds the channels whose name holds it,
// without regard to case.
bool ChannelMatches(const ChannelSheet &sheet, int row, const QString &query);

enum class FindDirection { Next, Previous };

struct FoundChannel {
    int row = 0;          // 0 when no channel matches
    bool wrapped = false; // the search went past channel 128 (or 1) and on from the other end
};

// The next (or previous) channel after row `from` that matches, going on from
// the other end of the list past channel 128 (or 1); row `from` itself comes
// last. `from` 0 searches forward from channel 1, 129 backward from 128,
// without wrapping. An empty query finds nothing.
FoundChannel FindChannel(const ChannelSheet &sheet, const QString &query, int from, FindDirection direction);
