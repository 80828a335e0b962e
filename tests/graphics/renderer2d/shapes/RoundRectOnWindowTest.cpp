// A rounded rectangle on a real window through OpenGL: the nine-slice of
// the circle texture fills the middle and the edges and leaves the far
// corners clear.
#include "tests/graphics/GraphicsOnWindow.hpp"

#include "engine/graphics/renderer2d/shapes/RoundRect.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace sorv {
namespace {

using ::testing::ElementsAre;

using RoundRectOnWindowTest = test::GraphicsOnWindow;

TEST_F(RoundRectOnWindowTest, TheCornersAreCutAwayAndTheRestIsFilled)
{
    RoundRect{20, 20, 100, 60, 20}.draw(Color{255, 0, 0, 255});
    const std::vector<uint8> pixels = drawFrame();
    // Well inside: the middle cell and the middle of each edge cell.
    for (const auto& [x, y] : {std::pair{70, 50}, std::pair{25, 50}, std::pair{114, 50}, std::pair{70, 24},
                               std::pair{70, 75}, std::pair{30, 30}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(255, 0, 0)) << x << ", " << y;
    }
    // The four corners of the rectangle lie outside the arcs.
    for (const auto& [x, y] : {std::pair{21, 21}, std::pair{118, 21}, std::pair{21, 78}, std::pair{118, 78}})
    {
        EXPECT_THAT(rgbAt(pixels, x, y), ElementsAre(11, 22, 33)) << x << ", " << y;
    }
}

} // namespace
} // namespace sorv
