// The screen of the window's state on the test's own X server, whose root
// window is larger than its one monitor, as on a desktop of several: the
// screen size is the monitor's, its work area the monitor's part of the
// one the window manager publishes for the whole root, and the window is
// centred there. Another program changing the monitor's mode or place is
// followed with the display change.
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/Window.hpp"
#include "platform/window/SDLWindowBackend.hpp"
#include "platform/window/testing/OwnXServer.hpp"
#include "platform/window/testing/ScreenModes.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/window/display/PumpUntil.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <span>

using namespace sorv;
using E = SorvantEngine;
namespace testing_x = platform::window::testing;

namespace {

struct Layout
{
    const char* what;
    Rect monitor;
    Rect publishedWorkArea;
    // What the window's state says of it.
    Rect taskbar;
    int32 edge;
    Point centred;
};

void Arrange(testing_x::ScreenModes& other, const Layout& layout)
{
    // The panels first: the monitor's change is the event the window waits for.
    const Rect& w = layout.publishedWorkArea;
    other.publishWorkArea(w.x, w.y, w.w, w.h);
    const Rect& m = layout.monitor;
    ASSERT_TRUE(other.placeMonitor(m.x, m.y, m.w, m.h)) << layout.what;
}

void ExpectOnTheMonitor(const Layout& layout)
{
    const WindowState state = Window::GetState();
    EXPECT_EQ(state.screenSize, Size(layout.monitor.w, layout.monitor.h)) << layout.what;
    EXPECT_EQ(state.screenPos, Point(layout.monitor.x, layout.monitor.y)) << layout.what;
    EXPECT_EQ(state.taskbarRect, layout.taskbar) << layout.what;
    EXPECT_EQ(state.taskbarEdge, layout.edge) << layout.what;
    EXPECT_EQ(state.windowPos, layout.centred) << layout.what;
}

TEST(PrimaryMonitorOwnServerTest, TheScreenIsTheMonitorAndFollowsAnotherProgramsChanges)
{
    testing_x::OwnXServer server(2560, 1024);
    ASSERT_FALSE(server.display().empty()) << server.error();
    // Before SDL's video starts, in this program only.
    setenv("DISPLAY", server.display().c_str(), 1);
    testing_x::ScreenModes other(server.display());
    ASSERT_TRUE(other.connected());
    ASSERT_TRUE(other.addMode(1280, 1024));
    ASSERT_TRUE(other.addMode(1024, 768));

    // The window is 640 x 480 without a frame: no window manager runs.
    const Layout layouts[] = {
        {"a monitor on the left, the panel along the bottom of the root", Rect(0, 0, 1280, 1024), Rect(0, 0, 2560, 994),
         Rect(0, 994, 1280, 30), 0, Point(320, 257)},
        {"its mode made smaller by another program", Rect(0, 0, 1024, 768), Rect(0, 0, 2560, 738),
         Rect(0, 738, 1024, 30), 0, Point(192, 129)},
        {"moved right by another program, the panel on top", Rect(1280, 0, 1280, 1024), Rect(0, 30, 2560, 994),
         Rect(1280, 0, 1280, 30), 2, Point(1600, 287)},
    };
    Arrange(other, layouts[0]);
    int width = 0;
    int height = 0;
    other.rootSize(width, height);
    ASSERT_EQ(Size(width, height), Size(2560, 1024)) << "the root stays larger than the monitor";

    test::TestEngine engine;
    engine.backends.window = platform::window::CreateSDLWindowBackend;
    ASSERT_TRUE(engine.startWithWindow());
    ASSERT_EQ(Window::GetState().windowSize, Size(640, 480));
    ExpectOnTheMonitor(layouts[0]);

    for (const Layout& layout : std::span(layouts).subspan(1))
    {
        Arrange(other, layout);
        const Size size(layout.monitor.w, layout.monitor.h);
        const Point pos(layout.monitor.x, layout.monitor.y);
        bool framed = true;
        ASSERT_TRUE(test::Until(
            [&]
            {
                const WindowState state = Window::GetState();
                return !framed || (state.screenSize == size && state.screenPos == pos);
            },
            [&] { framed = engine.frame(); }))
            << layout.what << ": the screen stayed " << Window::GetState().screenSize.x << " x "
            << Window::GetState().screenSize.y;
        ASSERT_TRUE(framed) << layout.what;
        EXPECT_TRUE(Window::GetState().displayChanged) << layout.what << ": in the frame that saw it";
        // The panel is read again on request, as at start-up.
        E::GetWindow()->updateTaskbar();
        Window::CenterInWorkArea();
        ASSERT_TRUE(engine.frame());
        ExpectOnTheMonitor(layout);
    }
    engine.destroy();
}

} // namespace
