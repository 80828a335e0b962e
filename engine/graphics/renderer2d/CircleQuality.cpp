#include "engine/graphics/renderer2d/CircleQuality.hpp"

#include <cmath>
#include <numbers>

namespace sorv {

namespace {

constexpr float MaxSegments = 255.0f;

// Written so that a NaN fails the comparison and takes the limit: the
// value reaching the integer conversion is always in range.
float AtMost(float value, float limit)
{
    return value < limit ? value : limit;
}

float AtLeast(float value, float limit)
{
    return value > limit ? value : limit;
}

} // namespace

uint32 FilledCurveSegments(float scaledRadius)
{
    return static_cast<uint32>(AtLeast(AtMost(scaledRadius * 0.225f + 18.0f, MaxSegments), 3.0f));
}

uint32 OutlineCurveSegments(float scaledRadius)
{
    if (scaledRadius <= 1.0f)
    {
        return 4;
    }
    if (scaledRadius <= 6.0f)
    {
        return 7;
    }
    if (scaledRadius <= 8.0f)
    {
        return 11;
    }
    return FilledCurveSegments(scaledRadius);
}

uint32 CircleQuality(float scaledRadius, float sweepAngle)
{
    const float fraction = AtMost(2.0f * std::abs(sweepAngle) / (2.0f * std::numbers::pi_v<float>), 1.0f);
    const float segments = static_cast<float>(OutlineCurveSegments(scaledRadius)) * fraction;
    return static_cast<uint32>(AtLeast(segments, 3.0f));
}

} // namespace sorv
