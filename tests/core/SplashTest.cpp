/*
 * Tests the splash fade without a real window. RunSplashFade drives an ISplashSurface turn by
 * turn, and FakeSurface notes the opacities, the showing and the destruction in one list, so that
 * the order of calls can be compared. One test runs the fade on a second thread, hence the mutex
 * around the list and the atomic flags. The rest covers CSplash without its image and the
 * conversion of pixels.
 */
#include "engine/core/CSplash.hpp"
#include "engine/core/SplashFade.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace sorv;

namespace {

class FakeSurface final : public ISplashSurface
{
public:
    bool create(int32, int32, const Array<uint8>&) override { return true; }
    void show() override { record(-1); }
    void setAlpha(int32 alpha) override
    {
        record(alpha);
        // Fires inside setAlpha, on the thread that fades, so the stop or quit falls in a known
        // turn without any timing.
        if (alpha == m_trigger)
        {
            m_quitOnTrigger ? void(m_quit = true) : void(*m_stop = true);
        }
    }
    bool processMessage() override { return !m_quit; }

    // What happens when the opacity reaches a value: the stop flag is set
    // or the quit message arrives, as if from outside.
    void onAlpha(int32 alpha, std::atomic<bool>* stop, bool quit)
    {
        // These members are not under the lock, so call this before the fade starts.
        m_trigger = alpha;
        m_stop = stop;
        m_quitOnTrigger = quit;
    }
    void destroy() override { record(-2); }

    std::vector<int32> events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    void record(int32 event)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
    }
    mutable std::mutex m_mutex;
    std::vector<int32> m_events; // alpha values; -1 shown, -2 destroyed
    std::atomic<bool> m_quit{false};
    // Matches no opacity of the fade, so m_stop is not followed while it is null.
    int32 m_trigger = -1;
    std::atomic<bool>* m_stop = nullptr;
    bool m_quitOnTrigger = false;
};

} // namespace

TEST(Splash, WithoutTheImageStartAndStopReturnPromptlyAndLogNothing)
{
    test::LogCapture log;
    const auto begin = std::chrono::steady_clock::now();
    {
        CSplash splash;
        splash.start();
        splash.stop(1);
        // A second stop must be harmless, and the destructor then meets a splash already stopped.
        splash.stop(1);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
    EXPECT_TRUE(log.lines().empty());
}

TEST(Splash, NeverStartedStopsAtOnce)
{
    CSplash splash;
    splash.stop(1);
    splash.stop(1);
}

TEST(Splash, FadesInTwelveTurnsAndEndsWithTheWindowDestroyed)
{
    FakeSurface surface;
    std::atomic<bool> stop{false};
    std::thread thread([&] { RunSplashFade(surface, stop); });
    // Waits for the 13 opacities and the showing, so that the stop below does not cut the fade
    // short.
    while (surface.events().size() < 14)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40)); // turns at full opacity
    stop = true;
    thread.join();
    const std::vector<int32> events = surface.events();
    // The opacity of 15 is set before the window is shown, so it appears nearly transparent.
    // Twelve turns then add 20 each: 15 + 12 * 20 = 255.
    const std::vector<int32> fade = {15, -1, 35, 55, 75, 95, 115, 135, 155, 175, 195, 215, 235, 255};
    ASSERT_GE(events.size(), fade.size() + 1);
    EXPECT_EQ(std::vector<int32>(events.begin(), events.begin() + fade.size()), fade);
    EXPECT_EQ(events.back(), -2);
    // Past 255 the opacity is left alone.
    EXPECT_EQ(std::count(events.begin(), events.end(), 255), 1);
}

TEST(Splash, AStopOrAQuitDuringTheFadeEndsItInTheSameTurn)
{
    for (const bool byQuit : {false, true})
    {
        FakeSurface surface;
        std::atomic<bool> stop{false};
        surface.onAlpha(75, &stop, byQuit);
        RunSplashFade(surface, stop);
        // The flag changes while 75 is being set, and no 95 may follow.
        const std::vector<int32> expected = {15, -1, 35, 55, 75, -2};
        EXPECT_EQ(surface.events(), expected) << byQuit;
    }
}

TEST(Splash, PixelsArePremultipliedIntoBGRA)
{
    const uint8 rgba[] = {
        255, 128, 0, 128,   // half transparent orange
        10, 20, 30, 0,      // fully transparent
        200, 100, 50, 255,  // opaque
        255, 255, 255, 1,
    };
    // Colours are scaled by alpha and put in the order blue, green, red, alpha. For the orange,
    // 255 * 128 / 255 = 128 and 128 * 128 / 255 = 64.25, which gives 64; alpha 0 clears the
    // colours.
    const Array<uint8> expected = {0, 64, 128, 128, 0, 0, 0, 0, 50, 100, 200, 255, 1, 1, 1, 1};
    EXPECT_EQ(PremultipliedBGRA(rgba, 4), expected);
}
