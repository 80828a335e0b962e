/*
 * Checks the frame rate counter and the asset churn guard, first on their own with invented times
 * and frames, then inside a running engine. In the engine each System::Update() counts a frame,
 * closes the draw call counters and asks the guard, which can end the loop. Within a frame the
 * creations and releases are reported first, then the guard is asked, and then it moves on to the
 * next frame.
 */
#include "engine/core/Profiler.hpp"
#include "engine/core/AssetChurnGuard.hpp"
#include "engine/core/FrameRateCounter.hpp"
#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/System.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <thread>

using namespace sorv;

// The rate changes when a window closes and counts the closing frame. After 5000 the frames at
// 5010, 5500, 5999 and 6000 give 4; then 6001 and 7000 give 2. The last window opens at
// 0xFFFFFF00: 0x2E7 is 999 ms later across the wrap and still inside, 0x2E8 is 1000 ms later and
// closes it with 3 frames. The difference must therefore be taken in unsigned 32-bit arithmetic.
TEST(Profiler, FrameRateOverWindowsOfOneSecond)
{
    struct Step
    {
        uint32 now;
        int32 rate; // after counting the frame at `now`
    };
    // The first frame closes the window that started at 0; frames before
    // 1000 ms into a window are counted into it; the clock may wrap.
    const Step steps[] = {
        {5000, 1}, {5010, 1},        {5500, 1},        {5999, 1},        {6000, 4},        {6001, 4},
        {7000, 2}, {0xFFFFFF00u, 1}, {0xFFFFFFF0u, 1}, {0x000002E7u, 1}, {0x000002E8u, 3},
    };
    FrameRateCounter counter;
    EXPECT_EQ(counter.frameRate(), 0);
    for (const Step& step : steps)
    {
        counter.countFrame(step.now);
        EXPECT_EQ(counter.frameRate(), step.rate) << step.now;
    }
}

// The guard needs 30 frames in a row with both a creation and a release. A gap starts the count
// again: with the gap at 20, frame 40 is the 20th in the new run, while frame 50 is the 30th and
// fires.
TEST(Profiler, ChurnGuardFiresInTheThirtiethFrameWithBoth)
{
    struct Case
    {
        const char* name;
        int frames;
        int gapAt; // a frame with a creation only, counted from 1; 0 for none
        bool fires;
    };
    const Case cases[] = {
        {"29 frames", 29, 0, false},
        {"30 frames", 30, 0, true},
        {"30 frames after a gap", 31, 1, true},
        {"gap in the middle", 40, 20, false},
        {"30 frames after a gap in the middle", 50, 20, true},
    };
    for (const Case& c : cases)
    {
        AssetChurnGuard guard;
        bool fired = false;
        for (int frame = 1; frame <= c.frames && !fired; ++frame)
        {
            guard.reportCreation();
            if (frame != c.gapAt)
            {
                guard.reportRelease();
            }
            // Asked before moveOn(), while the reports of this frame still belong to the current
            // one.
            fired = guard.isChurning();
            if (!fired)
            {
                guard.moveOn();
            }
        }
        EXPECT_EQ(fired, c.fires) << c.name;
    }
}

TEST(Profiler, ReleasesFromOtherThreadsAreCounted)
{
    AssetChurnGuard guard;
    for (int frame = 0; frame < 30; ++frame)
    {
        guard.reportCreation();
        // Joined at once, so the release is certain to fall into the frame of the creation above.
        std::thread([&] { guard.reportRelease(); }).join();
        if (frame < 29)
        {
            EXPECT_FALSE(guard.isChurning());
            guard.moveOn();
        }
    }
    EXPECT_TRUE(guard.isChurning());
}

TEST(Profiler, TheGuardEndsTheLoopWithItsLineAndBoxUnlessSwitchedOff)
{
    for (const bool warning : {true, false})
    {
        // A new engine for each pass, so the switched-off warning, the log and the message boxes
        // do not carry over.
        test::TestEngine t;
        ASSERT_TRUE(t.start());
        if (!warning)
        {
            Profiler::EnableWarning(false);
            EXPECT_EQ(SorvantEngine::GetConfig()->get(u"Profiler.bWarning"), u"false");
        }
        int framesRun = 0;
        for (int frame = 0; frame < 35; ++frame)
        {
            SorvantEngine::GetProfiler()->reportAssetCreation();
            SorvantEngine::GetProfiler()->reportAssetRelease();
            if (!System::Update())
            {
                break;
            }
            ++framesRun;
        }
        // The 30th Update() returns false and is not counted, which leaves 29; with the warning
        // off all 35 run.
        EXPECT_EQ(framesRun, warning ? 29 : 35);
        EXPECT_EQ(t.log.contains(LogLevel::Error, u"アセットの生成と破棄を大量に繰り返しています。"), warning);
        EXPECT_EQ(t.journal.boxes().size(), warning ? 1u : 0u);
        if (warning)
        {
            EXPECT_EQ(t.journal.boxes()[0].caption, u"Sorvant アセットエラー");
        }
    }
}

// The update at 5000 closes the first window with 1 frame. The nine from 5100 to 5900 leave that
// rate standing, and the one at 6000 closes the window with 9 + 1 = 10.
TEST(Profiler, FrameRateAndDrawCallsThroughTheComponent)
{
    test::TestEngine t;
    ASSERT_TRUE(t.start());
    uint32 now = 5000;
    t.profiler->setClock([&] { return now; });
    EXPECT_EQ(Profiler::FrameRate(), 0);
    ASSERT_TRUE(System::Update());
    EXPECT_EQ(Profiler::FrameRate(), 1);
    for (int i = 0; i < 9; ++i)
    {
        now += 100;
        ASSERT_TRUE(System::Update());
    }
    EXPECT_EQ(Profiler::FrameRate(), 1);
    now += 100; // 1000 ms after the window opened
    ASSERT_TRUE(System::Update());
    EXPECT_EQ(Profiler::FrameRate(), 10);

    // getDrawCalls() answers for the last closed frame: the 3 and the 1 show up after the next
    // Update(), and an update without draws brings the count back to 0.
    t.profiler->addDrawCalls2D(3);
    t.profiler->addDrawCallsDeferred(1);
    ASSERT_TRUE(System::Update()); // a drawn frame closes the counters
    EXPECT_EQ(t.profiler->getDrawCalls().renderer2D, 3);
    EXPECT_EQ(t.profiler->getDrawCalls().deferred, 1);
    ASSERT_TRUE(System::Update());
    EXPECT_EQ(t.profiler->getDrawCalls().renderer2D, 0);
}
