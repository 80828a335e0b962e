#include "engine/window/WindowPlacement.hpp"

#include <algorithm>

namespace sorv {

Taskbar TaskbarOf(const Size& screen, const Rect& workArea)
{
    Taskbar taskbar;
    const int32 right = workArea.x + workArea.w;
    const int32 bottom = workArea.y + workArea.h;
    if (workArea.y > 0)
    {
        taskbar.rect = {0, 0, screen.x, workArea.y};
    }
    else if (bottom < screen.y)
    {
        taskbar.rect = {0, bottom, screen.x, screen.y - bottom};
    }
    else if (workArea.x > 0)
    {
        taskbar.rect = {0, 0, workArea.x, screen.y};
    }
    else if (right < screen.x)
    {
        taskbar.rect = {right, 0, screen.x - right, screen.y};
    }
    const Rect& r = taskbar.rect;
    if (r.w < screen.x)
    {
        taskbar.edge = r.x < 1 ? 1 : 3;
    }
    else
    {
        taskbar.edge = r.y < 1 ? 2 : 0;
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
    const Point offset = edge == 1 ? Point{tw, 0} : edge == 2 ? Point{0, th} : Point{0, 0};
    const int32 x = offset.x + (state.screenSize.x - takenWidth - state.windowSize.x) / 2;
    const int32 y = offset.y + (state.screenSize.y - takenHeight - state.windowSize.y) / 2;
    return {std::max(x, 0), std::max(y, 0)};
}

} // namespace sorv
