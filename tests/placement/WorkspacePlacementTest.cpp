/*
 * Checks the two calculations that keep a window inside the workspace: one moves its top left
 * corner, the other reduces its size. Width and height are treated independently in both.
 */
#include "placement/WorkspacePlacement.h"

#include <gtest/gtest.h>

TEST(WorkspacePlacement, AWindowIsMovedInsideOnlyAsFarAsItMust)
{
    const QSize workspace(1000, 700);
    struct Case {
        const char *what;
        QRect window;
        QPoint placed;
    };
    // A window past the far edge is pulled back to workspace size less window size, so 800 becomes
    // 1000 - 400 = 600. A negative result becomes 0: at a width of 1200 the left edge stays
    // visible and the right one is cut off.
    const Case cases[] = {
        {"fits: stays", {100, 50, 400, 300}, {100, 50}},
        {"fits exactly at the far corner", {600, 400, 400, 300}, {600, 400}},
        {"past the right edge", {800, 50, 400, 300}, {600, 50}},
        {"past the bottom edge", {100, 600, 400, 300}, {100, 400}},
        {"past the bottom right corner", {900, 650, 400, 300}, {600, 400}},
        {"before the left and top edges", {-30, -5, 400, 300}, {0, 0}},
        {"wider than the workspace", {300, 100, 1200, 300}, {0, 100}},
        {"taller than the workspace", {300, 100, 400, 900}, {300, 0}},
        {"as wide as the workspace", {50, 100, 1000, 300}, {0, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceInsideWorkspace(c.window, workspace), c.placed);
    }
}

TEST(WorkspacePlacement, AWindowLargerThanTheWorkspaceShrinksToItAsFarAsItsControlsLet)
{
    const QSize workspace(640, 420);
    struct Case {
        const char *what;
        QSize window;
        QSize minimum;
        QSize sized;
    };
    // Each side is cut to the workspace or to the minimum, whichever is larger, but isn't
    // enlarged. Width 700 with a minimum of 660 ends at 660, still wider than the 640 available;
    // width 300 with a minimum of 400 stays 300.
    const Case cases[] = {
        {"fits: keeps its size", {600, 400}, {300, 200}, {600, 400}},
        {"wider: as wide as the workspace", {850, 400}, {300, 200}, {640, 400}},
        {"taller: as tall as the workspace", {600, 440}, {300, 200}, {600, 420}},
        {"its controls need a little less", {649, 409}, {633, 380}, {640, 409}},
        {"its controls need more: that much", {700, 500}, {660, 450}, {660, 450}},
        {"a minimum above its size changes nothing", {300, 200}, {400, 300}, {300, 200}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SizeInsideWorkspace(c.window, c.minimum, workspace), c.sized);
    }
}
