#include "platform/gpu/FramePacer.hpp"

#include <gtest/gtest.h>

namespace sorv::platform::gpu {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

class FramePacerTest : public ::testing::Test
{
protected:
    void SetUp() override { pacer.setRefreshRate(50.0); } // 20 ms a refresh

    // Swaps that each return `swapTime` after the previous one; the
    // sleeps asked for are added to the clock.
    std::vector<Clock::duration> run(int swaps, Clock::duration swapTime, std::uint32_t interval)
    {
        std::vector<Clock::duration> sleeps;
        for (int i = 0; i < swaps; ++i)
        {
            now += swapTime;
            const Clock::duration sleep = pacer.afterSwap(now, interval);
            now += sleep;
            sleeps.push_back(sleep);
        }
        return sleeps;
    }

    FramePacer pacer;
    Clock::time_point now{};
};

TEST_F(FramePacerTest, ADriverThatWaitsForTheDisplayIsLeftAlone)
{
    for (Clock::duration sleep : run(20, 20ms, 1))
    {
        EXPECT_EQ(sleep, Clock::duration::zero());
    }
    EXPECT_FALSE(pacer.pacing());
}

TEST_F(FramePacerTest, SwapsThatReturnAtOnceArePacedToTheRefreshPeriod)
{
    const auto sleeps = run(8, 1ms, 1);
    // One swap to start from, then three early ones before pacing starts.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(sleeps[i], Clock::duration::zero()) << i;
    }
    EXPECT_TRUE(pacer.pacing());
    for (int i = 4; i < 8; ++i)
    {
        EXPECT_EQ(sleeps[i], 19ms) << i;
    }
    // Two refreshes an interval of 2.
    EXPECT_EQ(run(1, 1ms, 2)[0], 39ms);
}

TEST_F(FramePacerTest, NoSyncIntervalNeverWaitsAndASlowFrameIsNotMadeUpFor)
{
    run(8, 1ms, 1);
    ASSERT_TRUE(pacer.pacing());
    EXPECT_EQ(run(1, 1ms, 0)[0], Clock::duration::zero());
    EXPECT_EQ(run(1, 45ms, 1)[0], Clock::duration::zero());
    EXPECT_EQ(run(1, 5ms, 1)[0], 15ms);
}

} // namespace
} // namespace sorv::platform::gpu
