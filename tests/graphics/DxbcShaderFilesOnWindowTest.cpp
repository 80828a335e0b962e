// SM4 bytecode files on OpenGL: bytecode of the built-in sprite shaders,
// translated when the device makes them, draws exactly the built-ins'
// pixels, beside a built-in or an HLSL shader of the other stage, also when
// a pixel shader declares fewer inputs than its signature lists, when a
// pixel shader reads its texture with and without a sampler, and with
// varyings packed two in a register paired with stages of every origin; a
// cut container is named with what is wrong.
#include "support/SpriteShadersOnWindow.hpp"

#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "platform/gpu/ShaderCode.hpp"
#include "tests/support/DxbcFixtures.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace sorv {
namespace {

namespace fs = std::filesystem;
using test::Pixel;

class DxbcShaderFilesOnWindowTest : public test::SpriteShadersOnWindow
{
};

TEST_F(DxbcShaderFilesOnWindowTest, BytecodeDrawsThePixelsOfTheBuiltInShadersItCopies)
{
    test::WriteFileBytes(fs::current_path() / "vs_sprite.vso", test::DxbcSpriteVertexShader());
    test::WriteFileBytes(fs::current_path() / "ps_texture.pso", test::DxbcTexturePixelShader());
    test::WriteFileBytes(fs::current_path() / "ps_texture.hlsl", TexturePixelShaderSource);
    // One made at once, one at its first bind.
    const VertexShader vertexShader(u"vs_sprite.vso", true);
    const PixelShader pixelShader(u"ps_texture.pso", false);
    const PixelShader hlslPixelShader(u"ps_texture.hlsl", false);
    ASSERT_FALSE(vertexShader.isEmpty());
    ASSERT_FALSE(pixelShader.isEmpty());
    ASSERT_FALSE(hlslPixelShader.isEmpty());

    const std::vector<Pixel> builtIn = drawSprite(shaders().getBuiltinVS(0), shaders().getBuiltinPS(2));
    EXPECT_EQ(drawSprite(vertexShader, pixelShader), builtIn);
    EXPECT_EQ(drawSprite(shaders().getBuiltinVS(0), pixelShader), builtIn);
    EXPECT_EQ(drawSprite(vertexShader, hlslPixelShader), builtIn);
    // Something was drawn: the quad's middle is neither empty nor one colour.
    EXPECT_NE(builtIn[8 * 16 + 8], (Pixel{0, 0, 0, 0}));
    EXPECT_NE(builtIn[4 * 16 + 4], builtIn[11 * 16 + 11]);
    engine->test.log.clear();
}

// Pixel shader 2 that also reads the texture without a sampler, its size
// and its last texel (blue on the sprite's texture): it draws as pixel
// shader 2 does only when each read finds the texture.
constexpr const char* TexturePixelShaderReadingSizeAndTexelSource = R"(
Texture2D texture0 : register(t0);
SamplerState sampler0 : register(s0);
float4 PS(float4 position : SV_Position, float2 tex : TEXCOORD0, float4 color : COLOR0) : SV_Target
{
    uint width, height;
    texture0.GetDimensions(width, height);
    const float4 last = texture0.Load(int3(width - 1, height - 1, 0));
    return texture0.Sample(sampler0, tex) * color * (width * height * 0.25 * last.b);
}
)";

TEST_F(DxbcShaderFilesOnWindowTest, ATextureReadWithAndWithoutASamplerDrawsFromSourceAndBytecode)
{
    test::WriteFileBytes(fs::current_path() / "ps_reads.hlsl", TexturePixelShaderReadingSizeAndTexelSource);
    test::WriteFileBytes(fs::current_path() / "ps_reads.pso", test::DxbcTexturePixelShaderReadingSizeAndTexel());
    const PixelShader hlslPixelShader(u"ps_reads.hlsl", true);
    const PixelShader bytecodePixelShader(u"ps_reads.pso", true);
    ASSERT_FALSE(hlslPixelShader.isEmpty());
    ASSERT_FALSE(bytecodePixelShader.isEmpty());

    const std::vector<Pixel> builtIn = drawSprite(shaders().getBuiltinVS(0), shaders().getBuiltinPS(2));
    EXPECT_EQ(drawSprite(shaders().getBuiltinVS(0), hlslPixelShader), builtIn);
    EXPECT_EQ(drawSprite(shaders().getBuiltinVS(0), bytecodePixelShader), builtIn);
    EXPECT_NE(builtIn[8 * 16 + 8], (Pixel{0, 0, 0, 0}));
    engine->test.log.clear();
}

TEST_F(DxbcShaderFilesOnWindowTest, ACutShaderContainerIsNamedWithWhatIsWrong)
{
    // Its reflection lines are whole; its GLSL stops inside main.
    test::WriteFileBytes(fs::current_path() / "ps_cut.pso",
                         platform::gpu::PackShaderContainer(
                             "//! stage pixel\n//! outputs 1\nlayout(location = 0) out vec4 color;\nvoid main()\n{\n"
                             "    color = vec4("));
    engine->test.log.clear();
    EXPECT_TRUE(PixelShader(u"ps_cut.pso", true).isEmpty());
    EXPECT_TRUE(engine->test.log.contains(
        LogLevel::Fail, u"PixelShader \"ps_cut.pso\": the shader container is cut: its GLSL ends inside a block"));
    engine->test.log.clear();
}

// The sprite vertex shader with TEXCOORD1 written between TEXCOORD0 and
// COLOR0.
constexpr const char* VertexShaderWithTexcoord1Source = R"(
cbuffer vscbSprite : register(b0) { float4 g_transform[2]; };
struct Output
{
    float4 position : SV_Position;
    float2 tex : TEXCOORD0;
    float4 between : TEXCOORD1;
    float4 color : COLOR0;
};
Output VS(float2 position : POSITION, float2 tex : TEXCOORD0, float4 color : COLOR0)
{
    Output output;
    output.position = float4(position.x * g_transform[0].xy + position.y * g_transform[1].xy + g_transform[0].zw,
                             g_transform[1].zw);
    output.tex = tex;
    output.between = float4(0.25, 0.5, 0.75, 1);
    output.color = color;
    return output;
}
)";

TEST_F(DxbcShaderFilesOnWindowTest, APixelShaderDeclaringFewerInputsThanItsSignatureMeetsTheVertexShader)
{
    test::WriteFileBytes(fs::current_path() / "vs_sprite.vso", test::DxbcSpriteVertexShader());
    test::WriteFileBytes(fs::current_path() / "ps_color.pso", test::DxbcColorPixelShader());
    test::WriteFileBytes(fs::current_path() / "vs_between.hlsl", VertexShaderWithTexcoord1Source);
    test::WriteFileBytes(fs::current_path() / "ps_skipping.pso", test::DxbcTexturePixelShaderSkippingTexcoord1());
    const VertexShader bytecodeVertexShader(u"vs_sprite.vso", true);
    const PixelShader colorPixelShader(u"ps_color.pso", true);
    const VertexShader betweenVertexShader(u"vs_between.hlsl", true);
    const PixelShader skippingPixelShader(u"ps_skipping.pso", true);
    ASSERT_FALSE(bytecodeVertexShader.isEmpty());
    ASSERT_FALSE(colorPixelShader.isEmpty());
    ASSERT_FALSE(betweenVertexShader.isEmpty());
    ASSERT_FALSE(skippingPixelShader.isEmpty());

    const std::vector<Pixel> colors = drawSprite(shaders().getBuiltinVS(0), shaders().getBuiltinPS(0));
    EXPECT_EQ(drawSprite(shaders().getBuiltinVS(0), colorPixelShader), colors);
    EXPECT_EQ(drawSprite(bytecodeVertexShader, colorPixelShader), colors);
    const std::vector<Pixel> textured = drawSprite(shaders().getBuiltinVS(0), shaders().getBuiltinPS(2));
    EXPECT_EQ(drawSprite(betweenVertexShader, skippingPixelShader), textured);
    // The vertex colours blend: the quad's corners differ.
    EXPECT_NE(colors[3 * 16 + 3], colors[12 * 16 + 12]);
    EXPECT_NE(colors[3 * 16 + 3], (Pixel{0, 0, 0, 0}));
    engine->test.log.clear();
}

// Vertex shader 0 that also writes its texture coordinate swapped as
// TEXCOORD1, as the packed bytecode does.
constexpr const char* VertexShaderWritingTexcoord1Source = R"(
cbuffer vscbSprite : register(b0) { float4 g_transform[2]; };
struct Output
{
    float4 position : SV_Position;
    float2 tex : TEXCOORD0;
    float2 swapped : TEXCOORD1;
    float4 color : COLOR0;
};
Output VS(float2 position : POSITION, float2 tex : TEXCOORD0, float4 color : COLOR0)
{
    Output output;
    output.position = float4(position.x * g_transform[0].xy + position.y * g_transform[1].xy + g_transform[0].zw,
                             g_transform[1].zw);
    output.tex = tex;
    output.swapped = tex.yx;
    output.color = color;
    return output;
}
)";

// Pixel shader 2 sampling at TEXCOORD1 swapped back.
constexpr const char* PixelShaderReadingTexcoord1Source = R"(
Texture2D texture0 : register(t0);
SamplerState sampler0 : register(s0);
float4 PS(float4 position : SV_Position, float2 tex : TEXCOORD0, float2 swapped : TEXCOORD1,
          float4 color : COLOR0) : SV_Target
{
    return texture0.Sample(sampler0, swapped.yx) * color;
}
)";

TEST_F(DxbcShaderFilesOnWindowTest, VaryingsPackedInOneRegisterMeetStagesOfEveryOrigin)
{
    test::WriteFileBytes(fs::current_path() / "vs_packed.vso", test::DxbcSpriteVertexShaderPackingTexcoords());
    test::WriteFileBytes(fs::current_path() / "vs_swapped.hlsl", VertexShaderWritingTexcoord1Source);
    test::WriteFileBytes(fs::current_path() / "ps_texture.pso", test::DxbcTexturePixelShader());
    test::WriteFileBytes(fs::current_path() / "ps_packed.pso", test::DxbcTexturePixelShaderReadingPackedTexcoord1());
    test::WriteFileBytes(fs::current_path() / "ps_swapped.hlsl", PixelShaderReadingTexcoord1Source);
    test::WriteFileBytes(fs::current_path() / "ps_texture.hlsl", TexturePixelShaderSource);
    const VertexShader packedVertexShader(u"vs_packed.vso", true);
    const VertexShader hlslVertexShader(u"vs_swapped.hlsl", true);
    const PixelShader texturePixelShader(u"ps_texture.pso", true);
    const PixelShader packedPixelShader(u"ps_packed.pso", true);
    const PixelShader hlslPixelShader(u"ps_swapped.hlsl", true);
    const PixelShader hlslTexturePixelShader(u"ps_texture.hlsl", true);
    ASSERT_FALSE(packedVertexShader.isEmpty());
    ASSERT_FALSE(hlslVertexShader.isEmpty());
    ASSERT_FALSE(texturePixelShader.isEmpty());
    ASSERT_FALSE(packedPixelShader.isEmpty());
    ASSERT_FALSE(hlslPixelShader.isEmpty());
    ASSERT_FALSE(hlslTexturePixelShader.isEmpty());

    const std::vector<Pixel> builtIn = drawSprite(shaders().getBuiltinVS(0), shaders().getBuiltinPS(2));
    ASSERT_NE(builtIn[8 * 16 + 8], (Pixel{0, 0, 0, 0}));
    struct Pair
    {
        const char* name;
        const VertexShader& vertexShader;
        const PixelShader& pixelShader;
    };
    const Pair pairs[] = {
        {"packed bytecode, bytecode", packedVertexShader, texturePixelShader},
        {"packed bytecode, packed bytecode", packedVertexShader, packedPixelShader},
        {"packed bytecode, built-in 2", packedVertexShader, shaders().getBuiltinPS(2)},
        {"packed bytecode, HLSL of built-in 2", packedVertexShader, hlslTexturePixelShader},
        {"packed bytecode, HLSL reading TEXCOORD1", packedVertexShader, hlslPixelShader},
        {"HLSL, packed bytecode", hlslVertexShader, packedPixelShader},
        {"HLSL, HLSL reading TEXCOORD1", hlslVertexShader, hlslPixelShader},
        {"HLSL, built-in 2", hlslVertexShader, shaders().getBuiltinPS(2)},
    };
    for (const Pair& pair : pairs)
    {
        SCOPED_TRACE(pair.name);
        EXPECT_EQ(drawSprite(pair.vertexShader, pair.pixelShader), builtIn);
    }
    engine->test.log.clear();
}

// A pixel shader of COLOR0 alone: after a vertex shader that writes
// TEXCOORD0 first its registers do not line up.
constexpr const char* ColorOnlyPixelShaderSource = R"(
float4 PS(float4 position : SV_Position, float4 color : COLOR0) : SV_Target { return color; }
)";

TEST_F(DxbcShaderFilesOnWindowTest, APairWhoseVaryingsDoNotMeetIsRefusedNamingBothFilesAndTheVarying)
{
    test::WriteFileBytes(fs::current_path() / "vs_sprite.vso", test::DxbcSpriteVertexShader());
    test::WriteFileBytes(fs::current_path() / "ps_color_only.hlsl", ColorOnlyPixelShaderSource);
    test::WriteFileBytes(fs::current_path() / "ps_texture.hlsl", TexturePixelShaderSource);
    const VertexShader vertexShader(u"vs_sprite.vso", true);
    const PixelShader colorOnlyPixelShader(u"ps_color_only.hlsl", true);
    const PixelShader texturePixelShader(u"ps_texture.hlsl", true);
    ASSERT_FALSE(vertexShader.isEmpty());
    ASSERT_FALSE(colorOnlyPixelShader.isEmpty());
    ASSERT_FALSE(texturePixelShader.isEmpty());
    engine->test.log.clear();

    EXPECT_EQ(drawSprite(vertexShader, colorOnlyPixelShader), std::vector<Pixel>(16 * 16, Pixel{0, 0, 0, 0}));
    EXPECT_TRUE(engine->test.log.contains(
        LogLevel::Fail, u"VertexShader \"vs_sprite.vso\" and PixelShader \"ps_color_only.hlsl\" do not link: COLOR0 is "
                        u"read at location 0 component 0 and written at location 1 component 0: the registers of the "
                        u"two signatures do not line up"));
    engine->test.log.clear();

    // The 2D renderer refuses it as a custom shader, and takes one that meets.
    ISorvantRenderer2D* renderer = SorvantEngine::GetRenderer2D();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->pushCustomVS(vertexShader));
    EXPECT_FALSE(renderer->pushCustomPS(colorOnlyPixelShader));
    EXPECT_TRUE(renderer->pushCustomPS(texturePixelShader));
    renderer->popCustomPS();
    renderer->popCustomVS();
    renderer->reset();
}

} // namespace
} // namespace sorv
