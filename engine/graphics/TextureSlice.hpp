#pragma once
// A texture with a rectangle of it in texture coordinates and the size it
// is drawn at: the value the 2D drawing operations take. It holds its own
// reference to the texture.

#include "engine/core/Color.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/graphics/Texture.hpp"

namespace sorv {

struct TextureSlice
{
    Texture texture;
    float uvLeft = 0.0f;
    float uvTop = 0.0f;
    float uvRight = 1.0f;
    float uvBottom = 1.0f;
    double width = 0.0;
    double height = 0.0;

    // The same texture and rectangle drawn at (width x sx, height x sy).
    TextureSlice scaled(double sx, double sy) const
    {
        return {texture, uvLeft, uvTop, uvRight, uvBottom, width * sx, height * sy};
    }
    TextureSlice scaled(const Vec2& s) const { return scaled(s.x, s.y); }

    // Through the engine's 2D renderer at the drawn size, tinted by the
    // colour, from the top-left position or around the centre; each returns
    // the rectangle drawn.
    RectF draw(const Vec2& position, const Color& color) const;
    RectF drawCentered(const Vec2& center, const Color& color) const;
};

} // namespace sorv
