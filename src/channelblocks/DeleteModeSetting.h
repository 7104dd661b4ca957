#pragma once

#include "channelblocks/ChannelBlocks.h"

#include <optional>

class QSettings;

// What Delete Channels does with the channels after those it deletes, as the
// user answered the first time: "ChannelGrid/DeleteMode" in the settings
// store, "MoveUp" or "LeaveEmpty". nullopt when not answered yet (or the
// value is neither).
std::optional<DeleteMode> ReadDeleteMode(const QSettings &settings);
void WriteDeleteMode(QSettings &settings, DeleteMode mode);
