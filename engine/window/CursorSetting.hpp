#pragma once

#include "engine/core/IPicture.hpp"
#include "engine/core/Point.hpp"
#include "engine/window/CursorStyle.hpp"

namespace sorv {

// The mouse cursor's look.
struct CursorSetting
{
    CursorStyle style = CursorStyle::Arrow;
    // The custom cursor's picture, drawn by the engine at the end of each
    // frame; none draws nothing.
    Picture image;
    // The pixel of the picture that lies on the cursor position.
    Point hotSpot;

    // The same style, hot spot and picture.
    friend bool operator==(const CursorSetting& a, const CursorSetting& b)
    {
        return a.style == b.style && a.hotSpot == b.hotSpot && SamePicture(a.image, b.image);
    }
};

} // namespace sorv
