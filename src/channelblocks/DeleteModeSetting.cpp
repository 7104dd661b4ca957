/*
 * Keeps the user's choice for deleting channels in the settings as a word, so a stored value does
 * not depend on the numbers behind DeleteMode.
 */
#include "channelblocks/DeleteModeSetting.h"

#include <QSettings>

namespace {
const QString kName = QStringLiteral("ChannelGrid/DeleteMode");
const QString kMoveUp = QStringLiteral("MoveUp");
const QString kLeaveEmpty = QStringLiteral("LeaveEmpty");
} // namespace

std::optional<DeleteMode> ReadDeleteMode(const QSettings &settings)
{
    const QString value = settings.value(kName).toString();
    if (value == kMoveUp)
        return DeleteMode::MoveUp;
    if (value == kLeaveEmpty)
        return DeleteMode::LeaveEmpty;
    // The comparison is exact: "moveup" or a missing entry counts as not answered.
    return std::nullopt;
}

void WriteDeleteMode(QSettings &settings, DeleteMode mode)
{
    settings.setValue(kName, mode == DeleteMode::MoveUp ? kMoveUp : kLeaveEmpty);
}
