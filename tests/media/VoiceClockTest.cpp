// The player's time from its voice's played frames, between blocks of a
// sound device carried on by a steady clock the test sets.
#include "engine/media/VoiceClock.hpp"

#include <gtest/gtest.h>

namespace sorv {
namespace {

TEST(VoiceClockTest, RunsOnBetweenBlocksWithinALongBlockAndNeverBack)
{
    double steady = 50.0;
    VoiceClock clock([&] { return steady; }, 1000);
    struct Step
    {
        double steady;
        uint64 played;
        bool running;
        double seconds;
    };
    const Step steps[] = {
        {50.00, 0, true, 0.00},
        // No block yet: the steady clock carries it.
        {50.02, 0, true, 0.02},
        // A block of 40 ms arrives: its end is the time.
        {50.03, 40, true, 0.04},
        {50.05, 40, true, 0.06},
        // A device that is late: no further than one long block.
        {50.50, 40, true, 0.14},
        // The next block starts before where it had run to: it waits.
        {50.51, 100, true, 0.14},
        {50.56, 100, true, 0.15},
        // Stopped: the time stands however long it stands.
        {51.00, 100, false, 0.15},
        {59.00, 100, false, 0.15},
        // Started again: it runs on from where it stood.
        {60.00, 100, true, 0.15},
        {60.01, 100, true, 0.15},
        {60.07, 100, true, 0.17},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.steady);
        steady = s.steady;
        EXPECT_NEAR(clock.seconds(s.played, s.running), s.seconds, 1e-9);
    }
    clock.reset();
    EXPECT_EQ(clock.seconds(0, false), 0.0);
}

} // namespace
} // namespace sorv
