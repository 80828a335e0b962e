// The layout walk on the fake face: widths and lines of region, what draw
// queues, fitCount, the per-glyph function and bound texts.
#include "FontEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using platform::fonts::FakeFontState;

namespace {

class TextLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine.graphicsStarted);
        ASSERT_TRUE(engine.startFonts());
        // Size 10: cell 20. A: origin x 2, box 6, advance 10 (trail 2).
        // B: origin 0, box 8, advance 9 (trail 1). Space: advance 5.
        engine.face().glyphs[u'A'] = FakeFontState::Box(6, 10, 2, 10, 10);
        engine.face().glyphs[u'B'] = FakeFontState::Box(8, 12, 0, 12, 9);
        engine.face().glyphs[u' '] = FakeFontState::Blank(5);
        font = Font(10, u"Face");
    }

    Rect region(const String& text) { return engine.fonts().region(font.id(), text, 1.0); }

    test::FontEngine engine;
    Font font;
};

TEST_F(TextLayoutTest, RegionMeasuresWidthsAndLines)
{
    const struct
    {
        String text;
        int32 width;
        int32 lines;
    } cases[] = {
        {u"", 0, 1},
        {u"A", 6, 1},
        {u"A\n", 6, 1},
        {u"A\nB", 8, 2},
        {u"\n", 0, 1},
        {u"A\n\nB", 8, 3},
        {u"AB", 10 - 2 + 9 - 1, 1},      // both advances less A's origin and B's trail
        {u"AB ", 10 - 2 + 9 - 1 + 5, 1}, // the space keeps B's trail
        {u"AB\r", 10 - 2 + 9, 1},        // the CR folds the line width, trail included
        {u"\tA", 40 + 6 + 2, 1},         // a tab stop is 8 spaces; A is not at the line start
        {u"A\t", 40, 1},
        {u"A\tB", 40 + 8, 1},
        {u"\t\t", 80, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ToUTF8(c.text));
        EXPECT_EQ(region(c.text), (Rect{0, 0, c.width, c.lines * 20}));
    }
}

TEST_F(TextLayoutTest, RegionBeforeCachingEqualsDrawsWidthAfter)
{
    for (const String text : {u"AB", u"AB ", u"A\tB\nBA", u"xyzAAB\r", u" A", u"\x2603\xD83D\xDE00 q"})
    {
        SCOPED_TRACE(ToUTF8(text));
        const Font fresh(10, u"Face");
        const int renders = engine.face().renders;
        const Rect measured = engine.fonts().region(fresh.id(), text, 1.0);
        EXPECT_EQ(engine.face().renders, renders); // measuring renders nothing
        const RectF drawn = fresh.draw(text, {3.5, 7});
        EXPECT_EQ(drawn.w, measured.w);
        EXPECT_EQ(drawn.h, measured.h);
        EXPECT_EQ(engine.fonts().region(fresh.id(), text, 1.0), measured);
    }
}

TEST_F(TextLayoutTest, DrawPutsEachBlackBoxWhereTheWalkSays)
{
    const RectF r = font.draw(u"AB\nBA", {100, 50}, Color(1, 2, 3, 4));
    EXPECT_EQ(r, (RectF{100, 50, 9 + 10 - 2, 40})); // the wider second line
    const auto& drawn = engine.drawn();
    ASSERT_EQ(drawn.size(), 4u);
    // Ascent 16: A's box top is 6 below the line's top, B's 4.
    const float expected[][2] = {{100, 56}, {108, 54}, {100, 74}, {109 + 2, 76}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(drawn[i].rect.left, expected[i][0]) << i;
        EXPECT_EQ(drawn[i].rect.top, expected[i][1]) << i;
        EXPECT_EQ(drawn[i].color, Color(1, 2, 3, 4));
    }
    EXPECT_EQ(drawn[0].rect.right - drawn[0].rect.left, 6);
}

TEST_F(TextLayoutTest, DrawCenteredCentresTheRegion)
{
    engine.face().glyphs[u'W'] = FakeFontState::Box(101, 10, 0, 10, 101);
    const Font wide(10, u"Face");
    wide.drawCentered(u"W", {100, 100});
    ASSERT_EQ(engine.drawn().size(), 1u);
    EXPECT_EQ(engine.drawn()[0].rect.left, 50.0f);
    EXPECT_EQ(engine.drawn()[0].rect.top, 90.0f + 6);
}

TEST_F(TextLayoutTest, FitCountCountsTheUnitsOfTheFirstLineThatFit)
{
    const struct
    {
        String text;
        double width;
        int32 count;
    } cases[] = {
        {u"AB", 5, 0}, {u"AB", 8, 1}, {u"AB", 17, 2}, {u"AB\nAB", 1000, 3}, {u"\tA", 40, 1}, {u"", 10, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ToUTF8(c.text) + " " + std::to_string(c.width));
        EXPECT_EQ(font.fitCount(c.text, c.width), c.count);
    }
}

TEST_F(TextLayoutTest, TheGlyphFunctionSeesEachGlyphWithPixelsAndMayMoveIt)
{
    std::vector<int32> indices;
    const GlyphCallback lift = [&](GlyphDrawState& state)
    {
        indices.push_back(state.index);
        EXPECT_EQ(state.length, 5);
        state.position.y -= 100;
        state.color = Color(9, 9, 9, 9);
    };
    engine.fonts().drawWithGlyphCallback(font.id(), u"A B\tA", {0, 0}, lift, {});
    EXPECT_EQ(indices, (std::vector<int32>{0, 2, 4}));
    ASSERT_EQ(engine.drawn().size(), 3u);
    EXPECT_EQ(engine.drawn()[1].rect.top, 4.0f - 100);
    EXPECT_EQ(engine.drawn()[1].color, Color(9, 9, 9, 9));

    engine.drawn().clear();
    engine.fonts().drawWithGlyphCallback(font.id(), u"AB", {0, 0}, GlyphCallback(), {});
    EXPECT_EQ(engine.drawn().size(), 2u); // an empty function draws the text plainly
}

TEST_F(TextLayoutTest, ABoundTextKeepsItsFont)
{
    Font local(10, u"Face");
    const BoundText bound = local.bindText(2.5);
    const uint32 id = local.id();
    local.release();
    EXPECT_EQ(bound.text(), u"2.5");
    EXPECT_EQ(engine.fonts().familyName(id), u"Face");
    bound.draw({0, 0});
    EXPECT_EQ(engine.drawn().size(), 3u);
    EXPECT_EQ(font.bindText(-12).text(), u"-12");
}

TEST_F(TextLayoutTest, ASpaceWithoutAdvanceGivesTabsNoWidth)
{
    engine.face().glyphs[u' '] = FakeFontState::Blank(0);
    const Font noSpace(11, u"Face");
    // The last tab folds A's trail into the width, as a CR does.
    EXPECT_EQ(engine.fonts().region(noSpace.id(), u"\tA\t", 1.0).w, 8);
    EXPECT_EQ(noSpace.draw(u"\tA\t", {0, 0}).w, 8);
    EXPECT_EQ(noSpace.fitCount(u"\t\tA", 100), 3);
}

} // namespace
