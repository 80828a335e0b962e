#include "engine/window/WindowPlacement.hpp"

#include <gtest/gtest.h>

using namespace sorv;

namespace {

TEST(WindowPlacementTest, ThePanelIsTheStripTheWorkAreaLeavesFree)
{
    struct Case
    {
        const char* what;
        Rect workArea;
        Rect panel;
        int32 edge;
    };
    const Size screen{1920, 1080};
    const Case cases[] = {
        {"bottom", {0, 0, 1920, 1040}, {0, 1040, 1920, 40}, 0}, {"top", {0, 32, 1920, 1048}, {0, 0, 1920, 32}, 2},
        {"left", {64, 0, 1856, 1080}, {0, 0, 64, 1080}, 1},     {"right", {0, 0, 1856, 1080}, {1856, 0, 64, 1080}, 3},
        {"none", {0, 0, 1920, 1080}, {0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases)
    {
        const Taskbar taskbar = TaskbarOf(screen, c.workArea);
        EXPECT_EQ(taskbar.rect, c.panel) << c.what;
        EXPECT_EQ(taskbar.edge, c.edge) << c.what;
    }
}

TEST(WindowPlacementTest, TheWindowIsCentredBesideThePanelAndNeverOffTheCorner)
{
    struct Case
    {
        const char* what;
        Rect panel;
        int32 edge;
        Size window;
        Point pos;
    };
    const Case cases[] = {
        {"no panel", {0, 0, 0, 0}, 1, {1024, 768}, {448, 156}},
        {"bottom panel", {0, 1040, 1920, 40}, 0, {1024, 768}, {448, 136}},
        {"top panel", {0, 0, 1920, 40}, 2, {1024, 768}, {448, 176}},
        {"left panel", {0, 0, 100, 1080}, 1, {1024, 768}, {498, 156}},
        {"right panel", {1820, 0, 100, 1080}, 3, {1024, 768}, {398, 156}},
        {"odd sizes truncate", {0, 0, 0, 0}, 1, {1025, 769}, {447, 155}},
        {"larger than the screen", {0, 0, 0, 0}, 1, {2500, 1500}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        WindowState state;
        state.screenSize = {1920, 1080};
        state.taskbarRect = c.panel;
        state.taskbarEdge = c.edge;
        state.windowSize = c.window;
        EXPECT_EQ(CenteredInWorkArea(state), c.pos) << c.what;
    }
}

} // namespace
