// One GUI's geometry: rows, rectangle, widget area, title; the title filter,
// centring, and dragging by the title bar with the clamp into the window.
#include "engine/gui/GUILayout.hpp"
#include "engine/gui/GUIDrag.hpp"
#include "engine/gui/GUIHorizontalLine.hpp"
#include "tests/gui/FixedWidget.hpp"
#include "tests/gui/GuiEngine.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace sorv;
using test::FixedWidget;

namespace {

std::shared_ptr<FixedWidget> Fixed(int32 w, int32 h)
{
    // Shared, so a test can still resize the widget or read its recorded contexts after the GUI
    // has taken it.
    return std::make_shared<FixedWidget>(Size{w, h});
}

class GuiLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_engine.start());
        // The title height of 28 and the least height of a break row, 22, both come from this
        // value, so a different font fails here and not in the numbers below.
        ASSERT_EQ(m_engine.font().height(), 22) << "the default font on the fake face";
    }

    test::GuiEngine m_engine;
};

TEST_F(GuiLayoutTest, RowsRectangleAndWidgetAreaFollowTheWidgetsAndTheAppearance)
{
    struct Case
    {
        const char* what;
        std::function<void(GUIAppearance&)> appearance;
        // Puts only the fixed widgets into the vector. Other widgets, such as the line, take part
        // in the layout but have no entry in positions.
        std::function<void(GUI&, std::vector<std::shared_ptr<FixedWidget>>&)> build;
        Rect rect; // at position (40, 30)
        Size area;
        std::vector<Point> positions; // of the fixed widgets, in window pixels
    };
    const auto none = [](GUIAppearance&) {};
    // The default padding is 10 on each side, so a 100 x 30 widget gives 120 x 50 and sits at (50,
    // 40).
    const Case cases[] = {
        {"one widget",
         none,
         [](GUI& g, auto& w) { g.add(w.emplace_back(Fixed(100, 30))); },
         {40, 30, 120, 50},
         {100, 30},
         {{50, 40}}},
        {"with a title: 22 x 1.3 = 28 on top",
         [](GUIAppearance& a) { a.hasTitle = true; },
         [](GUI& g, auto& w) { g.add(w.emplace_back(Fixed(100, 30))); },
         {40, 30, 120, 78},
         {100, 30},
         {{50, 68}}},
        {"fixed width",
         [](GUIAppearance& a) { a.width = 400; },
         [](GUI& g, auto& w) { g.add(w.emplace_back(Fixed(100, 30))); },
         {40, 30, 400, 50},
         {380, 30},
         {{50, 40}}},
        {"fixed width, left padding -5",
         [](GUIAppearance& a)
         {
             // The width stays 400. The negative padding moves the widget to 40 - 5 = 35 but adds
             // nothing to the area, which loses only the right padding: 400 - 10 = 390.
             a.width = 400;
             a.padding.left = -5;
         },
         [](GUI& g, auto& w) { g.add(w.emplace_back(Fixed(100, 30))); },
         {40, 30, 400, 50},
         {390, 30},
         {{35, 40}}},
        {"negative paddings are added as they are",
         [](GUIAppearance& a) {
             // Without a fixed width the size shrinks: 100 - 3 - 5 = 92 by 30 - 2 - 4 = 24.
             a.padding = {-2, -3, -4, -5};
         },
         [](GUI& g, auto& w) { g.add(w.emplace_back(Fixed(100, 30))); },
         {40, 30, 92, 24},
         {100, 30},
         {{35, 28}}},
        {"add, addAndBreakRow, add",
         none,
         [](GUI& g, auto& w)
         {
             // The first row holds two widgets: 50 + 60 = 110 wide and, by the taller one, 30
             // high. The third widget therefore starts at y = 40 + 30 = 70, and the area is 30 + 5
             // = 35 high.
             g.add(w.emplace_back(Fixed(50, 10)));
             g.addAndBreakRow(w.emplace_back(Fixed(60, 30)));
             g.add(w.emplace_back(Fixed(70, 5)));
         },
         {40, 30, 130, 55},
         {110, 35},
         {{50, 40}, {100, 40}, {50, 70}}},
        {"a break row is at least one font height high",
         none,
         [](GUI& g, auto& w)
         {
             // The row is raised from 20 to 22, so the next widget starts at 62 and the area is 22
             // + 10 = 32 high.
             g.addAndBreakRow(w.emplace_back(Fixed(50, 20)));
             g.add(w.emplace_back(Fixed(10, 10)));
         },
         {40, 30, 70, 52},
         {50, 32},
         {{50, 40}, {50, 62}}},
        {"a line stands alone in its row between two adds",
         none,
         [](GUI& g, auto& w)
         {
             // The least height does not apply to a row that the line ends: the rows are 10, 11
             // and 5 high, 26 in all, and the last one starts at 40 + 10 + 11 = 61. The line does
             // not widen the area, which stays at the widest widget's 70.
             g.add(w.emplace_back(Fixed(50, 10)));
             g.add(GUIHorizontalLine::make(WidgetAppearance()));
             g.add(w.emplace_back(Fixed(70, 5)));
         },
         {40, 30, 90, 46},
         {70, 26},
         {{50, 40}, {50, 61}}},
    };
    for (const Case& c : cases)
    {
        GUIAppearance appearance;
        c.appearance(appearance);
        GUI gui{appearance};
        gui.setPos(40, 30);
        std::vector<std::shared_ptr<FixedWidget>> widgets;
        c.build(gui, widgets);
        // Checked before any frame, because adding a widget already lays the GUI out; the update
        // afterwards must give the same rectangle.
        EXPECT_EQ(gui.rect(), c.rect) << c.what << ": laid out as they are added";
        ASSERT_TRUE(m_engine.frame());
        EXPECT_EQ(gui.rect(), c.rect) << c.what;
        // Keeps the indexing below within both vectors.
        ASSERT_EQ(widgets.size(), c.positions.size());
        for (std::size_t i = 0; i < widgets.size(); ++i)
        {
            EXPECT_EQ(widgets[i]->lastUpdate.position, c.positions[i]) << c.what << ", widget " << i;
            EXPECT_EQ(widgets[i]->lastUpdate.area, c.area) << c.what;
            EXPECT_EQ(widgets[i]->lastDraw.position, c.positions[i]) << c.what << ": the draw has the same context";
        }
    }
}

TEST_F(GuiLayoutTest, ANewGUIWithoutWidgetsHasAnEmptyRectangleWhereverItIs)
{
    GUI gui{GUIAppearance()};
    gui.setPos(100, 100);
    EXPECT_EQ(gui.rect(), Rect());
    // The position is kept even though the rectangle does not show it while there are no widgets.
    EXPECT_EQ(gui.position(), (Point{100, 100}));
}

TEST_F(GuiLayoutTest, ASizeChangeTakesEffectFromTheNextUpdate)
{
    GUI gui{GUIAppearance()};
    auto widget = Fixed(100, 30);
    gui.add(widget);
    // Changed behind the GUI's back: nothing tells it of the new size, so it keeps the old
    // rectangle until the update measures its widgets again.
    widget->fixedSize = {150, 40};
    EXPECT_EQ(gui.rect(), (Rect{0, 0, 120, 50}));
    ASSERT_TRUE(m_engine.frame());
    EXPECT_EQ(gui.rect(), (Rect{0, 0, 170, 60}));
}

TEST_F(GuiLayoutTest, SetTitleDropsControlCharactersAndSwitchesTheTitleBarOn)
{
    GUI gui{GUIAppearance()};
    // Covers the ordinary control characters, U+007F and both U+0085 and U+009F from the upper
    // control range. U+00A0 is the first character after that range and must stay. An escape takes
    // exactly four hex digits, so the d and e after them are letters of the title.
    gui.setTitle(u"a\tb\nc\u0085d\u007Fe\u009Ff\u00A0");
    EXPECT_EQ(gui.title(), u"abcdef\u00A0");
    EXPECT_TRUE(gui.appearance().hasTitle);
    // An empty title clears the text but does not switch the bar off again.
    gui.setTitle(u"");
    EXPECT_EQ(gui.title(), u"");
    EXPECT_TRUE(gui.appearance().hasTitle);
}

TEST_F(GuiLayoutTest, SetCenterHalvesOddSizesTowardZero)
{
    struct Case
    {
        Point center;
        Size widget;
        Point position;
    };
    // Half of 201 is taken as 100, giving 512 - 100 = 412 and, around 0, -100 and not -101.
    // Positions may come out negative here, as no frame runs and the GUI has no title.
    const Case cases[] = {
        {{512, 384}, {181, 80}, {412, 334}}, // 201 x 100
        {{0, 0}, {181, 81}, {-100, -50}},    // 201 x 101
        {{10, 10}, {0, 0}, {0, 0}},          // 20 x 20
    };
    for (const Case& c : cases)
    {
        GUI gui{GUIAppearance()};
        gui.add(Fixed(c.widget.x, c.widget.y));
        // Relies on the size laid out when the widget was added.
        gui.setCenter(c.center);
        EXPECT_EQ(gui.position(), c.position) << c.center.x << ", " << c.center.y;
    }
}

TEST_F(GuiLayoutTest, TheTitleBarDragsFromTheFrameAfterThePressAndStopsAtTheRelease)
{
    GUIAppearance appearance;
    appearance.hasTitle = true;
    GUI gui{appearance};
    gui.add(Fixed(200, 50)); // 220 x 98, title 28 high
    gui.setPos(100, 100);
    struct Step
    {
        const char* what;
        Point cursor;
        int button; // 1 press, -1 release, 0 none
        Point position;
    };
    // The press takes hold at (10, 10) inside the GUI, and later positions are the cursor less
    // that offset: (140, 100) gives (130, 90). At y = -50 the result of -60 is held at 0, yet the
    // offset survives, so (150, 120) gives (140, 110). The release frame no longer moves the GUI.
    // By then the bar ends at y = 138, so a press at 150 misses it.
    const Step steps[] = {
        {"press in the title bar", {110, 110}, 1, {100, 100}},
        {"moved (30, -10)", {140, 100}, 0, {130, 90}},
        {"moved above the window top", {140, -50}, 0, {130, 0}},
        {"back", {150, 120}, 0, {140, 110}},
        {"released while moving", {300, 300}, -1, {140, 110}},
        {"moved after the release", {320, 320}, 0, {140, 110}},
        {"a press below the title bar", {150, 150}, 1, {140, 110}},
        {"moved", {170, 170}, 0, {140, 110}},
    };
    m_engine.run(
        steps, [&](const Step& s) { m_engine.input(s.cursor, s.button); },
        [&](const Step& s, std::size_t) { EXPECT_EQ(gui.position(), s.position) << s.what; });
}

TEST_F(GuiLayoutTest, AMovableTitledGUIIsKeptInsideTheWindow)
{
    struct Case
    {
        const char* what;
        Point position;
        Size window;
        Point clamped;
    };
    // The GUI is 300 x 100 with a title 28 high.
    const Case cases[] = {
        {"inside", {100, 100}, {800, 600}, {100, 100}},
        {"past the right edge", {700, 100}, {800, 600}, {500, 100}},
        {"the title bar below the bottom", {0, 590}, {800, 600}, {0, 572}},
        {"left of and above the window", {-20, -5}, {800, 600}, {0, 0}},
        {"window narrower than the GUI", {50, 0}, {200, 600}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        // Built by hand and given straight to DragAndClamp, so window sizes other than the
        // engine's can be tried.
        GUIData gui;
        gui.appearance.hasTitle = true;
        gui.widgets.push_back({u"", {}, std::make_shared<FixedWidget>(Size{280, 44})});
        // Set here because no layout pass runs to work it out from the widget.
        gui.contentSize = {280, 44};
        gui.position = c.position;
        DragInput input;
        input.window = c.window;
        DragAndClamp(gui, input);
        EXPECT_EQ(gui.position, c.clamped) << c.what;
    }
}

} // namespace
