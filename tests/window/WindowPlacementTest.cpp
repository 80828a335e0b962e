/*
 * Table-driven checks of two pure calculations on rectangles given as x, y, width and height.
 * TaskbarOf compares a monitor with its work area and gives the strip left over plus the edge it
 * lies on; CenteredInWorkArea takes such a strip and edge back from a WindowState and finds where
 * a window should go. Both tables include monitors away from the origin, so an answer that forgets
 * the monitor's own offset fails.
 */
#include "engine/window/WindowPlacement.hpp"

#include <gtest/gtest.h>

using namespace sorv;

namespace {

TEST(WindowPlacementTest, ThePanelIsTheStripTheWorkAreaLeavesFree)
{
    struct Case
    {
        const char* what;
        Rect screen;
        Rect workArea;
        Rect panel;
        // 0 is bottom, 1 left, 2 top and 3 right. With no panel the edge is still 1, so only the
        // empty rectangle tells that case from a panel on the left.
        int32 edge;
    };
    const Rect first{0, 0, 1920, 1080};
    // The primary monitor right of another, and one left of and above the
    // desktop's corner.
    const Rect right{1920, 0, 1280, 1024};
    const Rect aboveLeft{-1280, -200, 1280, 1024};
    // The panel is in desktop coordinates, like its inputs. For the right edge of the right
    // monitor, the work area ends at 1920 + 1232 = 3152 and the monitor at 3200, which leaves a
    // strip 48 wide starting at 3152.
    const Case cases[] = {
        {"bottom", first, {0, 0, 1920, 1040}, {0, 1040, 1920, 40}, 0},
        {"top", first, {0, 32, 1920, 1048}, {0, 0, 1920, 32}, 2},
        {"left", first, {64, 0, 1856, 1080}, {0, 0, 64, 1080}, 1},
        {"right", first, {0, 0, 1856, 1080}, {1856, 0, 64, 1080}, 3},
        {"none", first, {0, 0, 1920, 1080}, {0, 0, 0, 0}, 1},
        {"bottom of a monitor on the right", right, {1920, 0, 1280, 994}, {1920, 994, 1280, 30}, 0},
        {"top of a monitor on the right", right, {1920, 30, 1280, 994}, {1920, 0, 1280, 30}, 2},
        {"left of a monitor on the right", right, {1968, 0, 1232, 1024}, {1920, 0, 48, 1024}, 1},
        {"right of a monitor on the right", right, {1920, 0, 1232, 1024}, {3152, 0, 48, 1024}, 3},
        {"none on a monitor on the right", right, right, {0, 0, 0, 0}, 1},
        {"top of a monitor above and left", aboveLeft, {-1280, -170, 1280, 994}, {-1280, -200, 1280, 30}, 2},
        {"left of a monitor above and left", aboveLeft, {-1232, -200, 1232, 1024}, {-1280, -200, 48, 1024}, 1},
    };
    for (const Case& c : cases)
    {
        const Taskbar taskbar = TaskbarOf(c.screen, c.workArea);
        EXPECT_EQ(taskbar.rect, c.panel) << c.what;
        EXPECT_EQ(taskbar.edge, c.edge) << c.what;
    }
}

TEST(WindowPlacementTest, TheWindowIsCentredBesideThePanelAndNeverOffTheCorner)
{
    struct Case
    {
        const char* what;
        Point screenPos;
        Rect panel;
        int32 edge;
        Size window;
        Point pos;
    };
    // The left panel leaves 1820 of 1920 across, so x is 100 + (1820 - 1024) / 2 = 498. Odd
    // remainders round down: (1920 - 1025) / 2 gives 447. A window larger than the screen would
    // get a negative offset, so it is held at the monitor's corner, which is 1280,0 in the last
    // row.
    const Case cases[] = {
        {"no panel", {0, 0}, {0, 0, 0, 0}, 1, {1024, 768}, {448, 156}},
        {"bottom panel", {0, 0}, {0, 1040, 1920, 40}, 0, {1024, 768}, {448, 136}},
        {"top panel", {0, 0}, {0, 0, 1920, 40}, 2, {1024, 768}, {448, 176}},
        {"left panel", {0, 0}, {0, 0, 100, 1080}, 1, {1024, 768}, {498, 156}},
        {"right panel", {0, 0}, {1820, 0, 100, 1080}, 3, {1024, 768}, {398, 156}},
        {"odd sizes truncate", {0, 0}, {0, 0, 0, 0}, 1, {1025, 769}, {447, 155}},
        {"larger than the screen", {0, 0}, {0, 0, 0, 0}, 1, {2500, 1500}, {0, 0}},
        {"top panel of a monitor on the right", {1280, 0}, {1280, 0, 1920, 40}, 2, {1024, 768}, {1728, 176}},
        {"left panel of a monitor above and left",
         {-1920, -300},
         {-1920, -300, 100, 1080},
         1,
         {1024, 768},
         {-1422, -144}},
        {"larger than a monitor on the right", {1280, 0}, {0, 0, 0, 0}, 1, {2500, 1500}, {1280, 0}},
    };
    for (const Case& c : cases)
    {
        WindowState state;
        // The size is the same in each row; only the position moves the monitor.
        state.screenSize = {1920, 1080};
        state.screenPos = c.screenPos;
        state.taskbarRect = c.panel;
        state.taskbarEdge = c.edge;
        state.windowSize = c.window;
        EXPECT_EQ(CenteredInWorkArea(state), c.pos) << c.what;
    }
}

} // namespace
