// What one GUI records into the frame's draw list: the frame parts in
// order, the title's shortening, the background texture's modes, the plain
// widgets and the debug outlines.
#include "engine/graphics/Texture.hpp"
#include "engine/gui/GUIHorizontalLine.hpp"
#include "engine/gui/GUIText.hpp"
#include "engine/image/Image.hpp"
#include "tests/gui/FixedWidget.hpp"
#include "tests/gui/GuiEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using test::FixedWidget;

namespace {

// Reduces a frame to its sequence of shapes. Comparing that with ASSERT_EQ first also fixes the
// number of records, so the indexing that follows stays in range.
std::vector<GUIShape> ShapesOf(const std::vector<GUIDrawRecord>& records)
{
    std::vector<GUIShape> shapes;
    for (const GUIDrawRecord& r : records)
    {
        shapes.push_back(r.shape);
    }
    return shapes;
}

class GuiDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_engine.start()); }

    // A GUI at (40, 30) holding one fixed widget of that size.
    GUI makeGUI(const GUIAppearance& appearance, Size widget = {100, 30})
    {
        GUI gui{appearance};
        gui.setPos(40, 30);
        gui.add(std::make_shared<FixedWidget>(widget));
        return gui;
    }
    // The result refers to the engine's live draw list, so read it before the next frame is run.
    // The check is an EXPECT because a fatal gtest assertion can only stand in a function
    // returning void.
    const std::vector<GUIDrawRecord>& frame()
    {
        EXPECT_TRUE(m_engine.frame());
        return m_engine.drawn();
    }

    test::GuiEngine m_engine{true};
};

TEST_F(GuiDrawingTest, NothingIsDrawnWithoutWidgetsOrWhenHiddenWhileADisabledGUIIsDrawn)
{
    GUI empty{GUIAppearance()};
    // This also switches the title bar on, so the empty frame below is due to the missing widgets
    // alone.
    empty.setTitle(u"title");
    EXPECT_TRUE(frame().empty()) << "no widgets: not even the shadow or the title bar";

    // The empty GUI above stays alive for the rest of the test but records nothing, so the counts
    // below belong to the second GUI.
    GUIAppearance appearance;
    appearance.hasTitle = true;
    GUI gui = makeGUI(appearance);
    const std::size_t shown = frame().size();
    EXPECT_GT(shown, 0u);
    gui.appearance().enabled = false;
    EXPECT_EQ(frame().size(), shown) << "disabled but shown";
    gui.appearance().shown = false;
    EXPECT_TRUE(frame().empty());
    // Has the same effect as setting the shown field, which the line above cleared.
    gui.show(true);
    EXPECT_EQ(frame().size(), shown);
}

TEST_F(GuiDrawingTest, TheFramePartsComeInOrderRoundedOrSquare)
{
    GUIAppearance appearance;
    appearance.hasTitle = true;
    GUI gui = makeGUI(appearance); // (40, 30, 120, 78), title 28 high
    // Checked completely before the loop below, whose frames change the list this refers to.
    const auto& rounded = frame();
    const std::vector<GUIShape> roundedShapes{
        GUIShape::BoxShadow,      GUIShape::RoundRect,    GUIShape::RoundRectOutline,
        GUIShape::TopRoundedRect, GUIShape::GradientRect, GUIShape::Text,
        GUIShape::Line,           GUIShape::FillRect};
    ASSERT_EQ(ShapesOf(rounded), roundedShapes);
    // Against the GUI's (40, 30, 120, 78), the shadow starts 2 lower, is 1 wider and 1 less high.
    EXPECT_EQ(rounded[0].rect, (RectF{40, 32, 121, 77})) << "shadow";
    EXPECT_EQ(rounded[0].offset, (Vec2{0, 5}));
    EXPECT_EQ(rounded[0].blur, 20.0);
    EXPECT_EQ(rounded[0].spread, 2.0);
    EXPECT_EQ(rounded[0].shadowColor, (ColorF{0.0, 0.0, 0.0, 0.6}));
    EXPECT_EQ(rounded[1].rect, (RectF{40, 30, 120, 78}));
    EXPECT_EQ(rounded[1].radius, 8.0);
    EXPECT_EQ(rounded[1].color, Color(242, 242, 242, 255));
    EXPECT_EQ(rounded[2].inner, 0.0);
    EXPECT_EQ(rounded[2].outer, 1.0);
    EXPECT_EQ(rounded[2].color, Color(90, 90, 90, 70));
    EXPECT_EQ(rounded[3].rect, (RectF{40, 30, 120, 28}));
    EXPECT_EQ(rounded[3].color, Color(226, 226, 226, 255));
    // The gradient covers the lower three quarters of the title bar: 21 of 28 rows, from 30 + 7 =
    // 37 down to the bar's end at 58. It runs from transparent to a faint black.
    EXPECT_EQ(rounded[4].rect, (RectF{40, 37, 120, 21}));
    EXPECT_EQ(rounded[4].corners,
              (std::array<Color, 4>{Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 16), Color(0, 0, 0, 16)}));
    // The half pixels are pixel centres: y is 30 + 28 - 0.5, and x runs from the right end, 40 +
    // 120 - 0.5, to the left one.
    EXPECT_EQ(rounded[6].line, (Line{159.5, 57.5, 40.5, 57.5})) << "along the title bar's lowest row";
    EXPECT_EQ(rounded[6].color, Color(160, 160, 160, 255));

    // A negative radius counts as square, just as 0 does. Background, frame and title bar change
    // shape; the other records stay the same.
    for (const double radius : {0.0, -1.0})
    {
        gui.appearance().cornerRadius = radius;
        const std::vector<GUIShape> square{GUIShape::BoxShadow, GUIShape::FillRect,     GUIShape::RectOutline,
                                           GUIShape::FillRect,  GUIShape::GradientRect, GUIShape::Text,
                                           GUIShape::Line,      GUIShape::FillRect};
        const auto& drawn = frame();
        ASSERT_EQ(ShapesOf(drawn), square) << radius;
        EXPECT_EQ(drawn[3].rect, (RectF{40, 30, 120, 28})) << "square title bar";
    }
}

TEST_F(GuiDrawingTest, ATransparentBackgroundSkipsOnlyTheFill)
{
    GUIAppearance appearance;
    // Only the alpha of 0 matters. The RoundRect record disappears, while shadow, frame and title
    // bar are still drawn.
    appearance.background = Color(10, 20, 30, 0);
    appearance.hasTitle = true;
    GUI gui = makeGUI(appearance);
    const std::vector<GUIShape> shapes{GUIShape::BoxShadow,      GUIShape::RoundRectOutline,
                                       GUIShape::TopRoundedRect, GUIShape::GradientRect,
                                       GUIShape::Text,           GUIShape::Line,
                                       GUIShape::FillRect};
    EXPECT_EQ(ShapesOf(frame()), shapes);
}

TEST_F(GuiDrawingTest, ATitleIsShortenedToWhatFitsBeforeThreeDots)
{
    // On the fake face a text of n characters is 7n - 2 wide: "abcdef" 40,
    // "..." 19; the bar leaves w - 28 for the title.
    struct Case
    {
        int32 width;
        const char16_t* shown;
    };
    // Width 68 leaves 40, which "abcdef" just fills. Width 67 leaves 39: prefix and dots are
    // measured apart, so "abc" fits with 19 + 19 = 38, while "abcd" would need 26 + 19 = 45. Width
    // 51 leaves 23, one short of "a" with dots (5 + 19). Width 20 leaves less than nothing, and
    // the dots are drawn even so.
    const Case cases[] = {{68, u"abcdef"}, {67, u"abc..."}, {51, u"..."}, {20, u"..."}};
    for (const Case& c : cases)
    {
        GUIAppearance appearance;
        appearance.width = c.width;
        GUI gui = makeGUI(appearance, {0, 0});
        gui.setTitle(u"abcdef");
        const auto& drawn = frame();
        ASSERT_GE(drawn.size(), 6u);
        // Shadow, background, frame, title bar and gradient come before the title.
        EXPECT_EQ(drawn[5].shape, GUIShape::Text);
        EXPECT_EQ(drawn[5].text, c.shown) << c.width;
        const Rect region = GUI::DefaultFont().region(c.shown);
        // Both widths are halved as integers before subtracting: for width 51 and "..." this is 40
        // + 25 - 9 = 56.
        EXPECT_EQ(drawn[5].rect.x, 40 + c.width / 2 - region.w / 2) << "centred";
        // Half the bar's height of 28 less half the font's height of 22.
        EXPECT_EQ(drawn[5].rect.y, 30 + 14 - 11);
    }
}

TEST_F(GuiDrawingTest, TheBackgroundTextureCoversTheGUIByItsMode)
{
    // A 300 x 200 GUI over a 64 x 256 texture.
    const Texture texture(Array<Image>{Image(64, 256)}, TextureOption::Unmipped);
    ASSERT_EQ(texture.width(), 64);
    struct Case
    {
        // An absent mode is a case of its own: it tiles like mode 4, whereas mode 0 draws the
        // texture once.
        Optional<int32> mode;
        bool drawn;
        float uvRight, uvBottom;
        double w, h;
    };
    // Where the texture keeps its scale, the coordinates are GUI size over texture size: 200 / 256
    // = 0.78125 cuts the height off, and 300 / 64 = 4.6875 repeats the width. A coordinate of 1
    // shows the whole side, stretched or squeezed into the drawn size. Modes outside 0 to 6 draw
    // no texture.
    const Case cases[] = {
        {0, true, 1.0f, 0.78125f, 64, 200},
        {1, true, 1.0f, 0.78125f, 300, 200},
        {2, true, 1.0f, 1.0f, 64, 200},
        {3, true, 1.0f, 1.0f, 300, 200},
        {4, true, 4.6875f, 0.78125f, 300, 200},
        {5, true, 1.0f, 0.78125f, 64, 200},
        {6, true, 4.6875f, 0.78125f, 300, 200},
        {{}, true, 4.6875f, 0.78125f, 300, 200},
        {7, false, 0, 0, 0, 0},
        {-1, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        GUIAppearance appearance;
        appearance.width = 300;
        appearance.backgroundTexture = texture;
        appearance.textureMode = c.mode;
        // The widget's 180 and the paddings of 10 above and below make the height of 200.
        GUI gui = makeGUI(appearance, {0, 180});
        const auto& drawn = frame();
        const std::string what = c.mode.hasValue() ? std::to_string(c.mode.value()) : "absent";
        // Shadow, background, frame and the widget's fill make four; the texture comes between
        // background and frame, at index 2.
        ASSERT_EQ(drawn.size(), c.drawn ? 5u : 4u) << what;
        if (!c.drawn)
        {
            EXPECT_NE(drawn[2].shape, GUIShape::Texture) << what;
            continue;
        }
        const GUIDrawRecord& t = drawn[2];
        ASSERT_EQ(t.shape, GUIShape::Texture) << what;
        EXPECT_EQ(t.rect, (RectF{40, 30, c.w, c.h})) << what;
        EXPECT_EQ(t.color, Color(255, 255, 255, 255));
        const TextureSlice& slice = t.slice.value();
        EXPECT_EQ(slice.uvLeft, 0.0f);
        EXPECT_EQ(slice.uvTop, 0.0f);
        EXPECT_FLOAT_EQ(slice.uvRight, c.uvRight) << what;
        EXPECT_FLOAT_EQ(slice.uvBottom, c.uvBottom) << what;
    }
}

TEST_F(GuiDrawingTest, TextsAlignInAFixedWidthAndFillTheirContentBox)
{
    struct Case
    {
        Optional<int32> alignment;
        double x;
    };
    // "abcdef" is 40 wide in a width of 200; the content box starts at 55.
    const Case cases[] = {{{}, 55}, {0, 55}, {1, 215}, {2, 135}, {5, 55}};
    for (const Case& c : cases)
    {
        WidgetAppearance appearance;
        appearance.width = 200;
        appearance.alignment = c.alignment;
        // Alpha 0 on purpose: a widget records its background fill even when transparent, while a
        // GUI leaves its own out.
        appearance.background = Color(1, 2, 3, 0);
        GUIAppearance plain = test::GuiEngine::Bare();
        GUI gui{plain};
        gui.setPos(40, 30);
        // Two lines make the box 44 high, and the longer one sets the width used for aligning.
        gui.add(GUIText::make(u"abcdef\nx", appearance));
        const auto& drawn = frame();
        ASSERT_EQ(ShapesOf(drawn), (std::vector<GUIShape>{GUIShape::FillRect, GUIShape::Text}));
        EXPECT_EQ(drawn[0].rect, (RectF{55, 45, 200, 44})) << "the content box, whatever the alpha";
        EXPECT_EQ(drawn[1].rect.x, c.x);
        EXPECT_EQ(drawn[1].rect.y, 45);
    }
}

TEST_F(GuiDrawingTest, AHorizontalLineSpansTheWidgetAreaInARowOfItsOwn)
{
    GUIAppearance appearance = test::GuiEngine::Bare();
    appearance.width = 320; // an area of 300
    GUI gui{appearance};
    gui.add(GUIHorizontalLine::make(WidgetAppearance()));
    auto below = std::make_shared<FixedWidget>(Size{10, 10});
    gui.add(below);
    const auto& drawn = frame();
    ASSERT_EQ(drawn.size(), 2u);
    // The line keeps a margin of 5 at both ends: 10 + 5 = 15 and 300 - 10 = 290.
    EXPECT_EQ(drawn[0].rect, (RectF{15, 15, 290, 1}));
    EXPECT_EQ(drawn[0].color, Color(0, 0, 0, 255));
    EXPECT_EQ(below->lastDraw.position, (Point{10, 21})) << "the line's row is 11 high";
}

TEST_F(GuiDrawingTest, DebugOutlinesFollowTheWidgetInMarginPaddingContentOrder)
{
    GUIAppearance plain = test::GuiEngine::Bare();
    plain.debugBoxes = true;
    GUI gui{plain};
    WidgetAppearance padded;
    // The order is top, right, bottom, left. The negative right padding counts as 0, so the
    // padding box is 19 + 6 = 25 wide and 22 + 2 + 4 = 28 high.
    padded.padding = {2, -3, 4, 6};
    // A negative margin is not raised to 0: it shifts the padding box to 10 - 3 = 7 and makes the
    // margin box 25 - 3 + 5 = 27 wide.
    padded.margin.left = -3;
    gui.add(GUIText::make(u"abc", padded)); // 19 x 22
    const auto& drawn = frame();
    ASSERT_EQ(ShapesOf(drawn), (std::vector<GUIShape>{GUIShape::Text, GUIShape::RectOutline, GUIShape::RectOutline,
                                                      GUIShape::RectOutline}));
    EXPECT_EQ(drawn[0].rect.x, 13) << "10 + 6 - 3";
    const struct
    {
        Rect box;
        Color color;
    } boxes[] = {{{10, 10, 27, 38}, Color(255, 0, 0)},
                 {{7, 15, 25, 28}, Color(0, 127, 0)},
                 {{13, 17, 19, 22}, Color(0, 0, 127)}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        // Index 0 is the text, so the outlines start at 1.
        EXPECT_EQ(drawn[i + 1].rect, RectF(boxes[i].box)) << i;
        EXPECT_EQ(drawn[i + 1].color, boxes[i].color) << i;
        EXPECT_EQ(drawn[i + 1].inner, 1.0);
        EXPECT_EQ(drawn[i + 1].outer, 0.0);
    }
}

} // namespace
