// The window on the X display: it opens, takes the focus, resizes, closes
// on request, and synthetic keys and clicks (xdotool) reach the input hub.
#include "engine/core/System.hpp"
#include "engine/image/Image.hpp"
#include "engine/startup/EngineMain.hpp"
#include "engine/window/CInput.hpp"
#include "engine/window/CWindow.hpp"
#include "engine/window/Input.hpp"
#include "engine/window/KeyCodes.hpp"
#include "engine/window/Mouse.hpp"
#include "engine/window/Window.hpp"
#include "platform/system/Process.hpp"
#include "platform/window/NativeWindow.hpp"
#include "platform/window/SDLWindowBackend.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/window/display/PumpUntil.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace sorv;

namespace {

using Clock = std::chrono::steady_clock;

using sorv::test::Until;

// Runs xdotool with the arguments; it ends on its own.
void Xdotool(const std::vector<std::string>& arguments)
{
    // An ASSERT here leaves only this helper, not the calling test: the caller goes on, and the
    // effect it then waits for does not come.
    const std::string program = platform::FindInPath({"xdotool"});
    ASSERT_FALSE(program.empty()) << "xdotool is installed by scripts/install-deps.sh";
    // Only the start is checked. The X events arrive some frames later, so every call in the
    // engine test is followed by a wait for what it causes.
    ASSERT_TRUE(platform::SpawnDetached(program, arguments, ".").started);
}

// The DRI drivers the process has mapped.
std::vector<std::string> MappedDrivers()
{
    std::vector<std::string> drivers;
    // The walk calls the lambda once for each loaded object. A C callback cannot capture, so the
    // vector travels through the void pointer.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found)
        {
            // A string_view built from a null pointer is undefined behaviour, so a missing name
            // becomes an empty one, which fails the suffix test.
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so"))
            {
                // The name is copied into a string because the loader owns the characters, and the
                // list is compared after the window has gone.
                static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            }
            // Zero carries the walk on to the next object; any other value would end it there.
            return 0;
        },
        &drivers);
    return drivers;
}

// What the GL driver leaks is reported at exit; the test programs keep it
// mapped after its display closes, so that tests/lsan.supp can name it.
TEST(WindowDisplayTest, TheGLDriverStaysMappedAfterTheWindowAndItsDisplayClose)
{
    // Declared outside the block, so that the list outlives the window it was taken from.
    std::vector<std::string> driversOfTheWindow;
    {
        CWindow window(platform::window::CreateSDLWindowBackend());
        ASSERT_TRUE(window.init()) << "no X display? The display tests run under xvfb-run";
        driversOfTheWindow = MappedDrivers();
        ASSERT_FALSE(driversOfTheWindow.empty()) << "the GL window maps Mesa's driver";
    }
    // The whole lists are compared, order included: a driver unmapped at the closing brace fails
    // this, and so does one mapped since.
    EXPECT_EQ(MappedDrivers(), driversOfTheWindow);
}

TEST(WindowDisplayTest, TheWindowOpensTakesTheFocusAndResizes)
{
    CWindow window(platform::window::CreateSDLWindowBackend());
    ASSERT_TRUE(window.init()) << "no X display? The display tests run under xvfb-run";
    EXPECT_EQ(window.getState().clientSize, (Size{640, 480}));
    window.setTitle(u"Fumenta 譜面");
    EXPECT_TRUE(window.setIcon(Image(48, 48, Color(255, 128, 0))));
    window.resize({1024, 768}, true);
    window.show();
    platform::window::NativeWindow& native = *window.getHWND();
    // No engine runs here, so this stands in for its frame: the queued messages first, then the
    // update.
    const auto pump = [&]
    {
        window.processMessages(100);
        window.update();
    };
    // The server answers in its own time, and focus and size may come in either order. Both must
    // hold at once before the checks below read the window.
    ASSERT_TRUE(Until(
        [&] {
            return window.getState().focused && window.getState().clientSize == Size{1024, 768};
        },
        pump));
    // The title was set as UTF-16 and is read back as a narrow string, so the Japanese part checks
    // the conversion too.
    EXPECT_EQ(native.backend().title(), "Fumenta 譜面");
    const platform::window::WindowSnapshot snapshot = native.snapshot();
    EXPECT_EQ(snapshot.client.width, 1024);
    EXPECT_EQ(snapshot.client.height, 768);
    EXPECT_TRUE(snapshot.flags.visible);
    const WindowState state = window.getState();
    EXPECT_GT(state.screenSize.x, 0);
    EXPECT_GT(state.dpiScale, 0.0);
    // Worked on the outer size, frame included: an outer width of 1024 on a screen 1280 wide gives
    // (1280 - 1024) / 2 = 128.
    EXPECT_EQ(state.windowPos.x, (state.screenSize.x - state.windowSize.x) / 2) << "centred";

    window.resize({800, 600}, false);
    EXPECT_EQ(window.getState().clientSize, (Size{800, 600})) << "a requested size is reported at once";
    // The state already says 800 x 600 before any pumping, so waiting on it would end at once. The
    // native snapshot shows when the real window has followed.
    ASSERT_TRUE(Until([&] { return native.snapshot().client.width == 800; }, pump));
    EXPECT_EQ(native.snapshot().client.height, 600);
    EXPECT_EQ(window.getState().clientSize, (Size{800, 600}));
}

TEST(WindowDisplayTest, TheEngineRunsTheWindowAndAnswersSyntheticInputAndTheCloseButton)
{
    test::TestEngine engine;
    const ComponentBackends desktop = DesktopBackends();
    engine.backends.window = desktop.window;
    engine.backends.inputDevices = desktop.inputDevices;
    engine.useReal<ISorvantWindow>();
    engine.useReal<ISorvantInput>();

    // Filled in while the engine runs and checked after RunEngine returns. An ASSERT in the body
    // would leave only the lambda. Everything starts as false or empty, so a step never reached
    // fails its own check.
    struct Seen
    {
        bool started = false;
        Size clientSize;
        String title;
        std::u16string typed;
        bool keyA = false;
        bool leftClick = false;
        Point clickPos;
        bool closed = false;
    } seen;

    const int code = RunEngine(
        engine.factories,
        [&]
        {
            if (!System::Update())
            {
                return;
            }
            Window::SetTitle(u"Fumenta");
            Window::Resize(1024, 768, true);
            // One engine frame that gathers input. The typed characters of each frame are
            // appended, and the key and click flags are latched so that later frames cannot clear
            // them.
            const auto frame = [&]
            {
                if (System::Update())
                {
                    seen.typed += Input::TypedChars().str();
                    seen.keyA = seen.keyA || KeyA.wentDown();
                    if (MouseL.wentDown())
                    {
                        seen.leftClick = true;
                        // Read in the frame that saw the press, so it belongs to that click.
                        seen.clickPos = Mouse::Pos();
                    }
                }
            };
            // Synthetic keys go to whichever window has the focus, so none may be sent before this
            // holds.
            seen.started = Until([] { return Window::IsFocused() && Window::Size() == Size{1024, 768}; }, frame);
            seen.clientSize = Window::Size();
            seen.title = Window::GetTitle();
            if (!seen.started)
            {
                return;
            }

            // Keys are sampled once per frame, so "a" stays down until a frame
            // has seen it; typed characters are queued and never missed.
            Xdotool({"keydown", "a"});
            // The result is dropped: if the time runs out, the run goes on and the checks at the
            // end report it.
            Until([&] { return seen.keyA; }, frame);
            Xdotool({"keyup", "a", "key", "--delay", "20", "b", "BackSpace"});
            // Three characters are due: "a" from the key held down before, "b", and the backspace,
            // which arrives as a character of its own.
            Until([&] { return seen.typed.size() >= 3; }, frame);
            const WindowState state = Window::GetState();
            // Screen coordinates of client point (100, 50). With the window at (200, 100), a side
            // frame of 4 and a title bar of 24, this is (304, 174), and the client area starts at
            // (204, 124).
            const Point click{state.windowPos.x + state.frameSize.x + 100,
                              state.windowPos.y + state.titleBarHeight + 50};
            // Move and press go in one call, in that order, so the button goes down at the target.
            Xdotool({"mousemove", std::to_string(click.x), std::to_string(click.y), "mousedown", "1"});
            Until([&] { return seen.leftClick; }, frame);
            Xdotool({"mouseup", "1"});
            Until([] { return MouseL.wentUp(); }, frame);

            platform::window::QueueCloseRequest(SorvantEngine::GetWindow()->getHWND()->backend().nativeHandle());
            // The condition itself runs the frames, so the step is empty. An Update in the step as
            // well could receive the false answer and drop it.
            seen.closed = Until([] { return !System::Update(); }, [] {});
        });

    EXPECT_EQ(code, 0);
    ASSERT_TRUE(seen.started) << "the window never showed at 1024 x 768 with the focus";
    EXPECT_EQ(seen.clientSize, (Size{1024, 768}));
    EXPECT_EQ(seen.title, u"Fumenta");
    EXPECT_EQ(seen.typed, u"ab\b");
    EXPECT_TRUE(seen.keyA);
    EXPECT_TRUE(seen.leftClick);
    EXPECT_EQ(seen.clickPos, (Point{100, 50}));
    EXPECT_TRUE(seen.closed);
    // The exit code does not say why the engine ended; this line ties the end to the close
    // request.
    EXPECT_TRUE(engine.log.contains(LogLevel::Info, u"System::Update() : ExitEvent CloseButton"));
    EXPECT_TRUE(engine.log.contains(LogLevel::Info, u"ゲームパッドを使用できます。最大接続数: 16"));
}

} // namespace
