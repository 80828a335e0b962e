#pragma once

#include "engine/core/Point.hpp"
#include "engine/graphics/TextureSlice.hpp"
#include "engine/window/CursorStyle.hpp"

namespace sorv {

// The mouse cursor's look.
struct CursorSetting
{
    CursorStyle style = CursorStyle::Arrow;
    // The custom cursor's picture, drawn by the engine at the end of each frame.
    TextureSlice image;
    // The pixel of the picture that lies on the cursor position.
    Point hotSpot;

    // The same style, hot spot and picture: the same texture id, uv
    // rectangle and drawn size.
    friend bool operator==(const CursorSetting& a, const CursorSetting& b)
    {
        const TextureSlice& p = a.image;
        const TextureSlice& q = b.image;
        return a.style == b.style && a.hotSpot == b.hotSpot && p.texture.id() == q.texture.id() &&
               p.uvLeft == q.uvLeft && p.uvTop == q.uvTop && p.uvRight == q.uvRight && p.uvBottom == q.uvBottom &&
               p.width == q.width && p.height == q.height;
    }
};

} // namespace sorv
