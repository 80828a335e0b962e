// A display mode set through the engine's window on the test's own X
// server, whose one output is given an 800 x 600 mode: every client sees
// the screen switch, the window state follows with one frame of
// displayChanged, a size without a mode is refused, and the engine's end
// puts the screen back. The screen size follows a switch by another
// program too, and a restore of ours to the mode that program chose.
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/Window.hpp"
#include "platform/window/SDLWindowBackend.hpp"
#include "platform/window/testing/OwnXServer.hpp"
#include "platform/window/testing/ScreenModes.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/window/display/PumpUntil.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace sorv;
using E = SorvantEngine;
namespace testing_x = platform::window::testing;

namespace {

TEST(DisplayModeOwnServerTest, TheScreenSwitchesAndTheEndPutsItBack)
{
    // An empty display name means the server did not start; error() then gives the reason for the
    // message.
    testing_x::OwnXServer server(1280, 1024);
    ASSERT_FALSE(server.display().empty()) << server.error();
    // Before SDL's video starts, in this program only.
    setenv("DISPLAY", server.display().c_str(), 1);
    // A connection apart from the engine's, so what it reads is the server's own answer and not
    // the window's record of it.
    testing_x::ScreenModes screen(server.display());
    ASSERT_TRUE(screen.connected());
    ASSERT_TRUE(screen.addMode(800, 600));
    // Outside the block, because the size is read once more after the engine has ended.
    int width = 0;
    int height = 0;
    {
        test::TestEngine engine;
        // The function itself is assigned, not its result: the engine calls it when it needs a
        // backend.
        engine.backends.window = platform::window::CreateSDLWindowBackend;
        ASSERT_TRUE(engine.startWithWindow());
        EXPECT_EQ(Window::GetState().screenSize, Size(1280, 1024));

        ASSERT_TRUE(E::GetWindow()->setDisplayMode(Size(800, 600)));
        // Read before any frame runs: the server has switched by the time setDisplayMode returns,
        // while the window state is checked only after the next frame.
        screen.rootSize(width, height);
        EXPECT_EQ(Size(width, height), Size(800, 600)) << "as another client sees it";
        ASSERT_TRUE(engine.frame());
        EXPECT_EQ(Window::GetState().screenSize, Size(800, 600));
        EXPECT_TRUE(Window::GetState().displayChanged);
        ASSERT_TRUE(engine.frame());
        EXPECT_FALSE(Window::GetState().displayChanged);

        // No 1000 x 700 mode was added. The refusal must leave the earlier switch in place, so the
        // root stays at 800 x 600 and does not fall back to 1280 x 1024.
        EXPECT_FALSE(E::GetWindow()->setDisplayMode(Size(1000, 700)));
        screen.rootSize(width, height);
        EXPECT_EQ(Size(width, height), Size(800, 600));
        engine.destroy();
    }
    // This connection does not depend on the engine, so it can still ask the server after the
    // engine's end.
    screen.rootSize(width, height);
    EXPECT_EQ(Size(width, height), Size(1280, 1024));
}

TEST(DisplayModeOwnServerTest, TheScreenSizeFollowsWhoeverChangesTheMode)
{
    testing_x::OwnXServer server(1280, 1024);
    ASSERT_FALSE(server.display().empty()) << server.error();
    // The last argument overwrites, so a display name left by an earlier test in the same process
    // is replaced by this server's.
    setenv("DISPLAY", server.display().c_str(), 1);
    testing_x::ScreenModes other(server.display());
    ASSERT_TRUE(other.connected());
    ASSERT_TRUE(other.addMode(800, 600));
    test::TestEngine engine;
    engine.backends.window = platform::window::CreateSDLWindowBackend;
    ASSERT_TRUE(engine.startWithWindow());
    ASSERT_EQ(Window::GetState().screenSize, Size(1280, 1024));

    // Who makes the change, which picks the call in the switch below; the checks after it are the
    // same for all three.
    enum class By
    {
        AnotherProgram,
        OurSwitch,
        OurRestore,
    };
    struct Step
    {
        const char* what;
        By by;
        Size size;
    };
    // The order matters. Each step starts from the size the one before it left and must change it:
    // with an equal size the wait would end without a frame and displayChanged would not be set.
    // Our switch starts from the other program's 800 x 600, so the restore has to return there,
    // not to the 1280 x 1024 the server began with.
    const Step steps[] = {
        {"another program switches", By::AnotherProgram, Size(800, 600)},
        {"another program switches back", By::AnotherProgram, Size(1280, 1024)},
        {"another program switches again", By::AnotherProgram, Size(800, 600)},
        {"ours from there", By::OurSwitch, Size(1280, 1024)},
        {"our restore to the other program's mode", By::OurRestore, Size(800, 600)},
    };
    for (const Step& step : steps)
    {
        switch (step.by)
        {
        case By::AnotherProgram:
            ASSERT_TRUE(other.switchTo(step.size.x, step.size.y)) << step.what;
            break;
        case By::OurSwitch:
            ASSERT_TRUE(E::GetWindow()->setDisplayMode(step.size)) << step.what;
            break;
        case By::OurRestore:
            // An empty Optional asks for the restore instead of naming a size.
            ASSERT_TRUE(E::GetWindow()->setDisplayMode(Optional<Size>{})) << step.what;
            break;
        }
        int width = 0;
        int height = 0;
        other.rootSize(width, height);
        ASSERT_EQ(Size(width, height), step.size) << step.what << ", as the other program sees it";
        int frames = 0;
        // Lets the wait end as soon as a frame fails; otherwise it would go on until its time
        // bound.
        bool framed = true;
        // The size is tested after every frame, so the wait stops right at the frame that brought
        // the change, and displayChanged below is read from that same frame.
        ASSERT_TRUE(test::Until([&] { return !framed || Window::GetState().screenSize == step.size; },
                                [&]
                                {
                                    framed = engine.frame();
                                    ++frames;
                                }))
            << step.what << ": the screen size stayed " << Window::GetState().screenSize.x << " x "
            << Window::GetState().screenSize.y;
        // The wait also succeeds when a frame fails, so the two endings are told apart here.
        ASSERT_TRUE(framed) << step.what;
        ::testing::Test::RecordProperty(std::string("frames until seen: ") + step.what, frames);
        EXPECT_TRUE(Window::GetState().displayChanged) << step.what;
        ASSERT_TRUE(engine.frame());
        EXPECT_FALSE(Window::GetState().displayChanged) << step.what << ": one frame only";
        EXPECT_EQ(Window::GetState().screenSize, step.size) << step.what;
    }
    // Ends the engine while its X server still runs; the server object, declared first, is
    // destroyed last.
    engine.destroy();
}

} // namespace
