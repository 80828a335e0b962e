#pragma once
// Segment counts and angles of the round built-in shapes.

#include "engine/core/Types.hpp"

#include <algorithm>
#include <numbers>

namespace sorv {

// A negative quality passed as unsigned is huge and takes the maximum.
constexpr uint32 SphereSegments(uint32 quality)
{
    return std::clamp<uint32>(quality, 4, 100);
}

constexpr uint32 RoundShapeSegments(uint32 quality)
{
    return std::clamp<uint32>(quality, 4, 1000);
}

// k x (2 pi / n), in single precision as the vertices hold it.
inline float SegmentAngle(uint32 k, uint32 n)
{
    return static_cast<float>(k) * (2.0f * std::numbers::pi_v<float> / static_cast<float>(n));
}

} // namespace sorv
