// Line strings on a real window through OpenGL: a thick closed ring probed
// pixel by pixel, its mitred corners filled to the corner of the band.
#include "tests/graphics/GraphicsOnWindow.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace sorv {
namespace {

using ::testing::ElementsAre;

using Renderer2DPathsOnWindowTest = test::GraphicsOnWindow;

TEST_F(Renderer2DPathsOnWindowTest, AThickClosedLineStringCoversItsBandAndLeavesItsInsideClear)
{
    const std::vector<Vec2> square{{20, 20}, {60, 20}, {60, 60}, {20, 60}};
    SorvantEngine::GetRenderer2D()->drawLineString(square.data(), 4, {}, 4.0f, Color{255, 0, 0, 255}, true);
    const std::vector<uint8> pixels = drawFrame();
    // The band runs from 18 to 22 along each side.
    for (const auto& [x, y] : {std::pair{40, 18}, std::pair{40, 21}, std::pair{61, 40}, std::pair{18, 18},
                               std::pair{61, 61}, std::pair{21, 40}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(255, 0, 0)) << x << ", " << y;
    }
    for (const auto& [x, y] :
         {std::pair{40, 17}, std::pair{40, 22}, std::pair{40, 40}, std::pair{62, 40}, std::pair{17, 17}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(11, 22, 33)) << x << ", " << y;
    }
}

} // namespace
} // namespace sorv
