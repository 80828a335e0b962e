// The 2D renderer's quads of custom vertex shaders and shader constants.
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantShader.hpp"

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

bool CD3D11Renderer2D::pushCustomPS(const PixelShader& shader)
{
    // Refused when its varyings cannot meet the vertex shader's it draws
    // with (the custom one, else the sprites'): nothing would be drawn.
    if (ISorvantShader* shaders = SorvantEngine::GetShader())
    {
        const VertexShader custom = m_commands.customVS();
        const uint32 vertexShader = custom.id() != 0 ? custom.id() : shaders->getBuiltinVS(0).id();
        if (!shaders->varyingsMeet(vertexShader, shader.id()))
        {
            return false;
        }
    }
    return m_commands.pushCustomPS(shader);
}

void CD3D11Renderer2D::setConstants(uint32 stage, uint32 slot, const ConstantBufferBase& buffer,
                                    const ShaderConstants::Float4* data, uint32 count)
{
    m_commands.recordConstants(stage, slot, buffer, data, count);
}

} // namespace sorv
