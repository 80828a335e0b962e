// Display modes through the window component on the scripted window
// system: a size the display has no mode of is refused, the first switch
// keeps what a restore and the component's end put back, a restore with
// nothing changed asks nothing, and a restore that fails is tried again at
// the end.
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/Window.hpp"
#include "platform/window/DisplayModeChoice.hpp"
#include "platform/window/ScriptedWindowBackend.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using E = SorvantEngine;

namespace {

// One call of setDisplayMode with the outcome expected of it. The steps of a case share one
// engine, so each starts from the display the step before it left.
struct Step
{
    // A size to switch to; none: restore.
    Optional<Size> size;
    // Decides whether the scripted window system lets a restore succeed; for a step that switches
    // to a size it has no effect on the expected result.
    bool restoreWorks;
    bool result;
    // The screen the next frame reads.
    Size screen;
};

TEST(DisplayModeTest, SwitchesRestoresAndPutsBackAtTheEnd)
{
    const Size desktop{1280, 1024};
    // Left empty on purpose: passing no size to setDisplayMode is how a restore is requested.
    const Optional<Size> restore;
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        // Counts the restores that reach the window system while the steps run. The ones made
        // while the engine is destroyed are counted apart, in the next field.
        int restoresAsked;
        int restoresAtTheEnd;
    };
    // In the second case the first restore goes straight back to 1280 x 1024, not to the 800 x 600
    // in between, so only the mode before the first switch is kept. The repeated restore succeeds
    // without reaching the system, which leaves the count at 1.
    const Case cases[] = {
        {"a size without a mode", {{Size(1000, 700), true, false, desktop}, {restore, true, true, desktop}}, 0, 0},
        {"switched twice, restored once",
         {{Size(800, 600), true, true, {800, 600}},
          {Size(1024, 768), true, true, {1024, 768}},
          {restore, true, true, desktop},
          {restore, true, true, desktop}},
         1,
         0},
        {"nothing changed, nothing asked", {{restore, true, true, desktop}}, 0, 0},
        {"a failed restore is kept for the end",
         {{Size(800, 600), true, true, {800, 600}}, {restore, false, false, {800, 600}}},
         1,
         1},
        {"the end puts back what is in force", {{Size(800, 600), true, true, {800, 600}}}, 0, 1},
    };
    for (const Case& c : cases)
    {
        // The counter is shared with the script and lives outside the engine's scope, so it can
        // still be read after the engine is gone.
        auto restores = std::make_shared<int>(0);
        {
            test::TestEngine engine;
            ASSERT_TRUE(engine.startWithWindow()) << c.what;
            // The desktop's own size is not among these modes, so the steps get back to it by a
            // restore and not by another switch. 1000 x 700 is missing too, which is why the first
            // case is refused.
            engine.script->setDisplayModes({{800, 600}, {1024, 768}});
            engine.script->countRestoresIn(restores);
            for (const Step& step : c.steps)
            {
                engine.script->setRestoreSucceeds(step.restoreWorks);
                EXPECT_EQ(E::GetWindow()->setDisplayMode(step.size), step.result) << c.what;
                // The window state is refreshed by a frame, so the new screen size can be read
                // only after one has run.
                ASSERT_TRUE(engine.frame());
                EXPECT_EQ(Window::GetState().screenSize, step.screen) << c.what;
            }
            EXPECT_EQ(*restores, c.restoresAsked) << c.what;
            // The last step may have made restores fail. Here they work again, so the attempt made
            // during destroy can put the desktop back.
            engine.script->setRestoreSucceeds(true);
            engine.destroy();
        }
        // Subtracting the restores of the steps leaves those of the shutdown. After a failed
        // restore the change is still in force, so one more is expected; after a successful one,
        // none.
        EXPECT_EQ(*restores - c.restoresAsked, c.restoresAtTheEnd) << c.what;
    }
}

TEST(DisplayModeTest, TheFrameAfterASwitchSeesTheDisplayChangeOnce)
{
    test::TestEngine engine;
    ASSERT_TRUE(engine.startWithWindow());
    engine.script->setDisplayModes({{800, 600}});
    ASSERT_TRUE(E::GetWindow()->setDisplayMode(Size(800, 600)));
    // The flag belongs to a single frame: the first frame after the switch reports the change and
    // the next one clears it, without any call from the application.
    ASSERT_TRUE(engine.frame());
    EXPECT_TRUE(Window::GetState().displayChanged);
    ASSERT_TRUE(engine.frame());
    EXPECT_FALSE(Window::GetState().displayChanged);
}

TEST(DisplayModeTest, TheOutputsOwnModeOfThatSizeNearestTheRefreshInForce)
{
    namespace pw = platform::window;
    struct OutputCase
    {
        const char* what;
        std::vector<pw::DisplayOutput> outputs;
        std::optional<std::size_t> chosen;
    };
    // An output is usable only if its first two flags are both set, and the third marks the
    // primary. In the second case the primary at index 2 lacks one of them, and so does index 0
    // with both missing, so index 1 is chosen.
    const OutputCase outputs[] = {
        {"the primary", {{true, true, false}, {true, true, true}}, 1},
        {"a primary that shows nothing: the first that does",
         {{false, false, false}, {true, true, false}, {true, false, true}},
         1},
        {"none connected with a CRTC", {{true, false, false}, {false, true, false}}, std::nullopt},
    };
    for (const OutputCase& c : outputs)
    {
        EXPECT_EQ(pw::ChooseDisplayOutput(c.outputs), c.chosen) << c.what;
    }
    // The first number is the mode's id, which is what the choice returns. At 60 Hz the mode with
    // 59.9 is 0.1 away and beats 60.2; at 70 Hz the one with 75 is 5 away and beats 60.2 at 9.8.
    const std::vector<pw::DisplayMode> modes = {
        {1, 800, 600, 75.0}, {2, 800, 600, 59.9}, {3, 800, 600, 60.2}, {4, 1024, 768, 60.0}};
    struct ModeCase
    {
        int32 width;
        int32 height;
        double refresh;
        std::optional<std::uint64_t> chosen;
    };
    // The size must match exactly and the refresh rate only decides among the matches. So 1024 x
    // 768 at 144 Hz still gets its single 60 Hz mode, while 600 x 800 is not taken for a rotated
    // 800 x 600.
    const ModeCase cases[] = {
        {800, 600, 60.0, 2},
        {800, 600, 70.0, 1},
        {1024, 768, 144.0, 4},
        {1000, 700, 60.0, std::nullopt},
        {600, 800, 60.0, std::nullopt},
    };
    for (const ModeCase& c : cases)
    {
        EXPECT_EQ(pw::ChooseDisplayMode(modes, c.width, c.height, c.refresh), c.chosen)
            << c.width << " x " << c.height << " at " << c.refresh;
    }
    // The screen holds both sizes while the CRTC changes.
    EXPECT_EQ(pw::ScreenBeforeCrtcChange({1280, 1024}, {800, 600}), (pw::ScreenSize{1280, 1024}));
    // Growing takes the larger size before the change, and shrinking, as in the line above, keeps
    // the old one until afterwards.
    EXPECT_EQ(pw::ScreenBeforeCrtcChange({800, 600}, {1024, 1280}), (pw::ScreenSize{1024, 1280}));
}

} // namespace
