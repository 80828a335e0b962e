/*
 * Pins the engine's random numbers down to the outputs consumed. EngineRNG must match Boost's
 * mt11213b output for output, GetEngineRNG() returns the calling thread's generator, and
 * Random(min, max) draws from it. Several tests copy or reseed that generator and then compare
 * results or state, so they hold only if Random uses no other source.
 */
#include "engine/core/Random.hpp"

#include <boost/random/mersenne_twister.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <thread>

using namespace sorv;

TEST(EngineRNG, IsTheMT11213BGenerator)
{
    EngineRNG ours;
    boost::random::mt11213b reference;
    // The state of 351 words is renewed more than 50 times in 20000 outputs, so a mistake in the
    // renewal would show as well.
    for (int i = 0; i < 20000; ++i)
    {
        ASSERT_EQ(ours(), reference()) << "output " << i;
    }

    // Seeding from a seed sequence follows the same algorithm too.
    const uint32 words[8] = {1, 2, 3, 0xFFFFFFFFu, 0, 0x80000000u, 42, 7};
    std::seed_seq ourSequence(std::begin(words), std::end(words));
    std::seed_seq referenceSequence(std::begin(words), std::end(words));
    ours.seed(ourSequence);
    reference.seed(referenceSequence);
    for (int i = 0; i < 2000; ++i)
    {
        ASSERT_EQ(ours(), reference()) << "seeded output " << i;
    }
}

TEST(EngineRNG, EachThreadHasItsOwnSeededGenerator)
{
    EngineRNG& mine = GetEngineRNG();
    EXPECT_EQ(&GetEngineRNG(), &mine);
    EXPECT_NE(mine, EngineRNG()) << "left at the default seed";

    EngineRNG other;
    // The copy is taken inside the new thread, whose generator it is, and join() ends that thread
    // before other is read.
    std::thread([&other] { other = GetEngineRNG(); }).join();
    EXPECT_NE(other, mine);
    EXPECT_NE(other, EngineRNG());
}

TEST(Random, EndsAreIncluded)
{
    bool seen[2] = {};
    for (int i = 0; i < 1000; ++i)
    {
        const int32 v = Random(0, 1);
        ASSERT_TRUE(v == 0 || v == 1) << v;
        seen[v] = true;
    }
    // With two equally likely values, the chance of missing one in 1000 draws is about 2^-999.
    EXPECT_TRUE(seen[0] && seen[1]);

    for (int i = 0; i < 1000; ++i)
    {
        const int32 v = Random(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
    }
}

TEST(Random, OneValueRangeDrawsNothing)
{
    const EngineRNG before = GetEngineRNG();
    EXPECT_EQ(Random(5, 5), 5);
    EXPECT_EQ(Random(std::numeric_limits<int32>::min(), std::numeric_limits<int32>::min()),
              std::numeric_limits<int32>::min());
    // Generators compare by state, so equality means that no output was taken.
    EXPECT_EQ(GetEngineRNG(), before);
}

TEST(Random, FullRangeIsOneOutput)
{
    EngineRNG copy = GetEngineRNG();
    const int32 v = Random(std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max());
    // Adding 0x80000000 modulo 2^32 maps output 0 to the minimum and 0xFFFFFFFF to the maximum.
    // copy() also advances the copy by one, for the state check below.
    EXPECT_EQ(static_cast<uint32>(v), copy() + 0x80000000u);
    EXPECT_EQ(GetEngineRNG(), copy);
}

// Seeds the thread's generator with the first seed whose first two outputs
// satisfy the test, and returns those outputs.
template <class Test> static std::pair<uint32, uint32> SeedWhereFirstOutputs(Test test)
{
    // The loop has no end of its own, so some seed must meet the test. The stricter condition used
    // below holds for about 3 seeds in 16.
    for (uint32 seed = 1;; ++seed)
    {
        EngineRNG probe(seed);
        const uint32 first = probe();
        const uint32 second = probe();
        if (test(first, second))
        {
            // The probe has used up two outputs, so the thread's generator is seeded afresh and
            // starts again at first.
            GetEngineRNG().seed(seed);
            return {first, second};
        }
    }
}

TEST(Random, OutputsBeyondTheLastWholeBlockAreDrawnAgain)
{
    constexpr int32 min = std::numeric_limits<int32>::min();
    // n = 0xC0000000 values: outputs from 0xC0000000 up, taken modulo n,
    // would make the low quarter of the range twice as likely.
    const auto [rejected, accepted] =
        SeedWhereFirstOutputs([](uint32 first, uint32 second) { return first >= 0xC0000000u && second < 0xC0000000u; });
    EXPECT_EQ(Random(min, 0x3FFFFFFF), static_cast<int32>(0x80000000u + accepted)) << "after " << rejected;

    // n = 2^31 divides 2^32: every output is used, the high ones included.
    const auto [high, unused] = SeedWhereFirstOutputs([](uint32 first, uint32) { return first >= 0x80000000u; });
    (void)unused;
    // For high = 0x80000005 the remainder is 5, so the result is min + 5.
    EXPECT_EQ(Random(min, -1), static_cast<int32>(0x80000000u + high % 0x80000000u));
}
