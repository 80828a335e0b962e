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

class Renderer2DOnWindowTest : public test::GraphicsOnWindow
{
protected:
    ISorvantRenderer2D& renderer() { return *SorvantEngine::GetRenderer2D(); }

    // The frame's clear, then what was recorded on top of it.
    std::vector<uint8> drawFrame()
    {
        engine->graphics().clear();
        EXPECT_TRUE(engine->graphics().flush());
        EXPECT_TRUE(engine->graphics().present());
        return shown();
    }
};

TEST_F(Renderer2DOnWindowTest, AFilledRectCoversExactlyItsPixels)
{
    renderer().drawRect({10, 20, 30, 40}, Color{255, 0, 0, 255});
    const std::vector<uint8> pixels = drawFrame();
    for (const auto& [x, y] : {std::pair{10, 20}, std::pair{29, 20}, std::pair{10, 39}, std::pair{29, 39}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(255, 0, 0)) << x << ", " << y;
    }
    for (const auto& [x, y] : {std::pair{9, 20}, std::pair{30, 20}, std::pair{10, 19}, std::pair{10, 40}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(11, 22, 33)) << x << ", " << y;
    }
}

TEST_F(Renderer2DOnWindowTest, ATexturedRectShowsEachTexelStretchedOverItsQuarter)
{
    Image image(2, 2);
    image[0][0] = Color{255, 0, 0, 255};
    image[0][1] = Color{0, 255, 0, 255};
    image[1][0] = Color{0, 0, 255, 255};
    image[1][1] = Color{255, 255, 0, 255};
    const Texture texture(Array<Image>{image}, TextureOption::Unmipped);
    ASSERT_FALSE(texture.isEmpty());
    renderer().setSamplerState(1, 0, SamplerState::EdgeClampPoint);
    renderer().drawTexturedRect(texture, {100, 100, 140, 140}, {0, 0, 1, 1}, Color{255, 255, 255, 255});
    const std::vector<uint8> pixels = drawFrame();
    EXPECT_THAT(rgbAt(pixels, 105, 105), ElementsAre(255, 0, 0));
    EXPECT_THAT(rgbAt(pixels, 135, 105), ElementsAre(0, 255, 0));
    EXPECT_THAT(rgbAt(pixels, 105, 135), ElementsAre(0, 0, 255));
    EXPECT_THAT(rgbAt(pixels, 135, 135), ElementsAre(255, 255, 0));
    EXPECT_THAT(rgbAt(pixels, 140, 120), ElementsAre(11, 22, 33));
}

} // namespace
} // namespace sorv
