#include "engine/services/CSplash.hpp"
#include "engine/services/SplashFade.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <mutex>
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
        if (alpha == m_trigger)
        {
            m_quitOnTrigger ? void(m_quit = true) : void(*m_stop = true);
        }
    }
    bool processMessage() override
    {
        if (++m_messages == m_stopAfter)
        {
            *m_stop = true;
        }
        return !m_quit;
    }

    // What happens when the opacity reaches a value: the stop flag is set
    // or the quit message arrives, as if from outside.
    void onAlpha(int32 alpha, std::atomic<bool>* stop, bool quit)
    {
        m_trigger = alpha;
        m_stop = stop;
        m_quitOnTrigger = quit;
    }
    // The stop flag is set by the given message pumped.
    void stopAfterMessages(int32 count, std::atomic<bool>* stop)
    {
        m_stopAfter = count;
        m_stop = stop;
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
    int32 m_trigger = -1;
    std::atomic<bool>* m_stop = nullptr;
    bool m_quitOnTrigger = false;
    int32 m_messages = 0;
    int32 m_stopAfter = -1;
};

} // namespace

// Without the image the splash thread ends by itself and stop() only joins
// it; a splash never started has no thread to wait for. A stop that hung
// would hold the test until CTest's timeout.
TEST(Splash, WithoutTheImageOrNeverStartedStopReturnsAndLogsNothing)
{
    for (const bool started : {true, false})
    {
        test::LogCapture log;
        {
            CSplash splash;
            if (started)
            {
                splash.start();
            }
            splash.stop(1);
            splash.stop(1);
        }
        EXPECT_TRUE(log.lines().empty()) << started;
    }
}

TEST(Splash, FadesInTwelveTurnsAndEndsWithTheWindowDestroyed)
{
    // Stopped after two turns at full opacity, counted in messages pumped:
    // twelve turns of fading plus two.
    FakeSurface surface;
    std::atomic<bool> stop{false};
    surface.stopAfterMessages(14, &stop);
    RunSplashFade(surface, stop);
    const std::vector<int32> events = surface.events();
    const std::vector<int32> expected = {15, -1, 35, 55, 75, 95, 115, 135, 155, 175, 195, 215, 235, 255, -2};
    // Past 255 the opacity is left alone.
    EXPECT_EQ(events, expected);
}

TEST(Splash, AStopOrAQuitDuringTheFadeEndsItInTheSameTurn)
{
    for (const bool byQuit : {false, true})
    {
        FakeSurface surface;
        std::atomic<bool> stop{false};
        surface.onAlpha(75, &stop, byQuit);
        RunSplashFade(surface, stop);
        const std::vector<int32> expected = {15, -1, 35, 55, 75, -2};
        EXPECT_EQ(surface.events(), expected) << byQuit;
    }
}

TEST(Splash, PixelsArePremultipliedIntoBGRA)
{
    const uint8 rgba[] = {
        255, 128, 0,   128, // half transparent orange
        10,  20,  30,  0,   // fully transparent
        200, 100, 50,  255, // opaque
        255, 255, 255, 1,
    };
    const Array<uint8> expected = {0, 64, 128, 128, 0, 0, 0, 0, 50, 100, 200, 255, 1, 1, 1, 1};
    EXPECT_EQ(PremultipliedBGRA(rgba, 4), expected);
}
