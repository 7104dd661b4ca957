#include "placement/WorkspacePlacement.h"

#include <algorithm>

namespace {
// The start of a span of `length` placed at `start` inside [0, room).
int Inside(int start, int length, int room)
{
    if (length >= room)
        return 0;
    return std::clamp(start, 0, room - length);
}
} // namespace

QPoint PlaceInsideWorkspace(const QRect &window, const QSize &workspace)
{
    return {Inside(window.x(), window.width(), workspace.width()),
            Inside(window.y(), window.height(), workspace.height())};
}

QSize SizeInsideWorkspace(const QSize &window, const QSize &minimum, const QSize &workspace)
{
    return window.boundedTo(workspace).expandedTo(minimum.boundedTo(window));
}
