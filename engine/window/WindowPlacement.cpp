/*
 * Finds the taskbar strip by comparing the work area with the screen, and centres a window in what
 * the strip leaves.
 */
#include "engine/window/WindowPlacement.hpp"

#include <algorithm>

namespace sorv {

Taskbar TaskbarOf(const Rect& screen, const Rect& workArea)
{
    // Worked out from the screen's corner.
    const int32 left = workArea.x - screen.x;
    const int32 top = workArea.y - screen.y;
    const int32 right = left + workArea.w;
    const int32 bottom = top + workArea.h;
    Rect r;
    // The first gap found wins, in the order top, bottom, left, right. A 1920 x 1080 screen with a
    // work area 1040 high gives {0, 1040, 1920, 40}, hence edge 0.
    if (top > 0)
    {
        r = {0, 0, screen.w, top};
    }
    else if (bottom < screen.h)
    {
        r = {0, bottom, screen.w, screen.h - bottom};
    }
    else if (left > 0)
    {
        r = {0, 0, left, screen.h};
    }
    else if (right < screen.w)
    {
        r = {right, 0, screen.w - right, screen.h};
    }
    Taskbar taskbar;
    if (r.w < screen.w)
    {
        taskbar.edge = r.x < 1 ? 1 : 3;
    }
    else
    {
        taskbar.edge = r.y < 1 ? 2 : 0;
    }
    if (r.w > 0)
    {
        taskbar.rect = {screen.x + r.x, screen.y + r.y, r.w, r.h};
    }
    return taskbar;
}

Point CenteredInWorkArea(const WindowState& state)
{
    const int32 edge = state.taskbarEdge;
    const int32 tw = state.taskbarRect.w;
    const int32 th = state.taskbarRect.h;
    const int32 takenWidth = (edge == 1 || edge == 3) ? tw : 0;
    const int32 takenHeight = (edge == 0 || edge == 2) ? th : 0;
    // A strip on the left or top also shifts the start: with tw 60, screen 1920 and window 800, x
    // is 60 + 1060 / 2 = 590.
    const Point offset = edge == 1 ? Point{tw, 0} : edge == 2 ? Point{0, th} : Point{0, 0};
    const int32 x = offset.x + (state.screenSize.x - takenWidth - state.windowSize.x) / 2;
    const int32 y = offset.y + (state.screenSize.y - takenHeight - state.windowSize.y) / 2;
    return {state.screenPos.x + std::max(x, 0), state.screenPos.y + std::max(y, 0)};
}

} // namespace sorv
