// The print overlay: its line rules on their own, and the component
// drawing on the fake face into the capturing renderer.
#include "engine/assets/CApplicationUtility.hpp"
#include "engine/assets/OverlayText.hpp"
#include "tests/assets/AssetEngine.hpp"
#include "tests/support/StringPrinter.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace sorv;

namespace {

// Checks the print overlay in two layers: first the rules that break, drop, count and join lines,
// with no engine, and then the component that draws them. The drawing tests print into the
// overlay, draw, and take the glyph rectangles out of a capturing renderer, so a check sees only
// what was drawn since the last one. With one shadow per glyph, the expected numbers are twice the
// glyphs shown.
std::vector<size_t> LineLengths(const OverlayText& text)
{
    std::vector<size_t> lengths;
    for (const String& line : text.lines())
    {
        lengths.push_back(line.length());
    }
    return lengths;
}

String Letters(size_t count)
{
    return String(std::u16string(count, u'a'));
}

} // namespace

TEST(OverlayTextTest, LinesEndAtLineFeedsAndAtTheWidthLimit)
{
    // 70 letters at a limit of 64 leave 64 + 6, and 25 at a limit of 10 leave 10 + 10 + 5. A line
    // ends as soon as it is full, so a line feed right after the 64th letter ends another, empty
    // line.
    const struct
    {
        int32 windowWidth;
        String text;
        std::vector<size_t> lines;
        size_t current;
    } cases[] = {
        {1024, Letters(70), {64}, 6}, {100, Letters(25), {10, 10}, 5},         // the limit is 10, not 6
        {0, Letters(12), {10}, 2},    {1024, Letters(64) + u"\n", {64, 0}, 0}, // a full line, then an empty one
        {1024, u"ab\ncd", {2}, 2},    {1024, u"\n\n", {0, 0}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ToUTF8(c.text) + " at " + std::to_string(c.windowWidth));
        OverlayText text;
        text.print(c.text, OverlayText::LineLimit(c.windowWidth));
        EXPECT_EQ(LineLengths(text), c.lines);
        EXPECT_EQ(text.currentLine().length(), c.current);
    }
}

TEST(OverlayTextTest, TheHundredAndFirstLineDropsTheFirst)
{
    OverlayText text;
    for (int i = 0; i <= 100; ++i)
    {
        text.print(Format(i) + u"\n", 64);
    }
    ASSERT_EQ(text.lines().size(), 100u);
    EXPECT_EQ(text.lines().front(), u"1");
    EXPECT_EQ(text.lines().back(), u"100");
}

TEST(OverlayTextTest, VisibleLinesFitTheWindowAndAreAtLeastFive)
{
    // 768 / 22 gives 34 whole lines, but 33 are expected, so some of the height is held back. A
    // font height of zero or less gives the least count of five instead of a division.
    const struct
    {
        int32 windowHeight;
        int32 fontHeight;
        int32 visible;
    } cases[] = {{768, 22, 33}, {100, 22, 5}, {0, 22, 5}, {768, 0, 5}, {768, -4, 5}, {1030, 1, 1000}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(OverlayText::VisibleLines(c.windowHeight, c.fontHeight), c.visible)
            << c.windowHeight << " / " << c.fontHeight;
    }
}

TEST(OverlayTextTest, TheJoinedTextIsTheNewestLinesThenTheUnfinishedOne)
{
    OverlayText text;
    for (int i = 0; i < 40; ++i)
    {
        text.print(Format(i) + u"\n", 64);
    }
    text.print(u"now", 64);
    // Holds old text to show that join replaces it. The 3 counts finished lines alone, so the
    // unfinished one comes on top as a fourth.
    String joined = u"old";
    text.join(3, joined);
    EXPECT_EQ(joined, u"37\n38\n39\nnow");
    text.clear();
    text.join(3, joined);
    EXPECT_EQ(joined, u"");
}

namespace {

class OverlayTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(engine.started); }

    // Glyph rectangles drawn since the last call.
    std::vector<test::CapturingRenderer2D::TexturedRect> drawn()
    {
        // The swap hands over the list and leaves the renderer's empty.
        std::vector<test::CapturingRenderer2D::TexturedRect> rects;
        rects.swap(engine.renderer->texturedRects);
        return rects;
    }
    size_t fontsMade() const { return engine.test.fontFace->requests.size(); }

    test::AssetEngine engine;
    Size client{1024, 768};
    // Reads client on every call, so a test can resize the window between two draws. Declared
    // after the engine, the overlay is destroyed before it.
    CApplicationUtility overlay{[this] { return client; }};
};

} // namespace

TEST_F(OverlayTest, TheFontIsMadeAtTheFirstDrawWithSomethingToShowAndOnlyThen)
{
    const size_t before = fontsMade();
    overlay.draw();
    // Empty text counts as nothing to show, so no font is asked for.
    overlay.print(u"");
    overlay.draw();
    EXPECT_EQ(fontsMade(), before);
    EXPECT_TRUE(drawn().empty());

    overlay.print(u"A");
    overlay.draw();
    overlay.draw();
    EXPECT_EQ(fontsMade(), before + 1);
}

TEST_F(OverlayTest, TheTextIsDrawnInWhiteAtTenOverItsBlackShadowAtEleven)
{
    overlay.print(u"A");
    overlay.draw();
    const auto rects = drawn();
    ASSERT_EQ(rects.size(), 2u);
    // The shadow has to come first, or it would cover the text.
    EXPECT_EQ(rects[0].color, Color(0, 0, 0, 255));
    EXPECT_EQ(rects[1].color, Color(255, 255, 255, 255));
    EXPECT_EQ(rects[0].rect.left - rects[1].rect.left, 1.0f);
    EXPECT_EQ(rects[0].rect.top - rects[1].rect.top, 1.0f);
    // The unfinished line stays and is drawn again.
    overlay.draw();
    EXPECT_EQ(drawn().size(), 2u);
}

TEST_F(OverlayTest, OnlyTheLinesThatFitTheWindowAreDrawn)
{
    for (int i = 0; i < 40; ++i)
    {
        overlay.print(u"A\n");
    }
    overlay.draw();
    // "Meiryo" is the fake face at 11: 22 pixels high, 33 lines in 768.
    EXPECT_EQ(drawn().size(), 2u * 33);
    // Five lines of 22 pixels need 110, far more than 40, but five are still drawn.
    client = {1024, 40};
    overlay.draw();
    EXPECT_EQ(drawn().size(), 2u * 5);
}

TEST_F(OverlayTest, ALabelIsDrawnByOneDrawOnlyAndClearKeepsIt)
{
    overlay.print(u"AAA");
    overlay.addLabel(u"AB", {300, 200}, false);
    overlay.addLabel(u"B", {500, 200}, true);
    overlay.clear();
    overlay.draw();
    // Two labels of three glyphs, each with its shadow; the cleared text is gone.
    const auto rects = drawn();
    EXPECT_EQ(rects.size(), 6u);
    overlay.draw();
    EXPECT_TRUE(drawn().empty());
}
