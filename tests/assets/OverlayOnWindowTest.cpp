// The print overlay on a real window through OpenGL, on the fake face:
// what a frame shows.
#include "engine/assets/CApplicationUtility.hpp"
#include "engine/text/CFont.hpp"
#include "tests/graphics/GraphicsOnWindow.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using platform::fonts::FakeFontState;

namespace {

using Rgb = std::array<uint8, 3>;

class OverlayOnWindowTest : public test::GraphicsOnWindow
{
};

} // namespace

TEST_F(OverlayOnWindowTest, APrintedLineShowsWhiteAtTenOverItsBlackShadowAtEleven)
{
    // A glyph 8 wide reaching from well above the line to its baseline:
    // whatever the ascent, its box covers (10, 10) to (17, 10).
    engine->test.fontFace->glyphs[u'M'] = FakeFontState::Box(8, 40, 0, 40, 10);
    ASSERT_TRUE(SorvantEngine::GetFont()->init());
    CApplicationUtility overlay([] { return Size{Width, Height}; });
    const Rgb background = rgbAt(drawFrame(), 300, 300);
    ASSERT_NE(background, (Rgb{0, 0, 0}));
    ASSERT_NE(background, (Rgb{255, 255, 255}));

    overlay.print(u"M");
    overlay.draw();
    const std::vector<uint8> pixels = drawFrame();
    EXPECT_EQ(rgbAt(pixels, 10, 10), (Rgb{255, 255, 255}));
    EXPECT_EQ(rgbAt(pixels, 17, 10), (Rgb{255, 255, 255}));
    EXPECT_EQ(rgbAt(pixels, 18, 10), (Rgb{0, 0, 0})); // the shadow's column beyond the text
    EXPECT_EQ(rgbAt(pixels, 19, 10), background);
    EXPECT_EQ(rgbAt(pixels, 9, 10), background);
}
