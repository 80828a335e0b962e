// Text on a real window through OpenGL, on the fake face's boxes: pixel
// probes of what a frame shows.
#include "engine/text/CFont.hpp"
#include "engine/text/Font.hpp"
#include "tests/graphics/GraphicsOnWindow.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using platform::fonts::FakeFontState;

namespace {

using Rgb = std::array<uint8, 3>;

class TextOnWindowTest : public test::GraphicsOnWindow
{
protected:
    void SetUp() override
    {
        GraphicsOnWindow::SetUp();
        if (HasFatalFailure())
        {
            return;
        }
        face().glyphs[u'A'] = FakeFontState::Box(6, 10, 2, 10, 10);
        face().glyphs[u'B'] = FakeFontState::Box(8, 12, 0, 12, 9);
        face().glyphs[u'O'] = FakeFontState::Box(32, 32, 0, 40, 40); // four-times scale
        ASSERT_TRUE(SorvantEngine::GetFont()->init());
        background = rgbAt(drawFrame(), 630, 470);
    }

    platform::fonts::FakeFontState& face() { return *engine->test.fontFace; }

    Rgb background{};
};

TEST_F(TextOnWindowTest, GlyphsShowTheirTintInsideTheirBoxesOnly)
{
    const Font font(10, u"Face");
    const RectF r = font.draw(u"AB", {100, 100}, Color(255, 0, 0, 255));
    const std::vector<uint8> pixels = drawFrame();
    // Ascent 16: A's box is (100, 106) 6 x 10, B's (108, 104) 8 x 12.
    EXPECT_EQ(rgbAt(pixels, 103, 110), (Rgb{255, 0, 0}));
    EXPECT_EQ(rgbAt(pixels, 112, 110), (Rgb{255, 0, 0}));
    EXPECT_EQ(rgbAt(pixels, 106, 110), background); // between the boxes
    for (int x = 95; x < 125; ++x)
    {
        EXPECT_EQ(rgbAt(pixels, x, 99), background) << x;                 // above the rectangle
        EXPECT_EQ(rgbAt(pixels, x, int(100 + r.h) + 1), background) << x; // below it
    }
    EXPECT_EQ(rgbAt(pixels, 99, 110), background);
    EXPECT_EQ(rgbAt(pixels, int(100 + r.w), 110), background);
}

TEST_F(TextOnWindowTest, AnOutlinedGlyphIsWhiteInsideAndRingedInBlack)
{
    const Font font(10, u"Face", FontVariant::Outlined);
    font.draw(u"O", {200, 200});
    const std::vector<uint8> pixels = drawFrame();
    // Ascent 64 / 4 = 16, top 16 - 10 = 6: a 9 x 9 cell at (200, 206).
    EXPECT_EQ(rgbAt(pixels, 204, 210), (Rgb{255, 255, 255}));
    EXPECT_EQ(rgbAt(pixels, 200, 206), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgbAt(pixels, 220, 210), background);
    EXPECT_EQ(rgbAt(pixels, 204, 200), background);
}

TEST_F(TextOnWindowTest, TextOnBothSidesOfAGrowthInOneFrameShows)
{
    const Font font(8, u"Face");
    font.draw(u"A", {10, 10}, Color(0, 255, 0, 255));
    face().glyphs[u'W'] = FakeFontState::Box(1000, 100, 0, 10, 1000);
    face().glyphs[u'M'] = FakeFontState::Box(1000, 100, 0, 10, 1000);
    font.draw(u"WM", {0, 100}, Color(0, 0, 255, 255)); // grows the atlas
    font.draw(u"B", {300, 10}, Color(255, 0, 0, 255));
    const std::vector<uint8> pixels = drawFrame();
    // Ascent 13: A's box (10, 13) 6 x 10 from the first atlas.
    EXPECT_EQ(rgbAt(pixels, 12, 18), (Rgb{0, 255, 0}));
    EXPECT_EQ(rgbAt(pixels, 500, 150), (Rgb{0, 0, 255}));
    EXPECT_EQ(rgbAt(pixels, 303, 15), (Rgb{255, 0, 0}));
}

} // namespace
