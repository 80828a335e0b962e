// The 2D renderer on a real window through OpenGL: a filled rectangle and
// a textured one probed pixel by pixel.
#include "GraphicsOnWindow.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantRenderer2D.hpp"
#include "engine/graphics/image/Image.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorv
{
namespace
{

using ::testing::ElementsAre;

// Each test records its drawing first and then calls drawFrame(), which clears, flushes, presents
// and returns the window's pixels. Pixels left alone keep the background 11, 22, 33, which is what
// the probes outside a shape look for.
class Renderer2DOnWindowTest : public test::GraphicsOnWindow
{
protected:
    ISorvantRenderer2D& renderer() { return *SorvantEngine::GetRenderer2D(); }

    // The frame's clear, then what was recorded on top of it.
    std::vector<uint8> drawFrame()
    {
        // The clear comes after the renderer's calls and still ends up beneath them, because
        // recorded drawing is carried out only at the flush.
        engine->graphics().clear();
        EXPECT_TRUE(engine->graphics().flush());
        EXPECT_TRUE(engine->graphics().present());
        return shown();
    }
};

TEST_F(Renderer2DOnWindowTest, AFilledRectCoversExactlyItsPixels)
{
    // The four numbers are edges, not a size, and the right and bottom ones are exclusive: columns
    // 10 to 29 and rows 20 to 39 are filled.
    renderer().drawRect({10, 20, 30, 40}, Color{255, 0, 0, 255});
    const std::vector<uint8> pixels = drawFrame();
    for (const auto& [x, y] : {std::pair{10, 20}, std::pair{29, 20}, std::pair{10, 39}, std::pair{29, 39}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(255, 0, 0)) << x << ", " << y;
    }
    // One probe just beyond each side: left, right, top and bottom.
    for (const auto& [x, y] : {std::pair{9, 20}, std::pair{30, 20}, std::pair{10, 19}, std::pair{10, 40}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(11, 22, 33)) << x << ", " << y;
    }
}

TEST_F(Renderer2DOnWindowTest, ATexturedRectShowsEachTexelStretchedOverItsQuarter)
{
    Image image(2, 2);
    // The first index is the row, so [0][1] is the top-right texel and [1][0] the bottom-left.
    image[0][0] = Color{255, 0, 0, 255};
    image[0][1] = Color{0, 255, 0, 255};
    image[1][0] = Color{0, 0, 255, 255};
    image[1][1] = Color{255, 255, 0, 255};
    const Texture texture(Array<Image>{image}, TextureOption::Unmipped);
    ASSERT_FALSE(texture.isEmpty());
    // Point sampling keeps neighbouring texels from blending. Each texel covers 20 by 20 pixels,
    // with the seams at 120, so the probes at 105 and 135 lie well inside their quarters.
    renderer().setSamplerState(1, 0, SamplerState::EdgeClampPoint);
    renderer().drawTexturedRect(texture, {100, 100, 140, 140}, {0, 0, 1, 1}, Color{255, 255, 255, 255});
    const std::vector<uint8> pixels = drawFrame();
    EXPECT_THAT(rgbAt(pixels, 105, 105), ElementsAre(255, 0, 0));
    EXPECT_THAT(rgbAt(pixels, 135, 105), ElementsAre(0, 255, 0));
    EXPECT_THAT(rgbAt(pixels, 105, 135), ElementsAre(0, 0, 255));
    EXPECT_THAT(rgbAt(pixels, 135, 135), ElementsAre(255, 255, 0));
    // Column 140 is the exclusive right edge and already background.
    EXPECT_THAT(rgbAt(pixels, 140, 120), ElementsAre(11, 22, 33));
}

TEST_F(Renderer2DOnWindowTest, AOnePixelLineAtAHalfPixelOffsetCoversExactlyItsRow)
{
    // A line of width 1 centred on 30.5 spans 30 to 31, which is exactly pixel row 30. Centred on
    // a whole number it would straddle two rows.
    renderer().drawLine({20, 30.5f}, {60, 30.5f}, 1, Color{0, 255, 0, 255}, Color{0, 255, 0, 255});
    const std::vector<uint8> pixels = drawFrame();
    for (int x = 20; x < 60; x += 13)
    {
        EXPECT_THAT(rgbAt(pixels, x, 30), ElementsAre(0, 255, 0)) << x;
        EXPECT_THAT(rgbAt(pixels, x, 29), ElementsAre(11, 22, 33)) << x;
        EXPECT_THAT(rgbAt(pixels, x, 31), ElementsAre(11, 22, 33)) << x;
    }
    EXPECT_THAT(rgbAt(pixels, 59, 30), ElementsAre(0, 255, 0));
    EXPECT_THAT(rgbAt(pixels, 61, 30), ElementsAre(11, 22, 33));
}

TEST_F(Renderer2DOnWindowTest, ARectOutlineFramesTheRectangleFromOutside)
{
    // The outline lies outside the rectangle: width 2 gives columns and rows 98 to 99 and 120 to
    // 121.
    renderer().drawRectOutline({100, 100, 120, 120}, 2, Color{255, 255, 0, 255});
    const std::vector<uint8> pixels = drawFrame();
    for (const auto& [x, y] : {std::pair{98, 98}, std::pair{99, 110}, std::pair{120, 110}, std::pair{121, 121},
                               std::pair{110, 98}, std::pair{110, 121}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(255, 255, 0)) << x << ", " << y;
    }
    // Pixels 100 and 119 are the rectangle's own first and last and stay background; 97 and 122
    // lie just beyond the outline.
    for (const auto& [x, y] : {std::pair{97, 110}, std::pair{100, 110}, std::pair{110, 110}, std::pair{119, 119},
                               std::pair{122, 110}, std::pair{110, 122}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(11, 22, 33)) << x << ", " << y;
    }
}

TEST_F(Renderer2DOnWindowTest, SmallAndLargeCirclesFillTheirDiscs)
{
    renderer().drawCircle({200, 150}, 20, CircleDrawMode::Auto, Color{255, 0, 255, 255});
    // With Auto the mode is left to the renderer, so a radius of 20 and one of 100 are both drawn
    // to cover its two ways of making a disc.
    renderer().drawCircle({450, 300}, 100, CircleDrawMode::Auto, Color{255, 0, 255, 255});
    const std::vector<uint8> pixels = drawFrame();
    // The textured disc and the fan alike fill the middle and leave the corners of their squares.
    for (const auto& [x, y] : {std::pair{200, 150}, std::pair{185, 150}, std::pair{450, 300}, std::pair{545, 300}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(255, 0, 255)) << x << ", " << y;
    }
    // The first probe is 18 pixels off the centre both ways, about 25.5 away: outside the radius
    // of 20 but inside the square around it. The last is 90 off both ways, about 127 against 100.
    for (const auto& [x, y] : {std::pair{182, 132}, std::pair{218, 168}, std::pair{360, 210}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(11, 22, 33)) << x << ", " << y;
    }
}

} // namespace
} // namespace sorv
