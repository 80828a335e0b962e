// Segment counts of the 2D renderer's curves at the radius thresholds, and
// their clamping for radii and sweeps that are not finite numbers.
#include "engine/graphics/renderer2d/CircleQuality.hpp"
#include "tests/support/NonFinite.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace sorv {
namespace {

// A half turn, in radians.
constexpr float HalfTurn = std::numbers::pi_v<float>;
using test::Infinity;
using test::NaN;

// The cases pin both ends of the range: radii of 0 and 0.5 share 18 segments, and 2000 reaches the
// limit of 255. NaN has to end at the upper limit along with positive infinity, while negative
// infinity falls to three, the fewest that enclose an area.
TEST(CircleQualityTest, FilledCurvesGrowWithTheRadiusUpTo255)
{
    const struct
    {
        float radius;
        uint32 segments;
    } cases[] = {{0.0f, 18},     {0.5f, 18},      {80.0f, 36}, {100.0f, 40},  {1000.0f, 243},
                 {2000.0f, 255}, {Infinity, 255}, {NaN, 255},  {-Infinity, 3}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(FilledCurveSegments(c.radius), c.segments) << c.radius;
    }
}

// Neighbouring radii sit on both sides of a step: 1 gives 4 but 1.01 gives 7, and 8 gives 11 but
// 8.01 gives 19. At 100 the outline has the same 40 segments as a filled curve.
TEST(CircleQualityTest, OutlinesKeepFewSegmentsForTinyRadii)
{
    const struct
    {
        float radius;
        uint32 segments;
    } cases[] = {{-5.0f, 4},  {1.0f, 4},    {1.01f, 7},   {6.0f, 7}, {8.0f, 11},
                 {8.01f, 19}, {100.0f, 40}, {1e30f, 255}, {NaN, 255}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(OutlineCurveSegments(c.radius), c.segments) << c.radius;
    }
}

// The full count shrinks by the sweep's share of a half turn, whatever its sign: a radius of 100
// has 40, so a quarter of that sweep leaves 10 and minus one half leaves 20. Ten radians is beyond
// a half turn and keeps all 40, as does a NaN sweep.
TEST(CircleQualityTest, PiesLoseSegmentsWithTheSweepBelowHalfATurnButKeepThree)
{
    const struct
    {
        float radius;
        float sweep;
        uint32 segments;
    } cases[] = {{100.0f, HalfTurn / 4.0f, 10},
                 {100.0f, -HalfTurn / 2.0f, 20},
                 {100.0f, HalfTurn, 40},
                 {100.0f, 10.0f, 40},
                 {100.0f, 0.0f, 3},
                 {5.0f, 0.1f, 3},
                 {100.0f, NaN, 40},
                 {NaN, HalfTurn, 255},
                 {Infinity, Infinity, 255}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(CircleQuality(c.radius, c.sweep), c.segments) << c.radius << ", " << c.sweep;
    }
}

} // namespace
} // namespace sorv
