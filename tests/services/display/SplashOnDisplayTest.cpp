// The splash on the X display, with the 400 x 300 picture of
// SplashPicture.hpp embedded as "/101", seen from another client.
#include "engine/services/CSplash.hpp"
#include "platform/window/testing/DesktopWatch.hpp"
#include "tests/services/support/SplashPicture.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/support/WorkingDirectory.hpp"
#include "tests/window/display/PumpUntil.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace sorv {
namespace {

using platform::window::testing::DesktopWatch;
using platform::window::testing::RGB;
using platform::window::testing::ScreenArea;
using platform::window::testing::TopLevelWindow;

constexpr std::string_view SplashClass = "Sorvant App Splash Window";

void Nothing()
{
}

bool IsSplashSized(const TopLevelWindow& window)
{
    return window.overrideRedirect && window.area.width == test::SplashPictureWidth &&
           window.area.height == test::SplashPictureHeight;
}

int SplashWindowsMade(DesktopWatch& desktop)
{
    int count = 0;
    for (const TopLevelWindow& window : desktop.windowsMade())
    {
        count += IsSplashSized(window) ? 1 : 0;
    }
    return count;
}

// Each channel within 1 of the expected: the server rounds the blend.
::testing::AssertionResult Near(const std::optional<RGB>& shown, RGB expected)
{
    if (!shown)
    {
        return ::testing::AssertionFailure() << "the window could not be read";
    }
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (std::abs(int((*shown)[i]) - int(expected[i])) > 1)
        {
            return ::testing::AssertionFailure()
                   << "shown " << int((*shown)[0]) << ", " << int((*shown)[1]) << ", " << int((*shown)[2]);
        }
    }
    return ::testing::AssertionSuccess();
}

class SplashOnDisplay : public ::testing::Test
{
protected:
    // The X server resets when its last client leaves (the program before
    // this one, say) and refuses connections while it does: one client
    // waits for it and then stays for all the tests.
    static void SetUpTestSuite()
    {
        if (std::getenv("DISPLAY") == nullptr)
        {
            return;
        }
        test::Until(
            []
            {
                s_server = std::make_unique<DesktopWatch>();
                return s_server->connected();
            },
            Nothing);
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_server && s_server->connected()) << "no X display";
        ASSERT_TRUE(desktop.connected());
    }

    std::optional<TopLevelWindow> splashWindow()
    {
        const std::vector<TopLevelWindow> windows = desktop.windowsOfClass(SplashClass);
        return windows.empty() ? std::nullopt : std::optional(windows.front());
    }

    static inline std::unique_ptr<DesktopWatch> s_server;
    DesktopWatch desktop;
};

// The fade is held in its third turn, at opacity 75, until the stop: the
// window is seen in the middle of its fade, and the stop that comes then
// has destroyed it by the time it returns.
TEST_F(SplashOnDisplay, ShowsThePictureCentredAndAStopDuringTheFadeDestroysIt)
{
    test::LogCapture log;
    int turns = 0;
    CSplash splash(
        [&turns](const std::atomic<bool>& stop)
        {
            if (++turns == 3)
            {
                stop.wait(false);
            }
        });
    splash.start();
    std::optional<TopLevelWindow> shown;
    ASSERT_TRUE(test::Until(
        [&]
        {
            shown = splashWindow();
            return shown && shown->viewable && shown->opacity == 75;
        },
        Nothing));

    const ScreenArea monitor = desktop.primaryMonitor();
    EXPECT_TRUE(shown->overrideRedirect);
    EXPECT_EQ(shown->area.width, 400);
    EXPECT_EQ(shown->area.height, 300);
    EXPECT_EQ(shown->area.x, monitor.x + (monitor.width - 400) / 2);
    EXPECT_EQ(shown->area.y, monitor.y + (monitor.height - 300) / 2);

    // Over a colour as a compositor blends it: with an ARGB visual the
    // transparent quarter shows the colour and the half transparent one
    // half of it; without, the premultiplied picture shows as it is.
    const RGB below{40, 80, 120};
    const bool alpha = shown->depth == 32;
    EXPECT_TRUE(Near(desktop.shownOver(shown->id, below, 10, 10), {255, 0, 0}));
    EXPECT_TRUE(Near(desktop.shownOver(shown->id, below, 300, 50), alpha ? below : RGB{0, 0, 0}));
    EXPECT_TRUE(Near(desktop.shownOver(shown->id, below, 300, 250), alpha ? RGB{20, 40, 188} : RGB{0, 0, 128}));

    splash.stop(1);
    EXPECT_EQ(turns, 3);
    EXPECT_FALSE(splashWindow());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SplashOnDisplay, WithoutADisplayTheThreadEndsSilently)
{
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    test::LogCapture log;
    {
        CSplash splash;
        splash.start();
        splash.stop(1);
    }
    ::setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(SplashWindowsMade(desktop), 0);
}

// A splash thread, once started, makes its window whenever the stop comes,
// so a window that was never made is a thread that never started.
TEST_F(SplashOnDisplay, TheSettingFalseStartsNoSplash)
{
    struct Case
    {
        const char* config;
        int windowsMade;
    };
    const Case cases[] = {
        {"[Window]\nbDisplaySplash=false\n", 0},
        {"[Window]\nbDisplaySplash=true\n", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.config);
        DesktopWatch watch;
        const std::filesystem::path folder = test::NewScratchFolder();
        test::WorkingDirectoryScope scope(folder);
        test::WriteFileBytes(folder / "Engine" / "config.ini", c.config);
        test::TestEngine t;
        t.useReal<ISorvantSplash>();
        ASSERT_TRUE(t.start());
        if (c.windowsMade > 0)
        {
            ASSERT_TRUE(test::Until([&] { return SplashWindowsMade(watch) > 0; }, Nothing));
        }
        t.destroy();
        EXPECT_EQ(SplashWindowsMade(watch), c.windowsMade);
    }
}

} // namespace
} // namespace sorv
