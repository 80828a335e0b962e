#pragma once
// The window's geometry and status as the application thread sees it,
// refreshed once per frame.

#include "engine/core/Point.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Size.hpp"
#include "engine/core/String.hpp"
#include "engine/window/WindowType.hpp"

namespace sorv {

struct WindowState
{
    Size clientSize{640, 480};
    // The outer size, frame and caption included.
    Size windowSize{640, 480};
    // The primary monitor's size, and its top-left corner on the desktop,
    // which puts several monitors together and need not start there.
    Size screenSize;
    Point screenPos;
    double dpiScale = 1.0;
    // The outer top-left corner on the screen.
    Point windowPos;
    // The frame's thickness in x and in y.
    Size frameSize;
    int32 titleBarHeight = 0;
    Rect taskbarRect;
    // 0 bottom, 1 left, 2 top, 3 right.
    int32 taskbarEdge = 0;
    int32 windowType = static_cast<int32>(WindowType::FixedFrame);
    bool fullscreen = false;
    // True during the frame after the display settings changed.
    bool displayChanged = false;
    bool cursorInClient = false;
    bool cursorOverWindow = false;
    bool minimized = false;
    bool maximized = false;
    bool focused = false;
    String title = u"Sorvant App";
};

} // namespace sorv
