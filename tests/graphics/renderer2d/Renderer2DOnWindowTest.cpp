// The 2D renderer on a real window through OpenGL, probed pixel by pixel:
// filled and textured rectangles, alpha blending, an alpha-only texture
// tinted by the vertex colour, quads of a custom vertex shader, the
// single-sampled and the multisampled scene on its way to the window,
// stencil-only drawing, and frames of many batches.
#include "tests/graphics/GraphicsOnWindow.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11MultiSample.hpp"
#include "engine/graphics/DynamicTexture.hpp"
#include "engine/graphics/VertexShader.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/image/Image.hpp"
#include "platform/gpu/ShaderCode.hpp"
#include "tests/support/Colors.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace sorv {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::Ge;
using ::testing::Le;

using test::Green;
using test::Red;

// Each channel within 2 of the expected value (blending rounds).
auto NearRgb(int r, int g, int b)
{
    // The bounds are ints, so an expected 0 gives a lower bound of -2 instead of wrapping round as
    // a uint8 would.
    return ElementsAre(AllOf(Ge(r - 2), Le(r + 2)), AllOf(Ge(g - 2), Le(g + 2)), AllOf(Ge(b - 2), Le(b + 2)));
}

class Renderer2DOnWindowTest : public test::GraphicsOnWindow
{
protected:
    // Looked up on every call, so no test holds on to a renderer across restartMultisampled().
    ISorvantRenderer2D& renderer() { return *SorvantEngine::GetRenderer2D(); }
};

TEST_F(Renderer2DOnWindowTest, AFilledRectCoversExactlyItsPixels)
{
    // The right and bottom edges are exclusive: the rectangle covers columns 10 to 29 and rows 20
    // to 39.
    renderer().drawRect({10, 20, 30, 40}, Color{255, 0, 0, 255});
    const std::vector<uint8> pixels = drawFrame();
    for (const auto& [x, y] : {std::pair{10, 20}, std::pair{29, 20}, std::pair{10, 39}, std::pair{29, 39}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(255, 0, 0)) << x << ", " << y;
    }
    // One pixel beyond each of the four sides, where the window's background of (11, 22, 33) must
    // still show.
    for (const auto& [x, y] : {std::pair{9, 20}, std::pair{30, 20}, std::pair{10, 19}, std::pair{10, 40}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(11, 22, 33)) << x << ", " << y;
    }
}

TEST_F(Renderer2DOnWindowTest, ATexturedRectShowsEachTexelStretchedOverItsQuarter)
{
    Image image(2, 2);
    // Images are indexed by row, then column, so image[0][1] is the top right texel and must
    // appear at (135, 105).
    image[0][0] = Color{255, 0, 0, 255};
    image[0][1] = Color{0, 255, 0, 255};
    image[1][0] = Color{0, 0, 255, 255};
    image[1][1] = Color{255, 255, 0, 255};
    const Texture texture(Array<Image>{image}, TextureOption::Unmipped);
    ASSERT_FALSE(texture.isEmpty());
    // Point sampling keeps every quarter a single colour, which lets the probes below compare
    // exactly. Filtering would mix neighbouring texels.
    renderer().setSamplerState(1, 0, SamplerState::EdgeClampPoint);
    renderer().drawTexturedRect(texture, {100, 100, 140, 140}, {0, 0, 1, 1}, Color{255, 255, 255, 255});
    const std::vector<uint8> pixels = drawFrame();
    EXPECT_THAT(rgbAt(pixels, 105, 105), ElementsAre(255, 0, 0));
    EXPECT_THAT(rgbAt(pixels, 135, 105), ElementsAre(0, 255, 0));
    EXPECT_THAT(rgbAt(pixels, 105, 135), ElementsAre(0, 0, 255));
    EXPECT_THAT(rgbAt(pixels, 135, 135), ElementsAre(255, 255, 0));
    EXPECT_THAT(rgbAt(pixels, 140, 120), ElementsAre(11, 22, 33));
}

TEST_F(Renderer2DOnWindowTest, AOnePixelLineAtAHalfPixelOffsetCoversExactlyItsRow)
{
    // With a thickness of 1 around y = 30.5 the line spans y 30 to 31, which is row 30 alone. On a
    // whole y it would straddle two rows.
    renderer().drawLine({20, 30.5f}, {60, 30.5f}, 1, Color{0, 255, 0, 255}, Color{0, 255, 0, 255});
    const std::vector<uint8> pixels = drawFrame();
    for (int x = 20; x < 60; x += 13)
    {
        EXPECT_THAT(rgbAt(pixels, x, 30), ElementsAre(0, 255, 0)) << x;
        EXPECT_THAT(rgbAt(pixels, x, 29), ElementsAre(11, 22, 33)) << x;
        EXPECT_THAT(rgbAt(pixels, x, 31), ElementsAre(11, 22, 33)) << x;
    }
    EXPECT_THAT(rgbAt(pixels, 59, 30), ElementsAre(0, 255, 0));
    // The line's end reaches half its thickness further, to x = 60.5. That is the very centre of
    // pixel 60, so the probe skips it and takes 61.
    EXPECT_THAT(rgbAt(pixels, 61, 30), ElementsAre(11, 22, 33));
}

TEST_F(Renderer2DOnWindowTest, ARectOutlineFramesTheRectangleFromOutside)
{
    renderer().drawRectOutline({100, 100, 120, 120}, 2, Color{255, 255, 0, 255});
    const std::vector<uint8> pixels = drawFrame();
    // The frame is 2 wide outside the rectangle, so it takes columns and rows 98, 99, 120 and 121,
    // corners included.
    for (const auto& [x, y] : {std::pair{98, 98}, std::pair{99, 110}, std::pair{120, 110}, std::pair{121, 121},
                               std::pair{110, 98}, std::pair{110, 121}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(255, 255, 0)) << x << ", " << y;
    }
    // The inside from 100 to 119 stays unpainted, and so does the first pixel beyond the frame, 97
    // or 122.
    for (const auto& [x, y] : {std::pair{97, 110}, std::pair{100, 110}, std::pair{110, 110}, std::pair{119, 119},
                               std::pair{122, 110}, std::pair{110, 122}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(11, 22, 33)) << x << ", " << y;
    }
}

TEST_F(Renderer2DOnWindowTest, SmallAndLargeCirclesFillTheirDiscs)
{
    renderer().drawCircle({200, 150}, 20, CircleDrawMode::Auto, Color{255, 0, 255, 255});
    renderer().drawCircle({450, 300}, 100, CircleDrawMode::Auto, Color{255, 0, 255, 255});
    const std::vector<uint8> pixels = drawFrame();
    // The textured disc and the fan alike fill the middle and leave the corners of their squares.
    for (const auto& [x, y] : {std::pair{200, 150}, std::pair{185, 150}, std::pair{450, 300}, std::pair{545, 300}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(255, 0, 255)) << x << ", " << y;
    }
    // These points lie inside the squares round the circles but outside the discs: (182, 132) is
    // 18 off in both directions, about 25.5 from a centre whose radius is 20, and (360, 210) is
    // about 127 from one whose radius is 100.
    for (const auto& [x, y] : {std::pair{182, 132}, std::pair{218, 168}, std::pair{360, 210}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(11, 22, 33)) << x << ", " << y;
    }
}

TEST_F(Renderer2DOnWindowTest, AHalfTransparentRectBlendsOverWhatIsBelow)
{
    renderer().drawRect({10, 10, 30, 30}, Red);
    renderer().drawRect({20, 10, 40, 30}, Color{0, 0, 255, 128});
    const std::vector<uint8> pixels = drawFrame();
    // An alpha byte of 128 is slightly more than half, about 0.502. Over red that gives 255 * (1 -
    // a) = 127 of red and 255 * a = 128 of blue.
    const double a = 128 / 255.0;
    EXPECT_THAT(rgbAt(pixels, 25, 20),
                NearRgb(static_cast<int>(255 * (1 - a) + 0.5), 0, static_cast<int>(255 * a + 0.5)));
    // Column 35 lies beyond the red rectangle, so the blue mixes with the background instead and
    // comes to about (5, 11, 144).
    EXPECT_THAT(rgbAt(pixels, 35, 20),
                NearRgb(static_cast<int>(11 * (1 - a) + 0.5), static_cast<int>(22 * (1 - a) + 0.5),
                        static_cast<int>(33 * (1 - a) + 255 * a + 0.5)))
        << "over the background";
    EXPECT_THAT(rgbAt(pixels, 15, 20), ElementsAre(255, 0, 0));
}

TEST_F(Renderer2DOnWindowTest, AnAlphaOnlyTextureTakesItsColourFromTheVertices)
{
    // Three texels over 30 pixels make bands of 10 columns, probed at 105, 115 and 125: opaque,
    // about half and fully transparent. The texture is one row high, so the size of the array
    // serves for both size arguments.
    const uint8 alphas[3] = {255, 128, 0};
    const DynamicTexture texture(3, 1, alphas, sizeof(alphas), sizeof(alphas), TextureFormat::A8_Unorm);
    ASSERT_FALSE(texture.isEmpty());
    ASSERT_EQ(texture.format(), TextureFormat::A8_Unorm);
    renderer().setSamplerState(1, 0, SamplerState::EdgeClampPoint);
    renderer().drawTexturedRect(texture, {100, 100, 130, 110}, {0, 0, 1, 1}, Green);
    const std::vector<uint8> pixels = drawFrame();
    const double a = 128 / 255.0;
    EXPECT_THAT(rgbAt(pixels, 105, 105), ElementsAre(0, 255, 0));
    // The texture supplies only the coverage and the vertex the green, so the middle band is green
    // at alpha 128 over the background, about (5, 139, 16).
    EXPECT_THAT(rgbAt(pixels, 115, 105),
                NearRgb(static_cast<int>(11 * (1 - a) + 0.5), static_cast<int>(22 * (1 - a) + 255 * a + 0.5),
                        static_cast<int>(33 * (1 - a) + 0.5)));
    EXPECT_THAT(rgbAt(pixels, 125, 105), ElementsAre(11, 22, 33));
}

// Quad k of this shader covers pixels x 20k + 10 to 20k + 20, y 10 to 20,
// made from the vertex id alone (four vertices a quad).
constexpr char QuadsFromVertexIds[] = R"(//! stage vertex
#version 450 core
layout(location = 1) out vec4 vColor;

void main()
{
    const int quad = gl_VertexID / 4;
    const int corner = gl_VertexID % 4;
    const vec2 pixel = vec2(10 + 20 * quad + 10 * (corner & 1), 10 + 10 * (corner >> 1));
    gl_Position = vec4(pixel.x / 320.0 - 1.0, 1.0 - pixel.y / 240.0, 0.0, 1.0);
    vColor = vec4(0.0, 1.0, 0.0, 1.0);
}
)";

TEST_F(Renderer2DOnWindowTest, QuadsOfACustomVertexShaderNeedNoVertexData)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the next one loads it by name.
    std::ofstream("quads.vs", std::ios::binary) << platform::gpu::PackShaderContainer(QuadsFromVertexIds);
    const VertexShader quads(u"quads.vs", true);
    ASSERT_FALSE(quads.isEmpty());
    ASSERT_TRUE(renderer().pushCustomVS(quads));
    ASSERT_TRUE(renderer().drawQuads(2));
    // Has to come before the rectangle below, which needs the renderer's own vertex shader and
    // real vertex data again.
    renderer().popCustomVS();
    renderer().drawRect({100, 100, 110, 110}, Red);
    const std::vector<uint8> pixels = drawFrame();
    // Two quads run through vertex ids 0 to 7 and cover columns 10 to 19 and 30 to 39. A third
    // would cover 50 to 59, which is why column 55 is probed too.
    EXPECT_THAT(rgbAt(pixels, 15, 15), ElementsAre(0, 255, 0));
    EXPECT_THAT(rgbAt(pixels, 35, 15), ElementsAre(0, 255, 0));
    EXPECT_THAT(rgbAt(pixels, 25, 15), ElementsAre(11, 22, 33)) << "between the two quads";
    EXPECT_THAT(rgbAt(pixels, 55, 15), ElementsAre(11, 22, 33)) << "no third quad";
    EXPECT_THAT(rgbAt(pixels, 105, 105), ElementsAre(255, 0, 0)) << "the sprite path works again afterwards";
}

// A rectangle whose left edge halves a column of pixels: one sample per
// pixel takes the column whole or not at all; four samples resolve to a mix.
TEST_F(Renderer2DOnWindowTest, TheSceneReachesTheWindowCopiedOrResolvedByItsSampleCount)
{
    ASSERT_EQ(engine->graphics().getMultiSample().count, 1u);
    // The left edge at 10.5 passes exactly through the centres of the pixels in column 10.
    renderer().drawRect({10.5f, 10, 30, 30}, Red);
    std::vector<uint8> pixels = drawFrame();
    EXPECT_THAT(rgbAt(pixels, 20, 20), ElementsAre(255, 0, 0));
    // With the sample right on the edge, either outcome is accepted, but a blend of the two
    // colours is not.
    const auto edge = rgbAt(pixels, 10, 20);
    EXPECT_TRUE(edge == (std::array<uint8, 3>{255, 0, 0}) || edge == (std::array<uint8, 3>{11, 22, 33}))
        << int(edge[0]) << ", " << int(edge[1]) << ", " << int(edge[2]);

    // The sample count is checked again after the restart, since the mixed edge below can only
    // appear with several samples per pixel.
    restartMultisampled();
    ASSERT_EQ(engine->graphics().getMultiSample().count, 4u);
    renderer().drawRect({10.5f, 10, 30, 30}, Red);
    pixels = drawFrame();
    EXPECT_THAT(rgbAt(pixels, 20, 20), ElementsAre(255, 0, 0));
    EXPECT_THAT(rgbAt(pixels, 9, 20), ElementsAre(11, 22, 33));
    // With one, two or three of the four samples covered, red resolves to about 72, 133 or 194, so
    // 60 to 200 takes any partial cover and shuts out pure background (11) and pure red (255).
    // Green and blue can only fall below the background's values, as red adds nothing to them.
    EXPECT_THAT(rgbAt(pixels, 10, 20), ElementsAre(AllOf(Ge(60), Le(200)), Le(22), Le(33)))
        << "the edge column is a mix of red and the background";
}

TEST_F(Renderer2DOnWindowTest, AStencilOnlyRectWritesNoColourButMarksTheStencil)
{
    const DepthStencilState increment{DepthStencilState::NoDepth, StencilState(StencilPreset::Increment)};
    // Stays set for the following frame as well: the first rectangle of that frame is drawn
    // without setting it again.
    renderer().setDepthStencilState(increment);
    renderer().drawRect({10, 10, 30, 30}, Red);
    std::vector<uint8> pixels = drawFrame();
    EXPECT_THAT(rgbAt(pixels, 20, 20), ElementsAre(11, 22, 33));

    // The same again, then a larger rect that passes only where the
    // stencil holds 1: test on, EQUAL on both faces, every operation KEEP.
    const DepthStencilState equalToReference{DepthStencilState::NoDepth, StencilState(0x11311301u)};
    // This adds 1 to the stencil a second time, so the EQUAL test against 1 below passes only if
    // the first frame's mark was cleared in between. Left over, it would make the value 2 and hide
    // the green.
    renderer().drawRect({10, 10, 30, 30}, Red);
    renderer().setDepthStencilState(equalToReference);
    renderer().setStencilReference(1);
    renderer().drawRect({0, 0, 50, 50}, Green);
    pixels = drawFrame();
    EXPECT_THAT(rgbAt(pixels, 20, 20), ElementsAre(0, 255, 0));
    // Both remaining probes lie inside the green rectangle but outside the marked square, where
    // the stencil holds 0 and the test fails.
    EXPECT_THAT(rgbAt(pixels, 40, 40), ElementsAre(11, 22, 33));
    EXPECT_THAT(rgbAt(pixels, 5, 20), ElementsAre(11, 22, 33));
}

// Frames of one-pixel rectangles, each its own colour: 40,000 take three
// batches, each in its own buffer pair; the later frames of 1,000 append
// behind the data there, run past the end of a pair into the next and
// start a pair again. Every pixel shows the rectangle drawn on it.
TEST_F(Renderer2DOnWindowTest, EveryRectOfAFrameOfManyBatchesShowsItsOwnColour)
{
    // 200 by 200 is 40,000 pixels, so the largest frame fills the square exactly and the smaller
    // ones leave part of it as background.
    constexpr int Side = 200;
    // The index is split over red and green, low byte first: i = 1000 gives red 232 and green 3.
    // Indices stay below 65,536, so no two rectangles of a frame share a colour. Blue marks the
    // frame and goes up in steps of 40 to 160, which keeps it within a byte and apart from the
    // background's 33.
    const auto colourOf = [](int frame, int i) {
        return Color{static_cast<uint8>(i & 255), static_cast<uint8>((i >> 8) & 255), static_cast<uint8>(frame * 40)};
    };
    int frame = 0;
    for (const int count : {40000, 1000, 16000, 1000, 1000})
    {
        for (int i = 0; i < count; ++i)
        {
            const float x = static_cast<float>(i % Side);
            const float y = static_cast<float>(i / Side);
            renderer().drawRect({x, y, x + 1, y + 1}, colourOf(frame, i));
        }
        const std::vector<uint8> pixels = drawFrame();
        int wrong = 0;
        for (int i = 0; i < Side * Side; ++i)
        {
            // Pixels past the count must be background, so rectangles left over from an earlier,
            // larger frame count as wrong too.
            const Color c = i < count ? colourOf(frame, i) : Color{11, 22, 33, 255};
            // Mismatches are added up and checked once per frame, so a broken frame gives one
            // message instead of up to 40,000.
            wrong += rgbAt(pixels, i % Side, i / Side) == std::array<uint8, 3>{c.r, c.g, c.b} ? 0 : 1;
        }
        EXPECT_EQ(wrong, 0) << "frame " << frame << " of " << count;
        ++frame;
    }
}

} // namespace
} // namespace sorv
