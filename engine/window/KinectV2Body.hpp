#pragma once
// A body tracked by the second-generation sensor: 25 joints in the
// runtime's joint order, the lean and both hands, all numbered as the
// runtime numbers them. Positions are metres in camera space; colorPos and
// depthPos are the joint in colour-image and depth-image pixels.

#include "engine/core/Types.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/core/Vec3.hpp"

#include <array>

namespace sorv {

struct KinectV2Joint
{
    Vec3 position;
    Vec2 colorPos;
    Vec2 depthPos;
    // 0 not tracked, 1 inferred, 2 tracked.
    int32 trackingState = 0;
};

struct KinectV2Body
{
    static constexpr int32 JointCount = 25;

    std::array<KinectV2Joint, JointCount> joints{};
    Vec2 lean;
    int32 leftHandState = 0;
    int32 rightHandState = 0;
    // The runtime's confidence is high.
    bool leftHandConfident = false;
    bool rightHandConfident = false;
};

// The direction of the loudest sound, from the last audio beam.
struct KinectV2AudioBeam
{
    double angle = 0.0;
    double confidence = 0.0;
};

} // namespace sorv
