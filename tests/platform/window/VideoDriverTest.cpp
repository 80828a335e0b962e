/*
 * Checks which video drivers the window backend accepts, first through VideoDriverRefusal over a
 * table of names, then through real starts of the backend. The rule runs in the test's own process
 * and answers with text. Each start runs in a child process that prints one line to stderr, and
 * the parent matches that line against a regular expression.
 */
#include "platform/window/SDLWindowBackend.hpp"
#include "platform/window/VideoDriverRule.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace sorv::platform::window;

TEST(VideoDriverRule, DriversWithoutAScreenOnlyWhenAskedFor)
{
    const struct
    {
        const char* driver;
        const char* requested;
        bool usable;
    } cases[] = {
        {"x11", "", true},        {"wayland", "", true}, {"offscreen", "", false},
        {"dummy", "", false},     {"KMSDRM", "", false}, {"offscreen", "offscreen", true},
        {"dummy", "dummy", true},
    };
    for (const auto& c : cases)
    {
        const std::string refusal = VideoDriverRefusal(c.driver, c.requested);
        // An empty refusal means the driver may be used; any other text is the message.
        EXPECT_EQ(refusal.empty(), c.usable) << c.driver << " / " << c.requested;
        if (!c.usable)
        {
            EXPECT_NE(refusal.find("no display"), std::string::npos) << refusal;
            EXPECT_NE(refusal.find(c.driver), std::string::npos) << refusal;
        }
    }
}

namespace {

// Starts SDL's video in a fresh copy of the test program (the death test's
// "threadsafe" style), under the environment given, and prints what came of
// it: SDL's video starts once per process.
void StartInAFreshProcess(const char* videoDriver, const char* expected)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 even when the start fails, so the printed text alone tells the two
    // outcomes apart.
    EXPECT_EXIT(
        {
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            videoDriver ? ::setenv("SDL_VIDEODRIVER", videoDriver, 1) : ::unsetenv("SDL_VIDEODRIVER");
            auto backend = CreateSDLWindowBackend();
            const bool started = backend->start();
            std::fprintf(stderr, "started=%d driver=%s error=%s\n", started, backend->videoDriver().c_str(),
                         backend->startError().c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), expected);
}

} // namespace

TEST(SDLVideoStart, WithoutADisplayTheStartFailsAndSaysSo)
{
    StartInAFreshProcess(nullptr, "started=0 driver=[a-zA-Z]+ error=no display: SDL could start only its");
}

TEST(SDLVideoStart, TheOffscreenDriverWhenAskedFor)
{
    // The newline right after "error=" matches only when startError() is empty.
    StartInAFreshProcess("offscreen", "started=1 driver=offscreen error=\n");
}
