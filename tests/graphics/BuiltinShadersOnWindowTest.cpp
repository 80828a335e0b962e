// The built-in shaders on OpenGL: every one compiles and links with each
// shader it is drawn with, and the 2D and full-screen ones draw what they
// should. (What the 3D shaders compute is checked with the 3D renderers.)
#include "ShadersOnWindow.hpp"

#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/D3D11SamplerState.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/InputLayout.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/graphics/renderer2d/Vertex2D.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using test::Pixel;
using test::Target;

using BuiltinShadersOnWindowTest = test::ShadersOnWindow;

// Compares the four channels one by one and allows each to be off by one step, since going between
// floats and 8 bit channels may round either way. For an expected 128, 127 and 129 pass and 130
// fails.
MATCHER_P(IsNear, expected, "")
{
    for (std::size_t i = 0; i < 4; ++i)
    {
        if (std::abs(int(arg[i]) - int(expected[i])) > 1)
        {
            return false;
        }
    }
    return true;
}

// Shaders that compile alone can still fail together, because OpenGL matches the outputs of one
// stage with the inputs of the next at link time. So each pair is bound and drawn, not just built.
TEST_F(BuiltinShadersOnWindowTest, EveryShaderLinksWithEachShaderItIsDrawnWith)
{
    // One vertex shader number with the numbers of the pixel shaders drawn with it.
    struct Pairing
    {
        uint32 vertexShader;
        std::vector<uint32> pixelShaders;
    };
    // A new built-in shader needs an entry here. The rows make 29 pairs of 27 different pixel
    // shaders, as 20 and 21 are drawn with both vertex shader 5 and 6.
    const Pairing pairings[] = {
        {0, {0, 1, 2, 3, 4}},                         // 2D
        {1, {5, 6, 7, 8, 9, 10, 19, 23, 24, 25, 26}}, // full-screen passes
        {2, {11, 12}},                                // G-buffer
        {3, {13}},                                    // shadow map
        {4, {14, 15, 16, 17, 18}},                    // deferred lighting
        {5, {20, 21}},                                // forward, lit
        {6, {20, 21}},                                // forward, unlit
        {7, {22}},                                    // forward lines
    };
    const Target target = makeTarget(4, 4, gpu::Format::R8G8B8A8_Unorm);
    context->iaSetPrimitiveTopology(gpu::PrimitiveTopology::TriangleList);
    // A set, so that pixel shaders 20 and 21, drawn twice, count once.
    std::set<uint32> drawn;
    for (const Pairing& pairing : pairings)
    {
        shaders().setBuiltinVS(pairing.vertexShader);
        for (uint32 pixelShader : pairing.pixelShaders)
        {
            SCOPED_TRACE(::testing::Message() << "VS " << pairing.vertexShader << ", PS " << pixelShader);
            shaders().setBuiltinPS(pixelShader);
            // A shader that was not made ends the test here, before a draw without it.
            ASSERT_TRUE(context->state().vertexShader);
            ASSERT_TRUE(context->state().pixelShader);
            drawInto(target, 3);
            drawn.insert(pixelShader);
        }
    }
    // The numbers 0 to 26 are each drawn at least once; a number dropped from the table fails
    // here.
    EXPECT_EQ(drawn.size(), 27u);
    // This test reads no pixel back, so the queued commands are handed on explicitly.
    context->flush();
}

// Draws a square from pixel 2 to pixel 6 of an 8 x 8 target with each sprite shader, then reads
// two pixels inside it and two just outside. This checks the transform and the colours in one
// draw.
TEST_F(BuiltinShadersOnWindowTest, SpritesAreDrawnInPixelsWithTheirColourAndTexture)
{
    // The offsets must match the layout of Vertex2D: two position floats fill bytes 0 to 7, two
    // texture floats 8 to 15, and the four colour bytes start at 16.
    const Array<InputElementDesc> elements = {
        {"POSITION", 0, gpu::Format::R32G32_Float, 0, 0, gpu::InputClassification::PerVertex, 0},
        {"TEXCOORD", 0, gpu::Format::R32G32_Float, 0, 8, gpu::InputClassification::PerVertex, 0},
        {"COLOR", 0, gpu::Format::R8G8B8A8_Unorm, 0, 16, gpu::InputClassification::PerVertex, 0},
    };
    const InputLayout layout(elements, shaders().getBuiltinVS(0));
    ASSERT_FALSE(layout.isEmpty());
    SorvantEngine::GetInputLayout()->set(layout);
    // Pixels of an 8 x 8 target to clip space.
    const ShaderConstants::Sprite transform{{{2.0f / 8, 0, -1, 1}, {0, -2.0f / 8, 0, 1}}};
    // The size is set before the update, which takes just that many bytes. With this transform,
    // pixel (2, 2) lands at 2 * 2/8 - 1 = -0.5 and 1 - 2 * 2/8 = 0.5, and pixel (6, 6) at (0.5,
    // -0.5): y is turned over.
    ConstantBufferBase constants;
    ASSERT_TRUE(constants.setSize(sizeof(transform)));
    ASSERT_TRUE(constants.update(&transform, sizeof(transform)));
    shaders().setConstantBuffer(0, 0, constants);
    shaders().setBuiltinVS(0);
    engine->graphics().getSamplerState().setPS(0, SamplerState::RepeatPoint);
    context->iaSetPrimitiveTopology(gpu::PrimitiveTopology::TriangleList);

    struct Case
    {
        uint32 pixelShader;
        gpu::Format textureFormat;
        std::vector<uint8> texel;
        Color vertexColor;
        Pixel expected;
    };
    // Shader 0 must ignore the texture, as its empty texel would otherwise wipe out the red.
    // Shader 2 multiplies: a white vertex gives the texel itself, and (255, 128, 0) times (0, 255,
    // 255) gives (0, 128, 0).
    const Case cases[] = {
        {0, gpu::Format::R8G8B8A8_Unorm, {0, 0, 0, 0}, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {2, gpu::Format::R8G8B8A8_Unorm, {0, 255, 128, 255}, {255, 255, 255, 255}, {0, 255, 128, 255}},
        {2, gpu::Format::R8G8B8A8_Unorm, {0, 255, 255, 255}, {255, 128, 0, 255}, {0, 128, 0, 255}},
        // Glyphs: the vertex colour with the texel as alpha.
        {4, gpu::Format::A8_Unorm, {128}, {0, 0, 255, 255}, {0, 0, 255, 128}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pixelShader);
        const auto texture = makeTexture(c.textureFormat, c.texel);
        ASSERT_TRUE(texture);
        context->psSetShaderResources(0, std::array{texture});
        shaders().setBuiltinPS(c.pixelShader);
        // Two triangles that share the diagonal from (6, 2) to (2, 6).
        const std::vector<Vertex2D> vertices = {{2, 2, 0, 0, c.vertexColor}, {6, 2, 1, 0, c.vertexColor},
                                                {2, 6, 0, 1, c.vertexColor}, {2, 6, 0, 1, c.vertexColor},
                                                {6, 2, 1, 0, c.vertexColor}, {6, 6, 1, 1, c.vertexColor}};
        bindVertices(vertices);

        const Target target = makeTarget(8, 8, gpu::Format::R8G8B8A8_Unorm);
        // Cleared to zero, so that a pixel the square does not cover reads as zero below.
        context->clearRenderTargetView(*target.view, {0, 0, 0, 0});
        drawInto(target, 6);
        // Pixel (3, 3) lies in the first triangle and (5, 5) in the second, so a lost triangle is
        // noticed. Pixels 1 and 6 are the nearest ones outside the edges at 2 and 6.
        EXPECT_THAT(pixelAt(target, 3, 3), IsNear(c.expected));
        EXPECT_THAT(pixelAt(target, 5, 5), IsNear(c.expected));
        EXPECT_THAT(pixelAt(target, 1, 3), IsNear(Pixel{0, 0, 0, 0}));
        EXPECT_THAT(pixelAt(target, 6, 6), IsNear(Pixel{0, 0, 0, 0}));
    }
}

TEST_F(BuiltinShadersOnWindowTest, FullScreenPassesCopyResolveAndEncode)
{
    // The expected values are worked out here on the CPU: linear(128) is 56 and encoded(128) is
    // 186, while 255 stays 255 in both directions.
    const auto linear = [](uint8 c) { return static_cast<uint8>(std::lround(std::pow(c / 255.0, 2.2) * 255)); };
    const auto encoded = [](uint8 c) { return static_cast<uint8>(std::lround(std::pow(c / 255.0, 0.454545) * 255)); };
    // The alpha of 200 shows which passes keep alpha: only shader 23 is expected to, the others
    // write 255.
    const Pixel source{128, 64, 255, 200};

    struct Case
    {
        uint32 pixelShader;
        uint32 samples;
        Pixel expected;
    };
    const Case cases[] = {
        {5, 1, {128, 64, 255, 255}},
        {8, 1, {linear(128), linear(64), 255, 255}},
        {23, 1, {encoded(128), encoded(64), 255, 200}},
        // The software renderer offers 4 samples, not 2: a mean of two of them.
        {6, 4, {128, 64, 255, 255}},
        {7, 4, {128, 64, 255, 255}},
        {10, 4, {linear(128), linear(64), 255, 255}},
    };
    shaders().setBuiltinVS(1);
    engine->graphics().getSamplerState().setPS(0, SamplerState::EdgeClampPoint);
    context->iaSetPrimitiveTopology(gpu::PrimitiveTopology::TriangleList);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pixelShader);
        // The input is filled by a clear, so all samples of a pixel hold the same colour. A
        // resolve then gives the source colour however many samples it averages.
        const Target input = makeTarget(4, 4, gpu::Format::R8G8B8A8_Unorm, c.samples);
        ASSERT_TRUE(input.view && input.resource);
        context->clearRenderTargetView(
            *input.view, {source[0] / 255.0f, source[1] / 255.0f, source[2] / 255.0f, source[3] / 255.0f});
        const Target output = makeTarget(4, 4, gpu::Format::R8G8B8A8_Unorm);
        context->psSetShaderResources(0, std::array{input.resource});
        shaders().setBuiltinPS(c.pixelShader);
        drawInto(output, 3);
        // Unbound again before the next pass renders into a new input.
        context->psSetShaderResources(0, std::array<std::shared_ptr<gpu::ShaderResourceView>, 1>{});
        // Opposite corners, to show that the single triangle of three vertices covers the whole
        // target.
        EXPECT_THAT(pixelAt(output, 0, 0), IsNear(c.expected));
        EXPECT_THAT(pixelAt(output, 3, 3), IsNear(c.expected));
    }
}

} // namespace
} // namespace sorv
