/*
 * Checks the chart's data model and the arithmetic behind it. A Score owns measures through shared
 * pointers; rhythms set measure lengths through updateMeasureLengths, and lengths together with
 * note positions give ticks on a grid of 768 to the whole note. The tests cover these steps in
 * that order, along with the limits of the number helpers, the reading of header texts, and what a
 * copied Score shares with its source.
 */
#include "app/chart/Fraction.hpp"
#include "app/chart/Score.hpp"
#include "app/chart/Ticks.hpp"

#include "tests/chart/ChartTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sorv;
using namespace sorv::test;

TEST(ChartModel, NewChartHasTwoHundredWholeMeasuresAndDefaults)
{
    const Score score;
    ASSERT_EQ(score.measures.size(), 200u);
    for (const auto& measure : score.measures)
    {
        EXPECT_EQ(measure->length, 1.0);
        // An unset rhythm means that the measure goes on with the one before it, and does not
        // stand for 4/4.
        EXPECT_FALSE(measure->rhythm);
        EXPECT_TRUE(measure->notes.empty());
    }
    EXPECT_EQ(score.bpm, 120.0);
    EXPECT_EQ(score.offset, 0.0);
    EXPECT_EQ(score.songVolume, 1.0);
    EXPECT_EQ(score.seVolume, 1.0);
    EXPECT_TRUE(score.songPath.isEmpty()); // the "none" sound
    EXPECT_TRUE(score.errors.empty());
    EXPECT_TRUE(score.path.isEmpty());
    EXPECT_FALSE(score.openFailed);
}

TEST(ChartModel, RhythmHoldsUntilTheNextMeasureWithARhythm)
{
    Score score;
    score.measures[2]->rhythm = std::make_shared<Rhythm>(3, 4);
    score.measures[5]->rhythm = std::make_shared<Rhythm>(4, 4);
    // Setting a rhythm does not change a length by itself; this pass carries the current rhythm
    // forward. Measures 2 to 4 get 0.75, and the 4/4 at 5 brings 1.0 back up to the last measure.
    score.updateMeasureLengths();
    const double expected[] = {1, 1, 0.75, 0.75, 0.75, 1, 1};
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(score.measures[i]->length, expected[i]) << "measure " << i;
    }
    EXPECT_EQ(score.measures.back()->length, 1.0);
    EXPECT_EQ(score.measures[2]->rhythm->toString(), u"3/4");
}

TEST(ChartModel, EnsureMeasureGrowsUpTo998Only)
{
    Score score;
    EXPECT_TRUE(score.ensureMeasure(998));
    // The argument is an index, so 998 gives 999 measures. The refused calls that follow must
    // leave this size as it is.
    EXPECT_EQ(score.measures.size(), 999u);
    EXPECT_FALSE(score.ensureMeasure(999));
    EXPECT_FALSE(score.ensureMeasure(-1));
    EXPECT_FALSE(score.ensureMeasure(std::numeric_limits<int32>::max()));
    EXPECT_EQ(score.measures.size(), 999u);
}

TEST(ChartModel, GcdTakesTheLargerFirst)
{
    // 768 % 576 is 192 and 576 % 192 is 0, so the result is 192 in either order of arguments.
    EXPECT_EQ(Gcd(768, 576), 192);
    EXPECT_EQ(Gcd(576, 768), 192);
    EXPECT_EQ(Gcd(7, 0), 7);
    EXPECT_EQ(Gcd(0, 7), 7);
    EXPECT_EQ(Gcd(0, 0), 0);
    EXPECT_EQ(Gcd(std::numeric_limits<int32>::min(), -1), -1); // no INT_MIN % -1 trap
}

TEST(ChartModel, DecimalToFraction)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        Fraction expected;
    } cases[] = {
        {0.75, {3, 4}},
        {0.5, {1, 2}},
        {1.5, {3, 2}},
        {2, {2, 1}},
        {0, {0, 1}},
        {0.3, {3, 10}},
        {0.0078125, {1, 128}},
        {-0.5, {-1, 2}},
        {0.123456789, {123456789, 1000000000}},
        // More than nine decimals: rounded to nine.
        {0.1234567891, {123456789, 1000000000}},
        {1e-300, {0, 1}},
        // The numerator must fit in 32 bits: fewer decimals then.
        {123.4567890123, {123456789, 1000000}},
        {2147483647.0, {2147483647, 1}},
        // No 32-bit fraction, or no number: 0/1, which callers reject.
        {2147483648.0, {0, 1}},
        {1e300, {0, 1}},
        {std::nan(""), {0, 1}},
        {inf, {0, 1}},
        {-inf, {0, 1}},
    };
    // A value becomes decimal digits over a power of ten and is then reduced: 0.0078125 is
    // 78125/10000000, or 1/128. For 123.4567890123, eight decimals would need the numerator
    // 12345678901, past 32 bits; seven give 1234567890/10000000, which reduces to the expected
    // 123456789/1000000.
    for (const Case& c : cases)
    {
        EXPECT_EQ(DecimalToFraction(c.value), c.expected) << c.value;
    }
}

TEST(ChartModel, TicksFromPositionsTruncateOnlyWhatLiesBetweenTicks)
{
    struct Case
    {
        double length;
        double position;
        int32 tick;
    } cases[] = {
        {0.75, 0.5, 288},
        {1.0, 0.75, 576},
        // Exact grid points whose floating-point product falls just short.
        {0.75, 25.0 / 36.0, 400},
        {0.875, 2.0 / 3.0, 448},
        // Truly between ticks: truncated.
        {1.0, 2.0 / 10.0, 153},
        {1.0, 4.0 / 10.0, 307},
        {1.0, 299.0 / 300.0, 765},
        {0.3, 0.5, 115},
    };
    // The tick is 768 * length * position without its fraction: 0.75 * 0.5 gives 288, and 1.0 *
    // 0.2 gives 153.6 and so 153. For 0.75 * 25/36 the exact answer is 400, and a plain cast of a
    // product just below it would give 399.
    for (const Case& c : cases)
    {
        EXPECT_EQ(TickAt(c.length, c.position), c.tick) << c.length << " x " << c.position;
    }
    // Too large a product stops at the int32 maximum and NaN gives 0, so the conversion to an
    // integer stays defined.
    EXPECT_EQ(TickAt(1e12, 0.5), std::numeric_limits<int32>::max());
    EXPECT_EQ(TickAt(std::nan(""), 0.5), 0);
}

TEST(ChartModel, EveryGridPointOfEveryAllowedRhythmReadsToItsTick)
{
    // Slot c of n slots in a measure of num/den whole notes lies on a tick
    // exactly when 768 * num * c is a multiple of den * n.
    for (const int32 den : {4, 8, 16, 32, 64})
    {
        for (int32 num = 1; num <= 2 * den; ++num)
        {
            const double length = static_cast<double>(num) / den;
            for (int32 slots = 1; slots <= 296; ++slots)
            {
                for (int32 c = 0; c < slots; ++c)
                {
                    // The expected tick comes from integers alone, so no rounding enters it: slot
                    // 1 of 2 in 3/4 is 2304 / 8 = 288. Slots between ticks are compared too, as
                    // the division truncates.
                    const int64 scaled = int64(768) * num * c;
                    const int64 per = int64(den) * slots;
                    // ASSERT stops at the first mismatch; the loops make about 10.9 million
                    // comparisons, and EXPECT could print a message for each.
                    ASSERT_EQ(TickAt(length, static_cast<double>(c) / slots), scaled / per)
                        << num << "/" << den << " slot " << c << " of " << slots;
                }
            }
        }
    }
}

TEST(ChartModel, MeasureUpdateTicksLeavesTempoChangesAlone)
{
    Measure measure;
    measure.length = 0.75;
    measure.notes.push_back(std::make_shared<PlayableNote>(0.5, 2, 2, 0, 2));
    measure.notes.push_back(std::make_shared<ChangeTempo>(100, 150.0));
    // The playable note's tick is worked out from its position, 768 * 0.75 * 0.5 = 288. The tempo
    // change was given tick 100 directly and must keep it whatever the measure's length.
    measure.updateTicks();
    EXPECT_EQ(measure.notes[0]->tick, 288);
    EXPECT_EQ(measure.notes[1]->tick, 100);
}

TEST(ChartModel, HeaderNumbers)
{
    struct Case
    {
        const char16_t* text;
        double songVolume;
        double offset;
        double bpm;
    } cases[] = {
        {u"", 1.0, 0.0, 120.0},       {u"50", 0.5, 0.05, 50.0},
        {u"050", 0.4, 0.04, 50.0}, // octal for the integers, decimal for the tempo
        {u"1500", 15.0, 1.5, 1500.0}, {u"0x10", 0.16, 0.016, 0.0},
        {u"abc", 0.0, 0.0, 0.0},      {u" 150.5bpm", 1.5, 0.15, 150.5},
    };
    // Volumes are the integer over 100 and offsets the integer over 1000, with C-style prefixes:
    // \"050\" is octal 40 and gives 0.4 and 0.04, \"0x10\" is 16 and gives 0.16 and 0.016. The
    // tempo is read as a decimal, so \"0x10\" stops at the x and gives 0. An empty text keeps the
    // default, while \"abc\" gives 0.
    for (const Case& c : cases)
    {
        // A new Score for each case, since an empty text leaves the earlier value in place.
        Score score;
        score.header.songVolume = c.text;
        score.header.seVolume = c.text;
        score.header.offset = c.text;
        score.header.songOffset = c.text;
        score.header.bpm = c.text;
        score.parseHeaderValues();
        EXPECT_DOUBLE_EQ(score.songVolume, c.songVolume) << String(c.text).narrow();
        EXPECT_DOUBLE_EQ(score.seVolume, c.songVolume) << String(c.text).narrow();
        EXPECT_DOUBLE_EQ(score.offset, c.offset) << String(c.text).narrow();
        EXPECT_DOUBLE_EQ(score.songOffset, c.offset) << String(c.text).narrow();
        EXPECT_DOUBLE_EQ(score.bpm, c.bpm) << String(c.text).narrow();
    }
}

TEST(ChartModel, CopiesShareTheirMeasures)
{
    Score original;
    original.measures[0]->notes.push_back(std::make_shared<PlayableNote>(int32(0), 2, 2, 0, 2));
    original.header.title = u"a";
    Score copy;
    // Assignment copies the pointers to the measures, not the measures. An edit to a note through
    // either score is seen in both, while the header is held by value and stays separate.
    copy = original;
    AsPlayable(copy.measures[0]->notes[0])->endLane = 4;
    EXPECT_EQ(AsPlayable(original.measures[0]->notes[0])->endLane, 4);
    copy.header.title = u"b";
    EXPECT_EQ(original.header.title, u"a");
}
