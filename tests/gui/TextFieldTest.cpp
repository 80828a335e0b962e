// Text fields: edits of a frame's typed characters and pastes, the length
// limit without split surrogate pairs, focus by clicks, and the caret.
#include "engine/core/MillisecondClock.hpp"
#include "engine/gui/GUITextField.hpp"
#include "tests/gui/GuiEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;

namespace {

// Drives text fields with clicks, typed characters, key presses and pastes, and checks the
// resulting text, flags and draw records. Input given before a frame is seen by the field's update
// one frame later, so the editing test runs two frames before it looks. A field has to be
// activated by a click before it takes any input. The caret tests hold the shared millisecond
// clock at chosen times, which makes the blinking repeatable.
constexpr uint16 Backspace = 0x2A;
constexpr uint16 Enter = 0x28;
constexpr uint16 LeftControl = 0xE0;
constexpr uint16 LetterV = 0x19;

// In a GUI at (0, 0) the first field's content box is (15, 15, 162, 26),
// the second's, beside it, (187, 15, 162, 26).
constexpr Point OnA{30, 25};
constexpr Point OnB{200, 25};
// Right of the second box, which ends at x = 349, and below both, which end at y = 41.
constexpr Point Outside{500, 400};

class TextFieldTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_engine.start()); }

    // Clicks the field active, then runs one frame of the given input; the
    // field's update sees it in the frame after.
    void activate(const std::shared_ptr<GUITextField>& field)
    {
        // The press alone gives the focus; the release is there so that the button is up again for
        // whatever follows.
        ASSERT_TRUE(m_engine.pressAt(OnA.x, OnA.y));
        ASSERT_TRUE(m_engine.releaseAt(OnA.x, OnA.y));
        ASSERT_TRUE(field->active);
    }

    test::GuiEngine m_engine;
};

TEST_F(TextFieldTest, AFramesCharactersAreAppliedInOrderAndTheLimitHoldsWholeCharacters)
{
    struct Case
    {
        const char* what;
        // Counted in UTF-16 units; without a value there is no limit.
        Optional<int32> chars;
        String before;
        std::function<void(test::GuiEngine&)> input;
        String after;
        bool changed, active;
    };
    // The lambdas keep only the pointer. That works because they are given string literals, which
    // outlive the table.
    const auto typed = [](const char* utf8) { return [utf8](test::GuiEngine& e) { e.type(utf8); }; };
    // Leaves Control and V held down; the loop below releases them after its checks.
    const auto pasted = [](const char* utf8)
    {
        return [utf8](test::GuiEngine& e)
        {
            e.clipboard->offer(utf8, {}, {});
            e.key(true, LeftControl, 0, true);
            e.key(true, LetterV, U'v', true);
        };
    };
    // Press and release fall into the same frame, and the edit must still happen.
    const auto pressed = [](uint16 usage)
    {
        return [usage](test::GuiEngine& e)
        {
            e.key(true, usage);
            e.key(false, usage);
        };
    };
    // The first row proves the order: if Backspace ran after all the characters, "abc" and "d"
    // would end as "abc" instead of "abd". In the last row one unit is left of the limit of 2 and
    // the emoji needs two, so it is dropped whole. The changed flag means that an edit was taken,
    // not that the text differs: that row sets it with "a" before and after, and so does Enter,
    // while Backspace on an empty text does not.
    const Case cases[] = {
        {"three, Backspace, a fourth",
         {},
         u"",
         [](test::GuiEngine& e)
         {
             e.type("abc");
             e.key(true, Backspace);
             e.key(false, Backspace);
             e.type("d");
         },
         u"abd",
         true,
         true},
        {"Backspace on an empty text", {}, u"", pressed(Backspace), u"", false, true},
        {"controls other than 8 and 13 are ignored",
         {},
         u"x",
         pressed(0x2B), // Tab
         u"x",
         false,
         true},
        {"Enter ends the entry", {}, u"ab", pressed(Enter), u"ab", true, false},
        {"a paste drops line breaks and stays active", {}, u"x", pasted("a\r\nb\tc"), u"xabc", true, true},
        {"a fourth character in 3", 3, u"", typed("abcd"), u"abc", true, true},
        {"a paste longer than the limit is cut", 3, u"", pasted("wxyz"), u"wxy", true, true},
        {"Backspace takes a whole surrogate pair",
         {},
         u"a",
         [](test::GuiEngine& e)
         {
             e.type("\xF0\x9F\x98\x80");
             e.key(true, Backspace);
             e.key(false, Backspace);
         },
         u"a",
         true,
         true},
        {"the limit never ends on a high surrogate", 2, u"a", typed("\xF0\x9F\x98\x80"), u"a", true, true},
    };
    for (const Case& c : cases)
    {
        GUI gui{GUIAppearance()};
        auto field = GUITextField::make(c.chars, WidgetAppearance());
        gui.add(field);
        // Set directly, so the starting text is in place before any input arrives.
        field->text = c.before;
        activate(field);
        c.input(m_engine);
        ASSERT_TRUE(m_engine.frame());
        ASSERT_TRUE(m_engine.frame()) << "the update that sees the input";
        EXPECT_EQ(field->text, c.after) << c.what;
        EXPECT_EQ(field->changed, c.changed) << c.what;
        EXPECT_EQ(field->active, c.active) << c.what;
        // Lets go of the keys a paste left down and runs a frame, so that the next case starts
        // with none held.
        m_engine.key(false, LetterV);
        m_engine.key(false, LeftControl);
        ASSERT_TRUE(m_engine.frame());
    }
}

// "ab" and an emoji are 4 units. A plain cut at 3 would leave half the pair, so the text ends at
// "ab"; "a" and the emoji are exactly 3 and fit.
TEST_F(TextFieldTest, SetTextCutsToTheLimitWithoutSplittingAPair)
{
    GUI gui{GUIAppearance()};
    gui.add(u"f", GUITextField::make(3, WidgetAppearance()));
    const GUITextFieldRef ref = gui.getTextField(u"f");
    ref.setText(u"ab\U0001F600");
    EXPECT_EQ(ref.text(), u"ab");
    ref.setText(u"a\U0001F600");
    EXPECT_EQ(ref.text(), u"a\U0001F600");
    ref.setText(u"abcdef");
    EXPECT_EQ(ref.text(), u"abc");
    EXPECT_EQ(GUITextField::make({}, WidgetAppearance())->size(), (Size{172, 36}));
    // A limit narrows the field: 84 wide for 3 characters against 172 without a limit.
    EXPECT_EQ(GUITextField::make(3, WidgetAppearance())->size(), (Size{84, 36}));
}

// Focus moves on the press, not on the release, and at most one field has it. Disabling the GUI
// takes it away, and enabling the GUI again does not give it back.
TEST_F(TextFieldTest, AClickGivesOneFieldTheKeyboardAndAClickElsewhereOrADisabledGUITakesItAway)
{
    GUI gui{GUIAppearance()};
    auto a = GUITextField::make({}, WidgetAppearance());
    auto b = GUITextField::make({}, WidgetAppearance());
    gui.add(a);
    gui.add(b);
    struct Step
    {
        const char* what;
        Point cursor;
        int button;
        bool guiEnabled;
        bool aActive, bActive;
    };
    const Step steps[] = {
        {"press on A", OnA, 1, true, true, false},         {"release", OnA, -1, true, true, false},
        {"press on B", OnB, 1, true, false, true},         {"release", OnB, -1, true, false, true},
        {"press outside", Outside, 1, true, false, false}, {"release", Outside, -1, true, false, false},
        {"press on A", OnA, 1, true, true, false},         {"GUI disabled", OnA, -1, false, false, false},
        {"GUI enabled again", OnA, 0, true, false, false},
    };
    m_engine.run(
        steps, [&](const Step& s) { m_engine.input(s.cursor, s.button); },
        [&](const Step& s) { gui.appearance().enabled = s.guiEnabled; },
        [&](const Step& s, std::size_t)
        {
            EXPECT_EQ(a->active, s.aActive) << s.what;
            EXPECT_EQ(b->active, s.bActive) << s.what;
        });
    EXPECT_EQ(a->focus, 0.0) << "a disabled GUI drops the glow";
}

// The caret is shown for the first 530 ms of each 1060 ms and hidden for the rest. The largest
// uint32 leaves 995 when divided by 1060, so it falls in the hidden part.
TEST_F(TextFieldTest, TheCaretBlinksOnTheSharedClockJustRightOfTheText)
{
    GUIAppearance plain = test::GuiEngine::Bare();
    GUI gui{plain};
    auto field = GUITextField::make({}, WidgetAppearance());
    gui.add(field);
    field->text = u"ab";
    activate(field);
    struct Case
    {
        uint32 now;
        bool caret;
    };
    const Case cases[] = {{0, true}, {529, true}, {530, false}, {1059, false}, {1060, true}, {4294967295u, false}};
    for (const Case& c : cases)
    {
        MillisecondClock::Hold(c.now);
        ASSERT_TRUE(m_engine.frame());
        const auto& drawn = m_engine.drawn();
        // The caret is drawn last, so a line as the final record means that it is showing.
        const bool caret = !drawn.empty() && drawn.back().shape == GUIShape::Line;
        EXPECT_EQ(caret, c.caret) << c.now;
        if (caret)
        {
            // "ab" is 12 x 22 at (15 + 11, 15 + 2).
            EXPECT_EQ(drawn.back().line, (Line{39, 19, 39, 36}));
        }
    }
}

TEST_F(TextFieldTest, AnActiveFieldShowsItsWholeTextOnWhiteAndAnInactiveOneWhatFits)
{
    GUIAppearance plain = test::GuiEngine::Bare();
    GUI gui{plain};
    auto field = GUITextField::make({}, WidgetAppearance());
    gui.add(field);
    field->text = u"abcdefghijklmnopqrstuvwxyz";
    // 600 lies in the hidden half of the blink, which keeps the caret out of the record counts
    // below.
    MillisecondClock::Hold(600);
    ASSERT_TRUE(m_engine.frame());
    auto drawn = m_engine.drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].color, Color(255, 255, 255)) << "the face at rest";
    EXPECT_EQ(drawn[1].color, Color(127, 127, 127));
    EXPECT_EQ(drawn[2].text, u"abcdefghijklmnopqrstu") << "21 characters fit in 162 - 11 - 2";

    // The click runs frames of its own, so the records fetched next already show the active field.
    activate(field);
    drawn = m_engine.drawn();
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0].shape, GUIShape::BoxShadow);
    // The glow is still growing at this point, so its blur is compared with the field's current
    // focus rather than a fixed number.
    EXPECT_NEAR(drawn[0].blur, 6 * field->focus, 1e-9);
    EXPECT_EQ(drawn[2].color, Color(ColorF(0.1, 0.5, 1.0, 1.0)));
    // The text starts at x = 26 and is 180 wide, so it ends at 206, past the content box's edge at
    // 177. The white ground has to cover that overhang as well.
    EXPECT_EQ(drawn[3].rect, (RectF{26, 17, 180, 22})) << "a white ground under the whole text";
    EXPECT_EQ(drawn[4].text, field->text);
}

} // namespace
