#pragma once
// Where the window goes: the taskbar's rectangle and edge, and the position
// that centres the window in the work area. Pure arithmetic over the state.

#include "engine/core/Point.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Size.hpp"
#include "engine/window/WindowState.hpp"

namespace sorv {

struct Taskbar
{
    Rect rect;
    // 0 bottom, 1 left, 2 top, 3 right.
    int32 edge = 0;
};

// The desktop's panel is the strip that the work area leaves free of the
// screen, both on the desktop's coordinates; with none the rectangle is
// empty. The edge is worked out from the rectangle alone: a strip narrower
// than the screen stands on the left or the right, any other on the top or
// the bottom.
Taskbar TaskbarOf(const Rect& screen, const Rect& workArea);

// The outer top-left that centres the window on the screen beside the
// taskbar, never above or left of the screen's corner.
Point CenteredInWorkArea(const WindowState& state);

} // namespace sorv
