// The 2D renderer's quads of custom vertex shaders and shader constants.
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"

namespace sorv {

static_assert(Renderer2DCommandList::MaxQuads == Renderer2DBatch::QuadCount,
              "every recorded quad has its indices in the prebuilt buffer");

bool CD3D11Renderer2D::drawQuads(uint32 count, const Texture& texture)
{
    // Checked first, so that a refused call records no texture either.
    if (count > Renderer2DCommandList::MaxQuads || m_commands.vertexMode() != Renderer2DVertexMode::Custom)
    {
        return false;
    }
    setTexture(1, 0, texture);
    return m_commands.recordQuads(count, Renderer2DPixelMode::Texture);
}

bool CD3D11Renderer2D::drawQuads(uint32 count)
{
    return m_commands.recordQuads(count, Renderer2DPixelMode::Colour);
}

void CD3D11Renderer2D::setConstants(uint32 stage, uint32 slot, const ConstantBufferBase& buffer,
                                    const ShaderConstants::Float4* data, uint32 count)
{
    m_commands.recordConstants(stage, slot, buffer, data, count);
}

} // namespace sorv
