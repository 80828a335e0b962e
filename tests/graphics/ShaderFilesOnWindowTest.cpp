// Shader files on OpenGL: HLSL source compiled by the shader translator when
// the file is loaded draws what the built-in shader it copies draws; source
// that does not compile leaves the handle empty with the reason logged;
// compiled code is taken as it is, without compiling.
#include "ShadersOnWindow.hpp"

#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/D3D11SamplerState.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/InputLayout.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/graphics/renderer2d/Vertex2D.hpp"
#include "platform/gpu/ShaderCode.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
namespace fs = std::filesystem;
using test::Pixel;
using test::Target;

class ShaderFilesOnWindowTest : public test::ShadersOnWindow
{
protected:
    // HLSL of built-in vertex shader 0 and pixel shader 2.
    static constexpr const char* SpriteVertexShader = R"(
cbuffer vscbSprite : register(b0) { float4 g_transform[2]; };
struct Input { float2 position : POSITION; float2 tex : TEXCOORD0; float4 color : COLOR0; };
struct Output { float4 position : SV_Position; float2 tex : TEXCOORD0; float4 color : COLOR0; };
Output VS(Input input)
{
    Output output;
    output.position.xy = input.position.x * g_transform[0].xy + input.position.y * g_transform[1].xy + g_transform[0].zw;
    output.position.zw = g_transform[1].zw;
    output.tex = input.tex;
    output.color = input.color;
    return output;
}
)";
    static constexpr const char* TexturePixelShader = R"(
Texture2D texture0 : register(t0);
SamplerState sampler0 : register(s0);
float4 PS(float4 position : SV_Position, float2 tex : TEXCOORD0, float4 color : COLOR0) : SV_Target
{
    return texture0.Sample(sampler0, tex) * color;
}
)";

    // A 2 x 2 texture drawn on a 12 x 12 quad of a 16 x 16 target, its
    // vertices of four colours: every pixel of the quad is a blend.
    std::vector<Pixel> drawSprite(const VertexShader& vertexShader, const PixelShader& pixelShader)
    {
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
        gpu::BufferDesc bufferDesc;
        bufferDesc.byteWidth = static_cast<uint32>(vertices.size() * sizeof(Vertex2D));
        bufferDesc.bindFlags = gpu::BindFlag::VertexBuffer;
        const gpu::SubresourceData vertexData{vertices.data(), bufferDesc.byteWidth, 0};
        const auto buffer = device->createBuffer(bufferDesc, &vertexData).object;
        const uint32 stride = sizeof(Vertex2D);
        const uint32 offset = 0;
        context->iaSetVertexBuffers(0, std::array{buffer}, std::span(&stride, 1), std::span(&offset, 1));

        const Target target = makeTarget(16, 16, gpu::Format::R8G8B8A8_Unorm);
        context->clearRenderTargetView(*target.view, {0, 0, 0, 0});
        drawInto(target, 6);
        return pixelsOf(target);
    }
};

TEST_F(ShaderFilesOnWindowTest, SourceFilesDrawThePixelsOfTheBuiltInShadersTheyCopy)
{
    test::WriteFileBytes(fs::current_path() / "vs_sprite.hlsl", SpriteVertexShader);
    test::WriteFileBytes(fs::current_path() / "ps_texture.hlsl", TexturePixelShader);
    // One made at once, one at its first bind.
    const VertexShader vertexShader(u"vs_sprite.hlsl", true);
    const PixelShader pixelShader(u"ps_texture.hlsl", false);
    ASSERT_FALSE(vertexShader.isEmpty());
    ASSERT_FALSE(pixelShader.isEmpty());

    const std::vector<Pixel> builtIn = drawSprite(shaders().getBuiltinVS(0), shaders().getBuiltinPS(2));
    EXPECT_EQ(drawSprite(vertexShader, pixelShader), builtIn);
    // Each with a built-in of the other stage.
    EXPECT_EQ(drawSprite(shaders().getBuiltinVS(0), pixelShader), builtIn);
    EXPECT_EQ(drawSprite(vertexShader, shaders().getBuiltinPS(2)), builtIn);
    // Something was drawn: the quad's middle is neither empty nor one colour.
    EXPECT_NE(builtIn[8 * 16 + 8], (Pixel{0, 0, 0, 0}));
    EXPECT_NE(builtIn[4 * 16 + 4], builtIn[11 * 16 + 11]);
    engine->test.log.clear();
}

TEST_F(ShaderFilesOnWindowTest, SourceThatDoesNotCompileLeavesTheHandleEmptyWithTheCompilersWords)
{
    struct Case
    {
        const char* name;
        const char* source;
        const char* words;
    };
    const Case cases[] = {
        {"syntax", "float4 VS() : SV_Position\n{\n    float x = 1\n    return x;\n}\n",
         "ERROR: broken.hlsl:4: ';' : Expected"},
        {"no entry point", "float4 main() : SV_Position { return 0; }\n", "Entry point not found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine->test.log.clear();
        test::WriteFileBytes(fs::current_path() / "broken.hlsl", c.source);
        EXPECT_TRUE(VertexShader(u"broken.hlsl", false).isEmpty());
        std::vector<test::LoggedLine> lines = engine->log().lines();
        std::erase_if(lines, [](const test::LoggedLine& line) { return line.level == LogLevel::Info; });
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].level, LogLevel::Debug);
        EXPECT_TRUE(lines[0].text.startsWith(u"CompileShader() : ")) << ToUTF8(lines[0].text);
        EXPECT_TRUE(lines[0].text.includes(FromUTF8(c.words))) << ToUTF8(lines[0].text);
        EXPECT_EQ(lines[0].text, lines[0].text.trimmed());
        EXPECT_EQ(lines[1].level, LogLevel::Fail);
        EXPECT_EQ(lines[1].text, u"CompileShader() シェーダファイル \"broken.hlsl\" のコンパイルに失敗しました。");
    }
    // What was expected, not what the fixture's end looks for.
    engine->test.log.clear();
}

TEST_F(ShaderFilesOnWindowTest, CompiledCodeIsTakenWithoutCompilingAndAShortFileSaysNothing)
{
    engine->test.log.clear();
    // A container of code that would not compile: compiling it would fail.
    test::WriteFileBytes(fs::current_path() / "compiled.shader",
                         gpu::PackShaderContainer("//! stage vertex\n#version 450 core\nnot GLSL\n"));
    test::WriteFileBytes(fs::current_path() / "short.shader", "//!");
    EXPECT_FALSE(VertexShader(u"compiled.shader", false).isEmpty());
    EXPECT_TRUE(VertexShader(u"short.shader", false).isEmpty());
    EXPECT_TRUE(engine->log().lines().empty());
}

} // namespace
} // namespace sorv
