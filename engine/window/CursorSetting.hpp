#pragma once

#include "engine/core/Point.hpp"
#include "engine/window/CursorStyle.hpp"

namespace sorv {

// The mouse cursor's look. The custom cursor's picture (a TextureSlice)
// joins the setting with the 2D renderer, which draws it.
struct CursorSetting
{
    CursorStyle style = CursorStyle::Arrow;
    // The pixel of the picture that lies on the cursor position.
    Point hotSpot;

    friend bool operator==(const CursorSetting&, const CursorSetting&) = default;
};

} // namespace sorv
