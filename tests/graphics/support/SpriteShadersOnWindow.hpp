#pragma once
// The sprite path of the shader tests on OpenGL: built-in vertex shader 0
// and pixel shader 2, or shader files that copy them, draw a textured quad
// whose pixels are compared with the built-ins'.

#include "../ShadersOnWindow.hpp"

#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/D3D11SamplerState.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/InputLayout.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/graphics/renderer2d/Vertex2D.hpp"

#include <array>
#include <span>
#include <vector>

namespace sorv::test {

class SpriteShadersOnWindow : public ShadersOnWindow
{
protected:
    // HLSL of built-in pixel shader 2.
    static constexpr const char* TexturePixelShaderSource = R"(
Texture2D texture0 : register(t0);
SamplerState sampler0 : register(s0);
float4 PS(float4 position : SV_Position, float2 tex : TEXCOORD0, float4 color : COLOR0) : SV_Target
{
    return texture0.Sample(sampler0, tex) * color;
}
)";

    // A 2 x 2 texture drawn on a 12 x 12 quad of a 16 x 16 target, its
    // vertices of four colours: every pixel of the quad is a blend.
    // The pixel shader's constant buffer 0, when given, holds the bytes.
    std::vector<Pixel> drawSprite(const VertexShader& vertexShader, const PixelShader& pixelShader,
                                  std::span<const uint8> pixelConstants = {})
    {
        namespace gpu = platform::gpu;
        const Array<InputElementDesc> elements = {
            {"POSITION", 0, gpu::Format::R32G32_Float, 0, 0, gpu::InputClassification::PerVertex, 0},
            {"TEXCOORD", 0, gpu::Format::R32G32_Float, 0, 8, gpu::InputClassification::PerVertex, 0},
            {"COLOR", 0, gpu::Format::R8G8B8A8_Unorm, 0, 16, gpu::InputClassification::PerVertex, 0},
        };
        const InputLayout layout(elements, vertexShader);
        EXPECT_FALSE(layout.isEmpty());
        SorvantEngine::GetInputLayout()->set(layout);
        const ShaderConstants::Sprite transform{{{2.0f / 16, 0, -1, 1}, {0, -2.0f / 16, 0, 1}}};
        ConstantBufferBase constants;
        EXPECT_TRUE(constants.setSize(sizeof(transform)));
        EXPECT_TRUE(constants.update(&transform, sizeof(transform)));
        shaders().setConstantBuffer(0, 0, constants);
        ConstantBufferBase pixelBuffer;
        if (!pixelConstants.empty())
        {
            EXPECT_TRUE(pixelBuffer.setSize(static_cast<uint32>(pixelConstants.size())));
            EXPECT_TRUE(pixelBuffer.update(pixelConstants.data(), static_cast<uint32>(pixelConstants.size())));
            shaders().setConstantBuffer(1, 0, pixelBuffer);
        }
        shaders().setVS(vertexShader.id());
        shaders().setPS(pixelShader.id());
        engine->graphics().getSamplerState().setPS(0, SamplerState::EdgeClampLinear);
        context->iaSetPrimitiveTopology(gpu::PrimitiveTopology::TriangleList);

        const std::vector<uint8> texels = {255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255};
        gpu::Texture2DDesc textureDesc;
        textureDesc.width = 2;
        textureDesc.height = 2;
        textureDesc.format = gpu::Format::R8G8B8A8_Unorm;
        textureDesc.usage = gpu::Usage::Immutable;
        textureDesc.bindFlags = gpu::BindFlag::ShaderResource;
        const gpu::SubresourceData texelData{texels.data(), 8, 0};
        const auto texture = device->createTexture2D(textureDesc, std::span(&texelData, 1)).object;
        EXPECT_TRUE(texture);
        context->psSetShaderResources(0, std::array{device->createShaderResourceView(texture, nullptr).object});

        const Color a{255, 255, 255, 255}, b{255, 128, 0, 255}, c{0, 128, 255, 200}, d{64, 255, 64, 255};
        const std::vector<Vertex2D> vertices = {{2, 2, 0, 0, a},  {14, 2, 1, 0, b}, {2, 14, 0, 1, c},
                                                {2, 14, 0, 1, c}, {14, 2, 1, 0, b}, {14, 14, 1, 1, d}};
        bindVertices(vertices);

        const Target target = makeTarget(16, 16, gpu::Format::R8G8B8A8_Unorm);
        context->clearRenderTargetView(*target.view, {0, 0, 0, 0});
        drawInto(target, 6);
        return pixelsOf(target);
    }
};

} // namespace sorv::test
