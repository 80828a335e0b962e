// Sizes and clear colours of the render targets.
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/TextureData11.hpp"

#include <gtest/gtest.h>

namespace sorv {
namespace {

TEST(TargetRulesTest, RenderScaleSizeShrinksBySquareRootAndStaysAtLeastFour)
{
    EXPECT_EQ(RenderScaleSize({640, 480}, 100), Size(640, 480));
    // The percentage is one of area: 25 halves each side. At 50 the factor is 0.707, so 10 becomes
    // 7 and 1 is raised to 4; at 100 the size stays, even below four.
    EXPECT_EQ(RenderScaleSize({640, 480}, 25), Size(320, 240));
    EXPECT_EQ(RenderScaleSize({10, 1}, 50), Size(7, 4));
    EXPECT_EQ(RenderScaleSize({1, 1}, 100), Size(1, 1));
}

TEST(TargetRulesTest, CompositeIsClearedWithTheBackgroundAndItsLumaRoot)
{
    const ColorF composite = CompositeClearColor(D3D11RenderTarget::DefaultBackgroundColor);
    EXPECT_DOUBLE_EQ(composite.r, 11 / 255.0);
    // 0.2798 squared is 0.0783, the background's luma.
    EXPECT_NEAR(composite.a, 0.2798, 0.0001);
}

TEST(TargetRulesTest, SrgbTargetsAreClearedWithTheLinearColour)
{
    const ColorF linear = ClearColorFor(TextureFormat::R8G8B8A8_Unorm_SRGB, {0.5, 0.5, 0.5, 0.5});
    // 0.2176 is 0.5 to the power 2.2; the piecewise sRGB curve would give 0.2140. Alpha is not
    // converted.
    EXPECT_NEAR(linear.r, 0.2176, 0.0001);
    EXPECT_NEAR(linear.b, 0.2176, 0.0001);
    EXPECT_DOUBLE_EQ(linear.a, 0.5);
    EXPECT_DOUBLE_EQ(ClearColorFor(TextureFormat::R8G8B8A8_Unorm, {0.5, 0.5, 0.5, 1}).r, 0.5);
}

TEST(TargetRulesTest, ImageMipChainStopsAtTheFirstSideOfOne)
{
    EXPECT_EQ(MipChainLength(1, 1), 1u);
    EXPECT_EQ(MipChainLength(256, 128), 8u);
    // 300 x 7, 150 x 3, 75 x 1.
    EXPECT_EQ(MipChainLength(300, 7), 3u);
}

} // namespace
} // namespace sorv
