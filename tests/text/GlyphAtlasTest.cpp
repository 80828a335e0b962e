// The glyph atlas on the fake face: where glyphs are packed, how the atlas
// grows and restarts, and what the texels hold.
#include "FontEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using platform::fonts::FakeFontState;
using platform::fonts::FakeGlyph;

namespace {

class GlyphAtlasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine.graphicsStarted);
        ASSERT_TRUE(engine.startFonts());
    }

    // The slice's rectangle in atlas pixels.
    static Rect cellOf(const TextureSlice& slice)
    {
        const double w = slice.texture.width();
        const double h = slice.texture.height();
        return Rect{int32(std::lround(slice.uvLeft * w)), int32(std::lround(slice.uvTop * h)),
                    int32(std::lround((slice.uvRight - slice.uvLeft) * w)),
                    int32(std::lround((slice.uvBottom - slice.uvTop) * h))};
    }
    TextureSlice slice(const Font& font, char16_t ch) { return engine.fonts().glyphSlice(font.id(), ch); }

    test::FontEngine engine;
};

TEST_F(GlyphAtlasTest, GlyphsArePackedInRowsThreeColumnsApart)
{
    // Size 8: cell 16, ascent 13, a 160-high atlas.
    engine.face().glyphs[u'A'] = FakeFontState::Box(300, 10, 1, 10, 302);
    engine.face().glyphs[u'B'] = FakeFontState::Box(300, 8, 0, 8, 300);
    const Font font(8, u"Face");
    font.draw(u"AAABBBB", {0, 0}); // each glyph once
    EXPECT_EQ(cellOf(slice(font, u'A')), (Rect{0, 3, 300, 10}));
    EXPECT_EQ(cellOf(slice(font, u'B')), (Rect{303, 5, 300, 8}));
    font.draw(u"CDE", {0, 0}); // C (default 2 x 2 box) still fits the first row
    EXPECT_EQ(cellOf(slice(font, u'C')).x, 606);
    engine.face().glyphs[u'F'] = FakeFontState::Box(500, 4, 0, 4, 500);
    font.draw(u"F", {0, 0});
    EXPECT_EQ(cellOf(slice(font, u'F')), (Rect{0, 16 + 9, 500, 4})); // the next row, tmHeight lower
    EXPECT_EQ(slice(font, u'F').texture.height(), 160);
}

TEST_F(GlyphAtlasTest, BlanksAndControlsTakeNoRoom)
{
    const Font font(8, u"Face");
    font.draw(u"A", {0, 0});
    const TextureSlice space = slice(font, u' ');
    EXPECT_EQ(space.width, 4); // the space's advance, no height
    EXPECT_EQ(space.height, 0);
    for (const char16_t control : {u'\t', u'\r', u'\n'})
    {
        const TextureSlice s = slice(font, control);
        EXPECT_EQ(s.width, 0);
        EXPECT_EQ(s.uvLeft, 0.0f);
        EXPECT_EQ(s.uvTop, 0.0f);
    }
    EXPECT_EQ(cellOf(slice(font, u'B')).x, 4 + 3); // after A, as if no blank had come
}

TEST_F(GlyphAtlasTest, AFullAtlasGrowsAndOldSlicesKeepTheOldTexture)
{
    engine.face().glyphs[u'A'] = FakeFontState::Box(1000, 100, 0, 10, 1000);
    engine.face().glyphs[u'B'] = FakeFontState::Box(1000, 100, 0, 10, 1000);
    const Font font(8, u"Face");
    font.draw(u"A", {0, 0});
    const TextureSlice old = slice(font, u'A');
    ASSERT_EQ(old.texture.height(), 160);
    font.draw(u"AB", {0, 0}); // B needs a second row: 160 grows to 240
    const TextureSlice a = slice(font, u'A');
    const TextureSlice b = slice(font, u'B');
    EXPECT_EQ(a.texture.height(), 240);
    EXPECT_NE(a.texture.id(), old.texture.id());
    EXPECT_EQ(b.texture.id(), a.texture.id());
    EXPECT_EQ(cellOf(a).y, 3);
    EXPECT_EQ(cellOf(b).y, 103 + 3);      // its row starts below A's cell, which reaches past the row
    EXPECT_EQ(old.texture.height(), 160); // still alive
    EXPECT_FALSE(engine.texels(old.texture).empty());
}

TEST_F(GlyphAtlasTest, TheAtlasStaysWithinTheTextureLimitAndATooLargeTextEnds)
{
    String text;
    for (char16_t c = u'a'; c < u'a' + 40; ++c)
    {
        engine.face().glyphs[c] = FakeFontState::Box(1000, 1000, 0, 200, 1000);
        text.push_back(c);
    }
    const Font font(128, u"Face");
    font.draw(text, {0, 0});
    const TextureSlice first = slice(font, u'a');
    EXPECT_EQ(first.texture.height(), AtlasMaxHeight);
    // The glyphs that fit were drawn; the rest drew nothing and left no entry.
    EXPECT_GE(engine.drawn().size(), 10u);
    EXPECT_LT(engine.drawn().size(), 40u);
}

TEST_F(GlyphAtlasTest, CoverageReachesTheAtlasInTheFontsRendering)
{
    FakeGlyph half = FakeFontState::Box(2, 1, 0, 1, 3);
    half.coverage = {255, 100};
    engine.face().glyphs[u'A'] = half;
    const struct
    {
        FontVariant variant;
        std::vector<uint8> texels;
    } cases[] = {
        {FontVariant::Plain, {255, 99}}, // levels 0..64, then v x 255 / 64
        {FontVariant::Aliased, {255, 0}},
    };
    for (const auto& c : cases)
    {
        const Font font(8, u"Face", c.variant);
        font.draw(u"A", {0, 0});
        const TextureSlice s = slice(font, u'A');
        const Rect cell = cellOf(s);
        const std::span<uint8> texels = engine.texels(s.texture);
        const std::size_t at = std::size_t(cell.y) * 1024 + std::size_t(cell.x);
        EXPECT_EQ(std::vector<uint8>(texels.begin() + at, texels.begin() + at + 2), c.texels);
        // Nothing outside the glyph's cell: a new atlas is zeroed.
        EXPECT_EQ(std::count_if(texels.begin(), texels.end(), [](uint8 v) { return v != 0; }),
                  std::count_if(c.texels.begin(), c.texels.end(), [](uint8 v) { return v != 0; }));
    }
}

TEST_F(GlyphAtlasTest, AGlyphRisingAboveItsRowIsPlacedAndDrawn)
{
    // Ascent 26 at size 16; the glyph's top is 32 above the baseline.
    engine.face().glyphs[u'A'] = FakeFontState::Box(10, 36, 0, 32, 12);
    const Font font(16, u"Face");
    const RectF drawn = font.draw(u"AB", {0, 0});
    ASSERT_EQ(engine.drawn().size(), 2u);
    EXPECT_EQ(engine.drawn()[0].rect.top, -6.0f); // still 32 above the baseline on screen
    EXPECT_EQ(engine.drawn()[0].rect.bottom, 30.0f);
    EXPECT_EQ(cellOf(slice(font, u'A')).y, 0);
    EXPECT_GT(drawn.w, 12);
}

} // namespace
