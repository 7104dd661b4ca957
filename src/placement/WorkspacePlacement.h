#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a child window goes so that it lies inside the main window's
// workspace: `window` is where it would go (in the workspace's coordinates,
// the workspace spanning (0, 0) to `workspace`). A window that fits stays
// where it is; one that reaches past the right or the bottom edge moves left
// or up just as far as it must, one that starts before the left or the top
// edge moves right or down to it. A window wider (or taller) than the
// workspace starts at its left (top) edge, so its title bar and its left part
// show and the workspace scrolls to the rest.
QPoint PlaceInsideWorkspace(const QRect &window, const QSize &workspace);

// The size a child window takes so that it fits the workspace: the size it
// would have (`window`), no larger than the workspace, but never smaller
// than `minimum`, what its controls need. A window whose controls need more
// than the workspace keeps that much, and PlaceInsideWorkspace starts it at
// the workspace's left (top) edge.
QSize SizeInsideWorkspace(const QSize &window, const QSize &minimum, const QSize &workspace);
