/*
 * Checks the conversion of ticks to microseconds and the clock that measures song time, both
 * against numbers worked out by hand. The clock never reads the time itself: each call passes the
 * current time in nanoseconds, so the tests need no waiting. Its song time is the time passed
 * since the last start, resumption or speed change, times the speed, added to what was reached
 * before.
 */
#include "engine/midi/MidiTiming.hpp"
#include "engine/midi/SequencerClock.hpp"

#include <gtest/gtest.h>

namespace sorv::test {

namespace {

struct TickCase
{
    uint32 ticks;
    uint32 tempo;
    // With the top bit clear, ticks a quarter note. With it set, the high byte is the negated
    // frame rate and the low byte the ticks a frame: 0xE728 is 25 × 40 ticks a second.
    uint16 division;
    double microseconds;
};

class TicksToMicroseconds : public ::testing::TestWithParam<TickCase>
{
};

TEST_P(TicksToMicroseconds, FollowTheDivision)
{
    const TickCase& c = GetParam();
    EXPECT_NEAR(MidiTiming::TicksToMicroseconds(c.ticks, c.tempo, c.division), c.microseconds, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Divisions, TicksToMicroseconds,
                         ::testing::Values(TickCase{480, 500000, 480, 500000.0},
                                           TickCase{1, 500000, 480, 500000.0 / 480.0},
                                           TickCase{96, 1000000, 96, 1000000.0},
                                           // SMPTE: 24, 25, 29.97 and 30 frames a second; the tempo plays no part.
                                           TickCase{24, 123, 0xE801, 1e6}, TickCase{100, 500000, 0xE728, 100000.0},
                                           TickCase{30, 500000, 0xE301, 30.0 * 1e6 * 1001.0 / 30000.0},
                                           TickCase{80, 500000, 0xE250, 1e6 / 30.0},
                                           // Nothing to count in.
                                           TickCase{480, 500000, 0, 0.0}, TickCase{480, 500000, 0xE700, 0.0}));

TEST(MidiTiming, OnlyDivisionsWithTicksArePlayable)
{
    EXPECT_TRUE(MidiTiming::IsPlayable(1));
    EXPECT_TRUE(MidiTiming::IsPlayable(0x7FFF));
    EXPECT_TRUE(MidiTiming::IsPlayable(0xE728));
    EXPECT_FALSE(MidiTiming::IsPlayable(0));
    EXPECT_FALSE(MidiTiming::IsPlayable(0xE200));
}

TEST(SequencerClock, RunsAtItsSpeedFromItsStart)
{
    SequencerClock clock;
    EXPECT_EQ(clock.elapsed(500), 0);
    clock.start(2.0, 1000);
    EXPECT_EQ(clock.elapsed(1600), 1200);
    EXPECT_EQ(clock.elapsed(2600), 3200);
    // (4599 - 1000) × 2 = 7198 ns, cut to 7 whole microseconds.
    EXPECT_DOUBLE_EQ(clock.microseconds(2600 + 1999), 3.0 + 4.0);
}

TEST(SequencerClock, APauseHoldsTheTimeAndAStopMakesItZero)
{
    SequencerClock clock;
    clock.start(1.0, 0);
    clock.pause(5000);
    EXPECT_EQ(clock.elapsed(90000), 5000);
    // Takes the song time first, then the current time.
    clock.resumeAt(7000, 100000);
    EXPECT_EQ(clock.elapsed(101000), 8000);
    clock.stop();
    EXPECT_EQ(clock.elapsed(200000), 0);
}

TEST(SequencerClock, ASpeedChangeKeepsTheTimeReachedAtTheOldSpeed)
{
    SequencerClock clock;
    clock.start(0.5, 0);
    clock.setSpeed(4.0, 10000);
    EXPECT_EQ(clock.elapsed(10000), 5000);
    // 10000 ns at half speed give 5000, and 1000 ns at speed 4 add 4000.
    EXPECT_EQ(clock.elapsed(11000), 9000);
}

} // namespace

} // namespace sorv::test
