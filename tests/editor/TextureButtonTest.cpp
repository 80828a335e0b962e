// The editor's texture button on the real GUI: clicks frame by frame, its
// size from the face, what it records into the GUI's draw list, and the
// lookup by type and name.
#include "app/editor/GUITextureButton.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/gui/GUIButton.hpp"
#include "tests/gui/FixedWidget.hpp"
#include "tests/gui/GuiEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using fumenta::GetTextureButton;
using fumenta::GUITextureButton;
using fumenta::GUITextureButtonRef;

namespace {

// A step of a script: the cursor, the left button's edge (1 down, -1 up,
// 0 none), and the flags in force for the update that sees it.
struct Input
{
    Point cursor;
    int button = 0;
    bool guiShown = true;
    bool ownEnabled = true;
};

// In a GUI at (0, 0) a 32 x 32 face with the default margins lies at (15, 15, 32, 32).
constexpr Point In{30, 30};
// The face covers pixels 15 to 46 on both axes, since 15 + 32 - 1 = 46.
constexpr Point Edge{46, 46};
// One pixel right of the face, with y still inside its height.
constexpr Point Out{47, 30};

class TextureButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine is started before the texture is loaded. The size check matters because the
        // two faces are cut as the left and right halves of a 64 x 32 image.
        ASSERT_TRUE(m_engine.start());
        m_icons = Texture(u"/2001", TextureOption::Unmipped);
        ASSERT_EQ(m_icons.size(), (Size{64, 32}));
        // The halves can be told apart by their texture coordinates: this one ends at 32 / 64 =
        // 0.5, where the pause face begins.
        m_play = m_icons.region(0, 0, 32, 32);
        m_pause = m_icons.region(32, 0, 32, 32);
    }

    // A GUI holding only the button "play-music" with the play face.
    std::shared_ptr<GUITextureButton> addButton(const GUI& gui)
    {
        auto button = GUITextureButton::make(m_play, WidgetAppearance());
        gui.add(u"play-music", button);
        return button;
    }
    const std::vector<GUIDrawRecord>& frame()
    {
        // A failed frame is reported without stopping, as ASSERT cannot be used in a function that
        // returns a value. The engine's records are returned in either case.
        EXPECT_TRUE(m_engine.frame());
        return m_engine.drawn();
    }

    // Declared before the textures so that it outlives them: members are destroyed in reverse
    // order.
    sorv::test::GuiEngine m_engine{true};
    Texture m_icons;
    TextureSlice m_play;
    TextureSlice m_pause;
};

// The scripts tell apart two ways of hiding the panel: hidden while the button is held, the press
// is lost; hidden only for the step of the press, the release on the face still clicks.
TEST_F(TextureButtonTest, OnlyAPressAndAReleaseOnTheFaceClickItOnceWhileItReacts)
{
    struct Case
    {
        const char* what;
        std::vector<Input> steps;
        int clickedAt; // step index, -1 for none
    };
    const Case cases[] = {
        {"in, in", {{In, 1}, {In, 0}, {In, -1}, {In, 0}}, 2},
        {"on its last pixel", {{Edge, 1}, {Edge, -1}}, 1},
        {"in, moved off, released off", {{In, 1}, {Out, 0}, {Out, -1}}, -1},
        {"in, off and back, released in", {{In, 1}, {Out, 0}, {In, -1}}, 2},
        {"out, moved on, released in", {{Out, 1}, {In, 0}, {In, -1}}, -1},
        {"panel hidden", {{In, 1, false}, {In, -1, false}}, -1},
        {"panel hidden while held", {{In, 1}, {In, 0, false}, {In, -1}}, -1},
        {"panel hidden only at the press", {{In, 1, false}, {In, -1}}, 1},
        {"own flag off", {{In, 1, true, false}, {In, -1, true, false}}, -1},
    };
    for (const Case& c : cases)
    {
        // A new GUI and button for each case keep a held press from carrying over. The engine is
        // shared, so each script also has to end with the left button up.
        GUI gui{GUIAppearance()};
        const auto button = addButton(gui);
        // The first callable feeds the input, the second sets the flags and the third checks the
        // outcome of that step.
        m_engine.run(
            c.steps, [&](const Input& in) { m_engine.input(in.cursor, in.button); },
            [&](const Input& in)
            {
                gui.show(in.guiShown);
                button->enabled = in.ownEnabled;
            },
            [&](const Input& in, std::size_t i)
            {
                // Checked at each step, so a click has to show for exactly one: in the first case
                // it is true at step 2 and false again at step 3.
                EXPECT_EQ(button->clicked, int(i) == c.clickedAt) << c.what << ", step " << i;
                // Out is the only cursor in these scripts that lies off the face, so comparing
                // with it is enough.
                EXPECT_EQ(button->cursorInside, in.guiShown && in.ownEnabled && in.cursor != Out)
                    << c.what << ", step " << i;
            });
    }
}

TEST_F(TextureButtonTest, TheSizeFollowsTheFaceFromTheNextLayoutOn)
{
    GUI gui{GUIAppearance()};
    const auto button = addButton(gui);
    EXPECT_EQ(button->size(), (Size{42, 42})) << "a 32 x 32 face inside the default margins of 5";
    ASSERT_TRUE(m_engine.frame());
    // A copy, so it keeps the old rectangle when the GUI is laid out again.
    const Rect before = gui.rect();

    GUITextureButtonRef ref = GetTextureButton(gui, u"play-music");
    // The face grows to 32 * 1.5 = 48, and with margins of 5 on both sides the button measures 58.
    // The 16 pixels gained are what the panel grows by after the next frame.
    ref.setRegion(m_play.scaled(1.5, 1.5));
    EXPECT_EQ(button->size(), (Size{58, 58}));
    EXPECT_EQ(gui.rect(), before) << "not laid out again yet";
    ASSERT_TRUE(m_engine.frame());
    EXPECT_EQ(gui.rect().w, before.w + 16);
    EXPECT_EQ(gui.rect().h, before.h + 16);

    WidgetAppearance boxed;
    // The sides run top, right, bottom, left. The expected size below counts the negative padding
    // of -4 as 0 but subtracts the negative margin of -1, which gives 36 x 35 with the face's
    // height of 31.9 cut to 31.
    boxed.padding = {2, -4, 3, 1};
    boxed.margin = {0, 1, -1, 2};
    // A fractional face counts in whole pixels.
    const auto odd = GUITextureButton::make(m_play.scaled(1.0, 31.9 / 32.0), boxed);
    EXPECT_EQ(odd->size(), (Size{1 + 0 + 2 + 1 + 32, 2 + 3 + 0 - 1 + 31}));
}

TEST_F(TextureButtonTest, TheFaceIsDrawnWithShadowTintAndVeilByItsState)
{
    GUI gui{sorv::test::GuiEngine::Bare()};
    const auto button = addButton(gui);
    const RectF face{15, 15, 32, 32};
    const Color white(255, 255, 255, 255);
    const Color pressed(240, 240, 240, 255);
    struct Case
    {
        const char* what;
        Input in;
        bool shadow;
        Color tint;
        // Empty when nothing is drawn over the face.
        Optional<Color> veil;
    };
    // One script: each step's drawing follows the update that saw it.
    const Case cases[] = {
        {"at rest", {Out}, true, white, {}},
        {"hovered", {In}, true, white, Color(255, 255, 255, 40)},
        {"held on it", {In, 1}, false, pressed, Color(255, 255, 255, 40)},
        {"held, moved off", {Out}, false, pressed, {}},
        {"released off", {Out, -1}, true, white, {}},
        {"disabled, hovered", {In, 0, true, false}, false, white, Color(255, 255, 255, 127)},
    };
    // The button keeps its state between steps, so their order matters: "held, moved off" relies
    // on the press before it. The shadow and tint follow the hold, while the veil follows the
    // cursor.
    m_engine.run(
        cases, [&](const Case& c) { m_engine.input(c.in.cursor, c.in.button); },
        [&](const Case& c) { button->enabled = c.in.ownEnabled; },
        [&](const Case& c, std::size_t)
        {
            const auto& drawn = m_engine.drawn();
            // Guards the indexing below: a hovered button gives 1 + 1 + 1 = 3 records, a held one
            // without the cursor just 1. A failure leaves only this callable, and the later steps
            // still run.
            ASSERT_EQ(drawn.size(), std::size_t(c.shadow) + 1 + std::size_t(c.veil.hasValue())) << c.what;
            std::size_t i = 0;
            if (c.shadow)
            {
                EXPECT_EQ(drawn[i].shape, GUIShape::BoxShadow) << c.what;
                // The shadow's box is one pixel narrower than the face on the left and right: 15 +
                // 1 = 16 and 32 - 2 = 30.
                EXPECT_EQ(drawn[i].rect, (RectF{16, 15, 30, 32})) << c.what;
                EXPECT_EQ(drawn[i].offset, (Vec2{0.0, 3.2}));
                EXPECT_EQ(drawn[i].blur, 7.0);
                EXPECT_EQ(drawn[i].spread, -2.0);
                EXPECT_EQ(drawn[i].shadowColor, (ColorF{0.0, 0.0, 0.0, 0.5}));
                ++i;
            }
            ASSERT_EQ(drawn[i].shape, GUIShape::Texture) << c.what;
            EXPECT_EQ(drawn[i].rect, face) << c.what;
            EXPECT_EQ(drawn[i].color, c.tint) << c.what;
            ASSERT_TRUE(drawn[i].slice.hasValue());
            EXPECT_EQ(drawn[i].slice.value().texture.id(), m_icons.id());
            EXPECT_EQ(drawn[i].slice.value().uvRight, 0.5f) << "the play icon";
            if (c.veil.hasValue())
            {
                // The veil comes after the face in the list because it is painted over it.
                ++i;
                EXPECT_EQ(drawn[i].shape, GUIShape::FillRect) << c.what;
                EXPECT_EQ(drawn[i].rect, face) << c.what;
                EXPECT_EQ(drawn[i].color, c.veil.value()) << c.what;
            }
        });
}

TEST_F(TextureButtonTest, ANewFaceIsDrawnAtOnceAndTheDebugBoxesComeLast)
{
    GUIAppearance appearance = sorv::test::GuiEngine::Bare();
    appearance.debugBoxes = true;
    GUI gui{appearance};
    addButton(gui);
    // Set before the first frame, so that frame must already show the new face.
    GetTextureButton(gui, u"play-music").setRegion(m_pause);
    const auto& drawn = frame();
    // The shadow and the face, then three outlines.
    ASSERT_EQ(drawn.size(), 2u + 3u);
    ASSERT_EQ(drawn[1].shape, GUIShape::Texture);
    EXPECT_EQ(drawn[1].slice.value().uvLeft, 0.5f) << "the pause icon";
    EXPECT_EQ(drawn[1].slice.value().uvRight, 1.0f);
    const Color outlines[] = {Color(255, 0, 0, 255), Color(0, 127, 0, 255), Color(0, 0, 127, 255)};
    // The first box includes the margins of 5. The other two coincide with the face because the
    // default padding adds nothing.
    const RectF boxes[] = {{10, 10, 42, 42}, {15, 15, 32, 32}, {15, 15, 32, 32}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(drawn[2 + i].shape, GUIShape::RectOutline) << i;
        EXPECT_EQ(drawn[2 + i].rect, boxes[i]) << i;
        EXPECT_EQ(drawn[2 + i].color, outlines[i]) << i;
    }

    gui.show(false);
    EXPECT_TRUE(frame().empty()) << "a hidden panel draws nothing";
}

TEST_F(TextureButtonTest, TheLookupFindsOnlyATextureButtonOfExactlyThatName)
{
    GUI gui{GUIAppearance()};
    const auto button = addButton(gui);
    // The two faces under this name differ on purpose: the pause face starts at 0.5 and the play
    // face at 0, so the check further down can tell which one was found.
    gui.add(u"second", GUITextureButton::make(m_pause, WidgetAppearance()));
    gui.add(u"second", GUITextureButton::make(m_play, WidgetAppearance()));
    gui.add(u"ok", GUIButton::make(u"ok", WidgetAppearance()));
    // Carries the type name without being a texture button.
    gui.add(u"fake", std::make_shared<sorv::test::FixedWidget>(Size{10, 10}, u"TextureButton"));
    struct Case
    {
        const char16_t* name;
        bool found;
    };
    const Case cases[] = {
        {u"play-music", true}, {u"Play-Music", false}, {u"ok", false}, {u"fake", false}, {u"missing", false}};
    for (const Case& c : cases)
    {
        // A failed lookup still returns a widget that can be read and written: enabled, with a
        // region of no width and no texture.
        const GUITextureButtonRef ref = GetTextureButton(gui, c.name);
        EXPECT_EQ(ref.widget == button, c.found) << String(c.name).narrow();
        if (!c.found)
        {
            EXPECT_TRUE(ref.enabled);
            EXPECT_EQ(ref.widget->region.width, 0.0);
            EXPECT_TRUE(ref.widget->region.texture.isEmpty());
        }
    }
    EXPECT_EQ(GetTextureButton(gui, u"second").widget->region.uvLeft, 0.5f) << "a name used twice finds the first";
    EXPECT_EQ(gui.getButton(u"play-music").widget->label, u"") << "not a Button";

    // Writes through a detached record show nowhere: only the GUI's three
    // 32-pixel faces are drawn.
    const GUITextureButtonRef detached = GetTextureButton(gui, u"missing");
    // Scaled to 96 pixels, this face would break the width check below if it were drawn.
    detached.setRegion(m_pause.scaled(3.0, 3.0));
    detached.enabled = false;
    ASSERT_TRUE(m_engine.pressAt(In.x, In.y));
    ASSERT_TRUE(m_engine.releaseAt(In.x, In.y));
    EXPECT_FALSE(detached.widget->clicked);
    std::size_t faces = 0;
    for (const GUIDrawRecord& r : m_engine.drawn())
    {
        // Other shapes, such as the shadows, are recorded too, so only textures are counted.
        if (r.shape == GUIShape::Texture)
        {
            ++faces;
            EXPECT_EQ(r.rect.w, 32.0);
        }
    }
    EXPECT_EQ(faces, 3u);
    EXPECT_TRUE(button->enabled);
    EXPECT_EQ(button->region.uvRight, 0.5f) << "the GUI's button keeps its face";
}

} // namespace
