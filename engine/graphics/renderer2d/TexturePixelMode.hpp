#pragma once
// The 2D renderer's pixel mode for a textured draw: an alpha-only texture
// (a glyph atlas) takes its colour from the vertices.

#include "engine/graphics/Texture.hpp"
#include "engine/graphics/TextureStorageChanges.hpp"
#include "engine/graphics/renderer2d/Renderer2DCommand.hpp"

namespace sorv {

inline Renderer2DPixelMode PixelModeFor(const Texture& texture)
{
    return texture.format() == TextureFormat::A8_Unorm ? Renderer2DPixelMode::AlphaTexture
                                                       : Renderer2DPixelMode::Texture;
}

// The pixel mode of the texture drawn last, read again for another texture
// or once any texture's storage has changed: textured draws mostly repeat
// one texture, and reading its format asks the texture component.
class TexturePixelModeCache
{
public:
    Renderer2DPixelMode of(const Texture& texture)
    {
        const Renderer2DPixelMode mode = known(texture);
        if (mode != Renderer2DPixelMode::Unset)
        {
            return mode;
        }
        // The count before the format is read: a change after it is seen.
        const uint32 changes = TextureStorageChanges::Count();
        m_mode = PixelModeFor(texture);
        m_id = texture.id();
        m_changes = changes;
        return m_mode;
    }
    // The cached mode while it holds for the texture, else Unset.
    Renderer2DPixelMode known(const Texture& texture) const
    {
        return texture.id() == m_id && TextureStorageChanges::Count() == m_changes ? m_mode
                                                                                   : Renderer2DPixelMode::Unset;
    }

private:
    uint32 m_id = 0;
    uint32 m_changes = 0;
    Renderer2DPixelMode m_mode = Renderer2DPixelMode::Unset;
};

} // namespace sorv
