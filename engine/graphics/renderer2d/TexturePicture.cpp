/*
 * Draws a texture slice at its own size through the engine's 2D renderer, and tells whether two
 * pictures would show the same slice.
 */
#include "engine/graphics/renderer2d/TexturePicture.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"

namespace sorv {

void TexturePicture::draw(const Vec2& topLeft) const
{
    const auto left = static_cast<float>(topLeft.x);
    const auto top = static_cast<float>(topLeft.y);
    const RectEdges rect{left, top, left + static_cast<float>(m_slice.width), top + static_cast<float>(m_slice.height)};
    const RectEdges uv{m_slice.uvLeft, m_slice.uvTop, m_slice.uvRight, m_slice.uvBottom};
    // Opaque white as the vertex colour, with no tint of its own.
    SorvantEngine::GetRenderer2D()->drawTexturedRect(m_slice.texture, rect, uv, Color{255, 255, 255, 255});
}

bool TexturePicture::sameAs(const IPicture& other) const
{
    // A picture of another type yields null here and counts as different.
    const auto* picture = dynamic_cast<const TexturePicture*>(&other);
    if (!picture)
    {
        return false;
    }
    const TextureSlice& p = m_slice;
    const TextureSlice& q = picture->m_slice;
    // Textures are compared by id, not by their pixels, and the uv edges and sizes must match
    // exactly.
    return p.texture.id() == q.texture.id() && p.uvLeft == q.uvLeft && p.uvTop == q.uvTop && p.uvRight == q.uvRight &&
           p.uvBottom == q.uvBottom && p.width == q.width && p.height == q.height;
}

} // namespace sorv
