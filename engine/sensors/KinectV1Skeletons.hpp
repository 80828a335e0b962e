#pragma once
// The first-generation sensor's skeletons made bodies: the two nearest
// skeletons are chosen for full tracking, and their joints are projected
// into the depth image.

#include "engine/core/Size.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/window/ISorvantKinectV1.hpp"
#include "platform/devices/KinectV1Runtime.hpp"

#include <array>

namespace sorv {

// A skeleton's depth key: its distance in millimetres shifted left by 3,
// as the depth pixels hold it. Skeletons at this key or beyond (about 4 m)
// are never chosen.
inline constexpr double FarthestChosenDepthKey = 32007.0;

struct NearestSkeletons
{
    // Into the frame's skeletons, nearest first; -1 for none.
    std::array<int32, 2> indices{-1, -1};
    // Of those skeletons; 0 for none.
    std::array<uint32, 2> trackingIds{0, 0};
};

// Among the skeletons with a tracking state, the two of smallest depth key;
// of equal keys, the earlier comes first.
NearestSkeletons SelectNearestSkeletons(const platform::devices::KinectV1SkeletonFrame& frame);

// The size the joints are projected for: the depth stream's when it is
// 80 x 60 or 320 x 240, otherwise 640 x 480.
Size ProjectionSize(const Size& depthStream);

// A camera-space point in pixels of an image of that size; (0, 0) for a
// point at or behind the camera.
Vec2 ProjectToDepthImage(const platform::devices::KinectV1Vector& point, const Size& size);

// The chosen skeletons as bodies, the nearest in the first slot.
KinectV1Bodies BodiesOf(const platform::devices::KinectV1SkeletonFrame& frame, const NearestSkeletons& nearest,
                        const Size& depthStream);

} // namespace sorv
