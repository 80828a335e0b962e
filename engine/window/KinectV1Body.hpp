#pragma once
// A body tracked by the first-generation sensor: 20 joints in the
// runtime's skeleton order (hip centre, spine, shoulder centre, head, then
// left arm, right arm, left leg, right leg), the skeleton's position and
// its tracking id. Positions are metres in camera space; depthPos is the
// point in depth-image pixels.

#include "engine/core/Types.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/core/Vec3.hpp"

#include <array>

namespace sorv {

struct KinectV1Joint
{
    Vec3 position;
    Vec2 depthPos;
    // 0 not tracked, 1 inferred, 2 tracked.
    int32 trackingState = 0;
};

struct KinectV1Body
{
    static constexpr int32 JointCount = 20;

    std::array<KinectV1Joint, JointCount> joints{};
    Vec3 position;
    Vec2 depthPos;
    uint32 trackingId = 0;
};

} // namespace sorv
