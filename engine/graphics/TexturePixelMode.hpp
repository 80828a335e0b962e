#pragma once
// The 2D renderer's pixel mode for a textured draw: an alpha-only texture
// (a glyph atlas) takes its colour from the vertices.

#include "engine/graphics/Renderer2DCommand.hpp"
#include "engine/graphics/Texture.hpp"

namespace sorv
{

inline Renderer2DPixelMode PixelModeFor(const Texture& texture)
{
    return texture.format() == TextureFormat::A8_Unorm ? Renderer2DPixelMode::AlphaTexture
                                                       : Renderer2DPixelMode::Texture;
}

} // namespace sorv
