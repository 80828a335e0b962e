// Outlined fonts and text put into images, on the fake face: cell sizes,
// the 4 x 4 reduction, the pixel rules and clipping at the image's edges.
#include "FontEngine.hpp"
#include "engine/image/Image.hpp"
#include "engine/text/TextPixels.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using platform::fonts::FakeFontState;
using platform::fonts::FakeGlyph;
using platform::fonts::OutlineMark;

namespace {

const Color White{255, 255, 255, 255};
const Color Black{0, 0, 0, 255};

class OutlinedTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // started engine and font component.
        ASSERT_TRUE(engine.graphicsStarted);
        ASSERT_TRUE(engine.startFonts());
        // At the four-times scale (size 10: cell 80, ascent 64).
        engine.face().glyphs[u'O'] = FakeFontState::Box(16, 16, 4, 40, 40);
    }

    // The pen belongs to the font's id, so it is set right after the font is made and before a
    // test asks for a glyph. The other outline fields keep their defaults.
    Font outlined(double thickness)
    {
        Font font(10, u"Face", FontVariant::Outlined);
        FontOutline outline;
        outline.thickness = thickness;
        engine.fonts().setOutline(font.id(), outline);
        return font;
    }

    test::FontEngine engine;
};

TEST_F(OutlinedTextTest, ThePenGrowsTheCellInWholeCells)
{
    // The box is 16 x 16 at the four-times scale, where thickness 1 adds 4 and thickness 2 adds 8:
    // (16 + 8) / 4 = 6.
    const struct
    {
        double thickness;
        double w, h;
    } cases[] = {
        {1.0, 5, 5},  // (16 + 4) / 4
        {0.1, 4, 4},  // pen 0
        {-3.0, 4, 4}, // counts as 0
        {2.0, 6, 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.thickness);
        const Font font = outlined(c.thickness);
        const TextureSlice slice = engine.fonts().glyphSlice(font.id(), u'O');
        EXPECT_EQ(slice.width, c.w);
        EXPECT_EQ(slice.height, c.h);
    }
    const Font font = outlined(1.0);
    EXPECT_EQ(font.height(), 80); // the four-times font's
    // The region is in finished pixels, unlike the height above: two lines of 80 / 4 = 20 make 40.
    EXPECT_EQ(font.region(u"O\nO").h, 40);
}

TEST_F(OutlinedTextTest, CellsAreReducedIntoFinishedColours)
{
    FontOutline outline;
    // Lays the marks out run by run. The counts in each call must add up to 16, one whole 4 x 4
    // cell, since OutlinedCell reads from this buffer with 4 marks to a row.
    const auto cellOf = [&](std::initializer_list<std::pair<OutlineMark, int>> counts)
    {
        std::vector<OutlineMark> marks;
        for (const auto& [mark, n] : counts)
        {
            marks.insert(marks.end(), std::size_t(n), mark);
        }
        return OutlinedCell(marks.data(), 4, 0, 0, outline);
    };
    EXPECT_EQ(cellOf({{OutlineMark::Fill, 16}}), White);
    EXPECT_EQ(cellOf({{OutlineMark::Stroke, 16}}), Black);
    EXPECT_EQ(cellOf({{OutlineMark::Background, 16}}), Color(0, 0, 0, 0));
    // Next to bare background the cell takes the outline's black, not the fill's white, and only
    // the alpha tells that half of it is covered.
    EXPECT_EQ(cellOf({{OutlineMark::Fill, 8}, {OutlineMark::Background, 8}}), Color(0, 0, 0, 128));
    // Half of 255 cut to a whole number is 127 for the white share, and two such halves give an
    // alpha of 254, not 255.
    EXPECT_EQ(cellOf({{OutlineMark::Fill, 8}, {OutlineMark::Stroke, 8}}), Color(127, 127, 127, 254));
}

TEST_F(OutlinedTextTest, TheAtlasHoldsAWhiteInteriorInABlackRing)
{
    const Font font = outlined(1.0);
    font.draw(u"O", {0, 0});
    const TextureSlice slice = engine.fonts().glyphSlice(font.id(), u'O');
    const std::span<uint8> texels = engine.texels(slice.texture);
    // The slice holds fractions of a 1024 x 160 atlas. Rounding, not truncating, keeps a product
    // just under a whole number from landing one texel short.
    const int32 x = int32(std::lround(slice.uvLeft * 1024));
    const int32 y = int32(std::lround(slice.uvTop * 160));
    const auto at = [&](int32 i, int32 j)
    {
        const uint8* p = texels.data() + (std::size_t(y + j) * 1024 + std::size_t(x + i)) * 4;
        return Color(p[0], p[1], p[2], p[3]);
    };
    // Thickness 1 makes the glyph 5 x 5 finished texels, so (2, 2) is its centre and (0, 0) a
    // corner of the ring.
    EXPECT_EQ(at(2, 2), White);
    EXPECT_EQ(at(0, 0), Black);
    EXPECT_EQ(at(5, 5), Color(0, 0, 0, 0)); // beyond the cell: the atlas started zeroed
}

TEST_F(OutlinedTextTest, BlendingLaysTheColourOverAndKeepsAlpha)
{
    engine.face().glyphs[u'A'] = FakeFontState::Box(2, 1, 0, 10, 3, 255);
    const Font plain(10, u"Face");
    Image image(4, 4, Black);
    // The result is the text's full extent, not the part that fitted: 20 high in an image of 4
    // rows, and 2 wide because the last advance of 3 loses its trailing 1.
    const Rect r = engine.fonts().blendTextIntoImage(plain.id(), image, u"A", {1, 0}, {1.0, Color(255, 255, 255, 128)});
    EXPECT_EQ(r, (Rect{1, 0, 2, 20}));
    // Ascent 16: the box's row is 6.
    EXPECT_EQ(image[0][1], Black);
    Image tall(4, 8, Black);
    engine.fonts().blendTextIntoImage(plain.id(), tall, u"A", {1, 0}, {1.0, Color(255, 255, 255, 128)});
    // White at alpha 128 over black gives 255 * 128 / 255 = 128, while the image's own alpha stays
    // 255.
    EXPECT_EQ(tall[6][1], Color(128, 128, 128, 255));
    EXPECT_EQ(tall[6][2], Color(128, 128, 128, 255));
    EXPECT_EQ(tall[6][3], Black);
}

TEST_F(OutlinedTextTest, WritingReplacesEveryPixelOfTheBox)
{
    FakeGlyph glyph = FakeFontState::Box(2, 1, 0, 16, 3);
    // The left pixel is inked and the right one bare. The origin of 16 equals the ascent, so the
    // box lands on row 0 of the one-row image.
    glyph.coverage = {255, 0};
    engine.face().glyphs[u'A'] = glyph;
    const Font plain(10, u"Face");
    Image image(3, 1, Color(9, 9, 9, 9));
    engine.fonts().writeTextIntoImage(plain.id(), image, u"A", {0, 0}, {1.0, Color(10, 20, 30, 200)});
    EXPECT_EQ(image[0][0], Color(10, 20, 30, 200));
    EXPECT_EQ(image[0][1], Color(10, 20, 30, 0)); // no ink: transparent
    EXPECT_EQ(image[0][2], Color(9, 9, 9, 9));
}

TEST_F(OutlinedTextTest, TextBeyondTheEdgesChangesOnlyPixelsInside)
{
    engine.face().glyphs[u'A'] = FakeFontState::Box(6, 6, 0, 16, 7);
    const Font plain(10, u"Face");
    const Font ring = outlined(1.0);
    // The first two places cut the text at an edge; the last two put it wholly outside.
    for (const Point pos : {Point{-4, -3}, Point{2, 1}, Point{-100, -100}, Point{100, 100}})
    {
        for (const bool blend : {true, false})
        {
            Image image(4, 4, Black);
            const auto into = [&](const Font& font)
            {
                return blend ? engine.fonts().blendTextIntoImage(font.id(), image, u"AA", pos, {1.0, White})
                             : engine.fonts().writeTextIntoImage(font.id(), image, u"AA", pos, {1.0, White});
            };
            // The first advance of 7 plus the second box of 6, the same at each place, because
            // clipping does not shorten the measured width.
            EXPECT_EQ(into(plain).w, 13);
            into(ring);
            // At (-4, -3) the first 6 x 6 box covers columns -4 to 1 and rows -3 to 2, so row 0,
            // column 1 is inked.
            if (pos.x == -4 && blend)
            {
                EXPECT_EQ(image[0][1], White); // the visible part of the cut glyph, at its own place
            }
            if (pos.x == 100)
            {
                EXPECT_EQ(image[3][3], Black);
            }
        }
    }
}

TEST_F(OutlinedTextTest, AHalfCoveredOutlinedEdgeCountsItsCoverageOnce)
{
    FontOutline outline;
    outline.outline = White;
    const std::vector<OutlineMark> marks = []
    {
        std::vector<OutlineMark> m(16, OutlineMark::Fill);
        std::fill(m.begin() + 8, m.end(), OutlineMark::Background);
        return m;
    }();
    const Color cell = OutlinedCell(marks.data(), 4, 0, 0, outline);
    Color pixel = Black;
    BlendCell(pixel, cell, White);
    // Half coverage gives 128. Counting it in both the cell's colour and its alpha would leave
    // about 64.
    EXPECT_EQ(pixel, Color(128, 128, 128, 255));
    Color written = Black;
    WriteCell(written, cell, Color(255, 255, 255, 255));
    EXPECT_EQ(written, Color(255, 255, 255, 128));
}

TEST_F(OutlinedTextTest, AnOutlinedTabStepsAsOnScreen)
{
    const Font font = outlined(1.0);
    Image image(1, 1);
    const int32 inImage = engine.fonts().writeTextIntoImage(font.id(), image, u"\t", {0, 0}, {}).w;
    EXPECT_EQ(inImage, font.draw(u"\t", {0, 0}).w);
    // The equality above would also hold if both widths were 0.
    EXPECT_GT(inImage, 0);
}

} // namespace
