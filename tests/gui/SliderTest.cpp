// Sliders: the mapping between knob and value, with the guards against an
// empty track and NaN, and drags frame by frame.
#include "engine/gui/GUISlider.hpp"
#include "engine/gui/WidgetColors.hpp"
#include "tests/gui/GuiEngine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sorv;

namespace {

// Checks a slider's arithmetic first and its handling of the mouse second. The table tests build
// sliders directly and compare knob position and value, including ranges that are reversed, empty,
// infinite or too wide for a double. The drag tests feed one cursor and button state per frame and
// look at the knob, the changed flag and the drag anchor after it. The last test reads the draw
// records of one frame in each enabled state. Everything needs the started engine of the fixture.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
// What a slider reports at an infinite end, so that value() stays finite.
constexpr double Largest = std::numeric_limits<double>::max();

class SliderTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_engine.start()); }

    test::GuiEngine m_engine;
};

// The knob sits at (value - min) / (max - min) of the track. For the range 10 to 0 and value 3
// that is -7 / -10 = 0.7, and 0.7 x 110 = 77. A range with equal ends puts the knob at 0 and
// reports that end.
TEST_F(SliderTest, TheKnobMapsLinearlyOntoTheRangeAndNeverOntoNaN)
{
    struct Case
    {
        const char* what;
        int32 length; // 0: the default of 5 font heights (110)
        double min, max, initial;
        // Lengths of 0 and below become 1, so there is always a track to divide by.
        int32 trackLength;
        double knob, value;
    };
    // The span from -1e308 to 1e308 is 2e308, more than a double holds, so max - min taken
    // directly would be infinite. The value 5e307 lies three quarters along it: 0.75 x 110 = 82.5.
    const Case cases[] = {
        {"middle", 0, 0, 100, 50, 110, 55, 50},
        {"reversed", 0, 10, 0, 3, 110, 77, 3},
        {"equal ends", 0, 5, 5, 7, 110, 0, 5},
        {"above the range", 0, 0, 100, 150, 110, 110, 100},
        {"below a reversed range", 0, 10, 0, -4, 110, 110, 0},
        {"a track of length 0", -1, 0, 100, 50, 1, 0.5, 50},
        {"a negative length", -7, 0, 100, 25, 1, 0.25, 25},
        {"0 / 0 of an empty song", -1, 0, 0, 0, 1, 0, 0},
        {"a NaN initial value", 0, 0, 100, NaN, 110, 0, 0},
        {"finite ends whose span overflows", 0, -1e308, 1e308, 0, 110, 55, 0},
        {"three quarters of an overflowing span", 0, -1e308, 1e308, 5e307, 110, 82.5, 5e307},
        {"an infinite end", 0, 0, Inf, 0, 110, 0, 0},
        {"an infinite end, at it", 0, 0, Inf, Inf, 110, 110, Largest},
        {"two infinite ends", 0, -Inf, Inf, 0, 110, 55, 0},
        {"two infinite ends reversed", 0, Inf, -Inf, -Inf, 110, 110, -Largest},
    };
    for (const Case& c : cases)
    {
        // In the table 0 selects the overload without a length, so a real length of 0 is written
        // as -1. Other negative lengths are passed on as they are.
        const auto slider =
            c.length == 0 ? GUISlider::make(c.min, c.max, c.initial, WidgetAppearance())
                          : GUISlider::make(c.length == -1 ? 0 : c.length, c.min, c.max, c.initial, WidgetAppearance());
        EXPECT_EQ(slider->length, c.trackLength) << c.what;
        EXPECT_DOUBLE_EQ(slider->knobPos, c.knob) << c.what;
        EXPECT_DOUBLE_EQ(slider->value(), c.value) << c.what;
    }
    // The content is the 110 track plus 11 wide, and the widget's size adds 10 in each direction.
    EXPECT_EQ(GUISlider::make(0, 100, 50, WidgetAppearance())->size(), (Size{131, 36})) << "content (121, 26)";
}

TEST_F(SliderTest, SetValueClampsIntoTheRangeAndNeverReportsAChange)
{
    struct Case
    {
        double min, max, v, knob;
    };
    // On the 110 track the value 20 of 0 to 100 lands at 22. NaN goes to the knob's zero end, as
    // does any value when both ends are equal.
    const Case cases[] = {{0, 100, 150, 110}, {0, 100, -5, 0}, {0, 100, 20, 22},
                          {10, 0, 0, 110},    {5, 5, 9, 0},    {0, 100, NaN, 0}};
    for (const Case& c : cases)
    {
        GUI gui{GUIAppearance()};
        gui.add(u"s", GUISlider::make(c.min, c.max, c.min, WidgetAppearance()));
        const GUISliderRef ref = gui.getSlider(u"s");
        ref.setValue(c.v);
        EXPECT_DOUBLE_EQ(ref.widget->knobPos, c.knob) << c.v;
        // The flag is read after an update, so a change noticed late would show up too.
        ASSERT_TRUE(m_engine.frame());
        EXPECT_FALSE(ref.hasChanged());
    }
}

struct Step
{
    const char* what;
    Point cursor;
    // 1 presses the button, -1 releases it and 0 leaves it as it is.
    int button;
    double knob;
    bool changed;
    bool dragging;
};

// In a GUI at (0, 0) the slider's content box is (15, 15, 121, 26), the
// track starts at x = 20, and the knob of value 50 spans x 68.5 to 81.5.
class SliderDragTest : public SliderTest
{
protected:
    // One slider lives through all the steps, so each row's expectation builds on the rows before
    // it. The knob starts at 55, the middle of the track.
    void play(const std::vector<Step>& steps)
    {
        GUI gui{GUIAppearance()};
        auto slider = GUISlider::make(0, 100, 50, WidgetAppearance());
        gui.add(slider);
        m_engine.run(
            steps, [&](const Step& s) { m_engine.input(s.cursor, s.button); },
            [&](const Step& s, std::size_t)
            {
                EXPECT_DOUBLE_EQ(slider->knobPos, s.knob) << s.what;
                EXPECT_EQ(slider->changed, s.changed) << s.what;
                EXPECT_EQ(slider->dragAnchor.hasValue(), s.dragging) << s.what;
            });
    }
};

// The press itself moves nothing; from then on the knob moves by the cursor's x difference, so 75
// to 80 takes it from 55 to 60. The changed flag follows the cursor and the release, not the knob:
// moving only down sets it while the knob stays at 65. At x = 600 the knob stops at the track's
// end, 110.
TEST_F(SliderDragTest, TheKnobFollowsTheCursorsHorizontalMovesFromTheUpdateAfterThePress)
{
    play({
        {"press on the knob", {75, 28}, 1, 55, false, true},
        {"5 right", {80, 28}, 0, 60, true, true},
        {"5 right", {85, 28}, 0, 65, true, true},
        {"still", {85, 28}, 0, 65, false, true},
        {"only down", {85, 40}, 0, 65, true, true},
        {"far right, outside the GUI", {600, 28}, 0, 110, true, true},
        {"released there", {600, 28}, -1, 110, true, false},
        {"moved after", {60, 28}, 0, 110, false, false},
    });
}

// The press only starts the drag. The next update puts the knob at 30 - 20 = 10, and this jump
// does not set the changed flag. At x = 0 the result would be -20, which is clamped to 0.
TEST_F(SliderDragTest, APressOnTheTrackPutsTheKnobsCentreUnderTheCursorInTheNextUpdate)
{
    play({
        {"press on the track", {30, 28}, 1, 55, false, true},
        {"held still", {30, 28}, 0, 10, false, true},
        {"left past the end", {0, 28}, 0, 0, true, true},
        {"released", {0, 28}, -1, 0, true, false},
    });
}

// The content box ends at x = 15 + 121 = 136, so 140 misses it. Moving onto the knob with the
// button still down must not begin a drag either.
TEST_F(SliderDragTest, APressOutsideTheContentBoxStartsNoDrag)
{
    play({
        {"press beside it", {140, 28}, 1, 55, false, false},
        {"moved onto it", {75, 28}, 0, 55, false, false},
    });
}

// While the drag goes on outside, the highlight gains 0.04 a frame, from 0.25 to 0.33; the release
// there takes 0.08 off. Disabling sets it to 0 at once, even with the cursor on the slider.
TEST_F(SliderTest, AHighlightClimbsWhileDraggedOutsideAndADisabledSliderIgnoresPresses)
{
    GUI gui{GUIAppearance()};
    auto slider = GUISlider::make(0, 100, 50, WidgetAppearance());
    gui.add(slider);
    struct HStep
    {
        Point cursor;
        int button;
        bool enabled;
        double highlight;
        bool dragging;
    };
    const HStep steps[] = {
        {{75, 28}, 1, true, 0.25, true},    {{75, 100}, 0, true, 0.29, true}, {{75, 100}, 0, true, 0.33, true},
        {{75, 100}, -1, true, 0.25, false}, {{75, 28}, 1, false, 0.0, false}, {{90, 28}, 0, false, 0.0, false},
    };
    m_engine.run(
        steps, [&](const HStep& s) { m_engine.input(s.cursor, s.button); },
        [&](const HStep& s) { slider->enabled = s.enabled; },
        [&](const HStep& s, std::size_t i)
        {
            EXPECT_NEAR(slider->highlight, s.highlight, 1e-9) << i;
            EXPECT_EQ(slider->dragAnchor.hasValue(), s.dragging) << i;
        });
    // The drag above changed only y, and the press made while disabled was ignored, so the knob is
    // where it began.
    EXPECT_DOUBLE_EQ(slider->knobPos, 55);
}

TEST_F(SliderTest, TrackFillAndKnobAreDrawnInTheEnabledOrDisabledColours)
{
    GUIAppearance plain = test::GuiEngine::Bare();
    GUI gui{plain};
    auto slider = GUISlider::make(0, 100, 50, WidgetAppearance());
    gui.add(slider);
    ASSERT_TRUE(m_engine.frame());
    // A copy of the frame's records, so it has to be fetched again after the next frame.
    auto drawn = m_engine.drawn();
    // th = 6, ty = 15 + 10 = 25; the knob 13 wide less 2.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0].rect, (RectF{20, 25, 110, 6}));
    EXPECT_EQ(drawn[0].radius, 3.0);
    EXPECT_EQ(drawn[0].color, Color(WidgetColors::OffTrack));
    EXPECT_EQ(drawn[1].rect, (RectF{20, 25, 55, 6}));
    EXPECT_EQ(drawn[1].color, Color(WidgetColors::OnTrack));
    EXPECT_EQ(drawn[2].shape, GUIShape::BoxShadow);
    // The knob is centred on 20 + 55 = 75, so a drawn width of 11 starts at 69.5.
    EXPECT_EQ(drawn[3].rect, (RectF{69.5, 16, 11, 24}));
    EXPECT_EQ(drawn[3].radius, 3.0);

    slider->enabled = false;
    ASSERT_TRUE(m_engine.frame());
    drawn = m_engine.drawn();
    // Without the shadow the records after it move up by one: the knob is at 2 here and was at 3
    // above.
    ASSERT_EQ(drawn.size(), 4u) << "no shadow";
    EXPECT_EQ(drawn[0].color, WidgetColors::DisabledOffTrack);
    EXPECT_EQ(drawn[1].color, Color(WidgetColors::DisabledOnTrack));
    EXPECT_EQ(drawn[2].color, Color(255, 255, 255));
    EXPECT_EQ(drawn[3].color, Color(192, 192, 192));
}

} // namespace
