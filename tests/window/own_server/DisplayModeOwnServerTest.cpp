// A display mode set through the engine's window on the test's own X
// server, whose one output is given an 800 x 600 mode: every client sees
// the screen switch, the window state follows with one frame of
// displayChanged, a size without a mode is refused, and the engine's end
// puts the screen back.
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/Window.hpp"
#include "platform/window/SDLWindowBackend.hpp"
#include "platform/window/testing/OwnXServer.hpp"
#include "platform/window/testing/ScreenModes.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace sorv;
using E = SorvantEngine;
namespace testing_x = platform::window::testing;

namespace {

TEST(DisplayModeOwnServerTest, TheScreenSwitchesAndTheEndPutsItBack)
{
    testing_x::OwnXServer server(1280, 1024);
    ASSERT_FALSE(server.display().empty()) << server.error();
    // Before SDL's video starts, in this program only.
    setenv("DISPLAY", server.display().c_str(), 1);
    testing_x::ScreenModes screen(server.display());
    ASSERT_TRUE(screen.connected());
    ASSERT_TRUE(screen.addMode(800, 600));
    int width = 0;
    int height = 0;
    {
        test::TestEngine engine;
        engine.backends.window = platform::window::CreateSDLWindowBackend;
        ASSERT_TRUE(engine.startWithWindow());
        EXPECT_EQ(Window::GetState().screenSize, Size(1280, 1024));

        ASSERT_TRUE(E::GetWindow()->setDisplayMode(Size(800, 600)));
        screen.rootSize(width, height);
        EXPECT_EQ(Size(width, height), Size(800, 600)) << "as another client sees it";
        ASSERT_TRUE(engine.frame());
        EXPECT_EQ(Window::GetState().screenSize, Size(800, 600));
        EXPECT_TRUE(Window::GetState().displayChanged);
        ASSERT_TRUE(engine.frame());
        EXPECT_FALSE(Window::GetState().displayChanged);

        EXPECT_FALSE(E::GetWindow()->setDisplayMode(Size(1000, 700)));
        screen.rootSize(width, height);
        EXPECT_EQ(Size(width, height), Size(800, 600));
        engine.destroy();
    }
    screen.rootSize(width, height);
    EXPECT_EQ(Size(width, height), Size(1280, 1024));
}

} // namespace
