// Buttons and toggle switches frame by frame: clicks, highlights, the
// switch area, sizes and the disabled look.
#include "engine/gui/GUIButton.hpp"
#include "engine/gui/GUIToggleSwitch.hpp"
#include "engine/gui/WidgetColors.hpp"
#include "tests/gui/GuiEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;

namespace {

// A step of a script: where the cursor is, the left button's edge (1 down,
// -1 up, 0 none), and the flags in force for the update that sees it.
struct Input
{
    // Window pixels, with the client area's corner as origin.
    Point cursor;
    int button = 0;
    bool guiEnabled = true;
    bool ownEnabled = true;
};

// Each test starts its own engine, and a failed start ends the test before its body runs.
class ButtonSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_engine.start()); }

    // Passes on only the cursor and the button edge. The two enabled flags belong to the later
    // update that sees this input, so the tests apply them in the callback run just before that
    // update.
    void queue(const Input& in) { m_engine.input(in.cursor, in.button); }

    test::GuiEngine m_engine;
};

// The button "ok" (12 x 22) has the content box (15, 15, 67, 26) in a GUI at (0, 0).
constexpr Point In{40, 25};
// Outside the button's box, which ends at x = 82 and y = 41.
constexpr Point Out{200, 200};

TEST_F(ButtonSwitchTest, AButtonIsClickedOnlyByAPressAndAReleaseOnItWhileEnabled)
{
    struct Case
    {
        const char* what;
        std::vector<Input> steps;
        // Compared with the step index as an int, so -1 matches no step and the click is then
        // expected never to appear.
        int clickedAt; // step index, -1 for none
    };
    // What decides is the state while the button is held and at the release. A press under a
    // disabled GUI still gives a click if the release comes enabled, but one disabled frame in
    // between loses the press, although the release step itself runs enabled again. Each case ends
    // with the button up, because all of them share one engine and its input state.
    const Case cases[] = {
        {"in, in", {{In, 1}, {In, 0}, {In, -1}, {In, 0}}, 2},
        {"in, out", {{In, 1}, {Out, 0}, {Out, -1}}, -1},
        {"out, in", {{Out, 1}, {In, 0}, {In, -1}}, -1},
        {"GUI disabled through press and release", {{In, 1, false}, {In, -1, false}}, -1},
        {"GUI disabled from the held frame on", {{In, 1}, {In, 0, false}, {In, -1}}, -1},
        {"GUI disabled only at the press", {{In, 1, false}, {In, -1}}, 1},
        {"own flag off", {{In, 1, true, false}, {In, -1, true, false}}, -1},
    };
    for (const Case& c : cases)
    {
        // A fresh GUI and button for each case, so that no press or click is carried over from the
        // case before.
        GUI gui{GUIAppearance()};
        auto button = GUIButton::make(u"ok", WidgetAppearance());
        gui.add(button);
        m_engine.run(
            c.steps, [&](const Input& in) { queue(in); },
            [&](const Input& in)
            {
                gui.appearance().enabled = in.guiEnabled;
                button->enabled = in.ownEnabled;
            },
            [&](const Input&, std::size_t i)
            { EXPECT_EQ(button->clicked, int(i) == c.clickedAt) << c.what << ", step " << i; });
    }
}

// The highlight is state kept from frame to frame, so each row builds on the one above it, and
// inserting or removing a row changes the values expected after it.
TEST_F(ButtonSwitchTest, AButtonsHighlightClimbsSinksAndHoldsAtItsBounds)
{
    GUI gui{GUIAppearance()};
    auto button = GUIButton::make(u"ok", WidgetAppearance());
    gui.add(button);
    struct Step
    {
        const char* what;
        Input in;
        // The value after the update that saw this step's input.
        double highlight;
    };
    // Hovering adds 0.04 and holding on the button 0.25 a frame. Dragged off while held it loses
    // 0.10 down to a floor of 0.40, so 0.48 gives 0.40 and not 0.38. A plain hover is capped at
    // 0.20, which pulls 0.65 down in one frame. Away from the button it loses 0.08 a frame and
    // stops at 0, so 0.04 gives 0.0.
    const Step steps[] = {
        {"hover", {In}, 0.04},
        {"hover", {In}, 0.08},
        {"press", {In, 1}, 0.33},
        {"held on it", {In}, 0.58},
        {"held, dragged off", {Out}, 0.48},
        {"held off it", {Out}, 0.40},
        {"held off it stays at 0.4", {Out}, 0.40},
        {"back on it", {In}, 0.65},
        {"released on it: hover caps at once", {In, -1}, 0.20},
        {"away", {Out}, 0.12},
        {"away", {Out}, 0.04},
        {"away", {Out}, 0.0},
        {"hover in a disabled GUI", {In, 0, false}, 0.0},
    };
    // Only the GUI's flag is applied here; the button's own flag in the step is not used.
    m_engine.run(
        steps, [&](const Step& s) { queue(s.in); }, [&](const Step& s) { gui.appearance().enabled = s.in.guiEnabled; },
        [&](const Step& s, std::size_t) { EXPECT_NEAR(button->highlight, s.highlight, 1e-9) << s.what; });
}

TEST_F(ButtonSwitchTest, ADisabledButtonDrawsGreyOnWhiteWithoutShadow)
{
    GUI gui{GUIAppearance()};
    auto button = GUIButton::make(u"ok", WidgetAppearance());
    gui.add(button);
    ASSERT_TRUE(m_engine.frame());
    const auto enabled = m_engine.drawn();
    // Three records come from the GUI itself (shadow, background, frame). The button's four
    // follow: shadow, fill, edge and label.
    ASSERT_EQ(enabled.size(), 3u + 4u);
    EXPECT_EQ(enabled[3].shape, GUIShape::BoxShadow);
    // One pixel narrower than the button on the left and on the right: 15 + 1 = 16 and 67 - 2 =
    // 65.
    EXPECT_EQ(enabled[3].rect, (RectF{16, 15, 65, 26}));
    EXPECT_EQ(enabled[4].rect, (RectF{15, 15, 67, 26}));
    EXPECT_EQ(enabled[4].radius, 7.0);
    EXPECT_EQ(enabled[4].color, Color(255, 255, 255));
    EXPECT_EQ(enabled[5].color, Color(WidgetColors::Edge(0.0)));
    // The label is centred with integer halves: 55 / 2 gives 27, so x is 42, and y is 15 + 2 = 17.
    EXPECT_EQ(enabled[6].rect.x, 15 + (67 - 12) / 2);
    EXPECT_EQ(enabled[6].rect.y, 15 + (26 - 22) / 2);
    EXPECT_EQ(enabled[6].color, Color(0, 0, 0));

    button->enabled = false;
    ASSERT_TRUE(m_engine.frame());
    const auto& disabled = m_engine.drawn();
    // With the button's shadow gone, the indexes move down by one: 3 is now the fill, 4 the edge
    // and 5 the label.
    ASSERT_EQ(disabled.size(), 3u + 3u);
    EXPECT_EQ(disabled[3].color, Color(255, 255, 255));
    EXPECT_EQ(disabled[4].color, Color(192, 192, 192));
    EXPECT_EQ(disabled[5].color, Color(216, 216, 216));
}

TEST_F(ButtonSwitchTest, ASwitchKeepsTheSizeOfItsLongerLabelInBothStates)
{
    // "no" is 12 wide, "yesyes" 40: 3 x 22 + 40 = 106 by 26, margins around.
    auto toggle = GUIToggleSwitch::make(u"no", u"yesyes", WidgetAppearance());
    // The content box of 106 x 26 plus a margin of 5 on each side. Flipping the switch must not
    // change this, or the widgets laid out around it would move.
    EXPECT_EQ(toggle->size(), (Size{116, 36}));
    toggle->on = true;
    EXPECT_EQ(toggle->size(), (Size{116, 36}));
    auto button = GUIButton::make(u"", WidgetAppearance());
    // A button is 55 wider than its label, as with "ok" (12 + 55 = 67). An empty label leaves 55,
    // and the margins make it 65.
    EXPECT_EQ(button->size(), (Size{65, 36})) << "an empty label is one line high";
}

TEST_F(ButtonSwitchTest, OnlyAPressAndReleaseOnTheSwitchAreaFlipsTheSwitchOnce)
{
    // Content box (15, 15, 106, 26): the label up to x = 66, the switch area after it.
    constexpr Point onSwitch{100, 25};
    constexpr Point onLabel{30, 25};
    struct Case
    {
        const char* what;
        std::vector<Input> steps;
        // The step whose update reports the flip, or -1 when no step does.
        int toggledAt;
    };
    const Case cases[] = {
        {"area, area", {{onSwitch, 1}, {onSwitch, -1}, {onSwitch, 0}}, 1},
        {"label, label", {{onLabel, 1}, {onLabel, -1}}, -1},
        {"area, label", {{onSwitch, 1}, {onLabel, -1}}, -1},
        {"GUI disabled", {{onSwitch, 1, false}, {onSwitch, -1, false}}, -1},
    };
    for (const Case& c : cases)
    {
        GUI gui{GUIAppearance()};
        auto toggle = GUIToggleSwitch::make(u"no", u"yesyes", WidgetAppearance());
        // Added under a name, so that the state can also be read back through getToggleSwitch
        // below.
        gui.add(u"switch", toggle);
        m_engine.run(
            c.steps, [&](const Input& in) { queue(in); },
            [&](const Input& in) { gui.appearance().enabled = in.guiEnabled; },
            [&](const Input&, std::size_t i)
            {
                // toggled holds for a single update, while the on state checked next persists.
                EXPECT_EQ(toggle->toggled, int(i) == c.toggledAt) << c.what << ", step " << i;
                // Off before the flip and on from that step onwards. The first condition is needed
                // for -1, since every index is at least -1 and the switch would otherwise be
                // expected on throughout.
                EXPECT_EQ(gui.getToggleSwitch(u"switch").isOn(), c.toggledAt >= 0 && int(i) >= c.toggledAt)
                    << c.what << ", step " << i;
            });
    }
}

TEST_F(ButtonSwitchTest, ANarrowSwitchHasItsAreaBeginLeftOfTheContentBox)
{
    WidgetAppearance narrow;
    narrow.width = 40;
    auto toggle = GUIToggleSwitch::make(u"no", u"yes", narrow);
    // The area is 55 wide for a height of 22 and is aligned to the right edge of the content box:
    // 15 + 40 - 55 = 0, ending at 55 like the box.
    EXPECT_EQ(toggle->switchArea(Rect{15, 15, 40, 26}), (RectF{0, 15, 55, 26}));
}

TEST_F(ButtonSwitchTest, ASwitchDrawsItsKnobAtTheStatesEndOverTheTrackColour)
{
    // With no records from the GUI itself, index 0 is the switch's first record.
    GUIAppearance plain = test::GuiEngine::Bare();
    GUI gui{plain};
    auto toggle = GUIToggleSwitch::make(u"no", u"yesyes", WidgetAppearance());
    gui.add(toggle);
    struct Case
    {
        bool on, enabled;
        Color track;
        // The knob is 24 wide, one pixel inside the height of 26 on each side. Off it starts at 66
        // + 1 = 67, on at 66 + 55 - 26 + 1 = 96.
        double knobX;
        std::size_t records;
    };
    // tx = 15 + 106 - 55 = 66; h = 26.
    const Case cases[] = {{false, true, Color(WidgetColors::OffTrack), 67, 5},
                          {true, true, Color(WidgetColors::OnTrack), 96, 5},
                          {false, false, WidgetColors::DisabledOffTrack, 67, 4},
                          {true, false, Color(WidgetColors::DisabledOnTrack), 96, 4}};
    for (const Case& c : cases)
    {
        // One switch serves all four rows, so both fields are written before each frame.
        toggle->on = c.on;
        toggle->enabled = c.enabled;
        ASSERT_TRUE(m_engine.frame());
        const auto& drawn = m_engine.drawn();
        ASSERT_EQ(drawn.size(), c.records);
        EXPECT_EQ(drawn[0].text, c.on ? u"yesyes" : u"no");
        // The track is inset by a fifth of the height on each side: 26 x 0.2 = 5.2, which leaves
        // 26 - 10.4 = 15.6.
        EXPECT_EQ(drawn[1].rect, (RectF{66 + 5.2, 15 + 5.2, 55 - 10.4, 15.6}));
        EXPECT_EQ(drawn[1].color, c.track);
        // An enabled switch records one more entry between track and knob, which moves the knob
        // from index 2 to 3.
        const GUIDrawRecord& knob = drawn[c.enabled ? 3 : 2];
        EXPECT_EQ(knob.rect, (RectF{c.knobX, 16, 24, 24})) << c.on;
        EXPECT_EQ(knob.radius, 12.5);
    }
}

} // namespace
