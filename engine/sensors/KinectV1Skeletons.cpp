/*
 * Turns one skeleton frame into at most two bodies. SelectNearestSkeletons ranks the tracked
 * skeletons by depth key and yields indices and tracking ids; BodiesOf then reads the joints
 * through those indices, so both must be given the same frame. Positions stay in camera space,
 * while each is also projected to pixels at the size ProjectionSize picks. Nothing is kept between
 * calls.
 */
#include "engine/sensors/KinectV1Skeletons.hpp"

#include <cmath>
#include <limits>

namespace sorv {

namespace {

namespace dev = platform::devices;

constexpr float FocalLength = 285.63f;

// Compared as a double: a skeleton at 8.192 m or more does not wrap to a
// small key, and one with no number for a distance is never nearest.
double DepthKey(const dev::KinectV1Skeleton& skeleton)
{
    // Truncating to whole millimetres first makes skeletons within the same millimetre tie. 4.0 m
    // gives 32000, below the limit of 32007; 4001 mm gives 32008 and is passed over.
    return std::trunc(double(skeleton.position.z) * 1000.0) * 8.0;
}

Vec3 SkeletonPoint(const dev::KinectV1Vector& v)
{
    return {double(v.x), double(v.y), double(v.z)};
}

int32 JointState(int32 state)
{
    // Any state other than 1 or 2 becomes 0, so a body holds no other value.
    return state == 1 || state == 2 ? state : 0;
}

} // namespace

NearestSkeletons SelectNearestSkeletons(const dev::KinectV1SkeletonFrame& frame)
{
    NearestSkeletons nearest;
    // Starting at the limit lets the strict comparisons below reject far skeletons without a
    // separate range test.
    double keys[2] = {FarthestChosenDepthKey, FarthestChosenDepthKey};
    for (int32 i = 0; i < dev::KinectV1SkeletonCount; ++i)
    {
        const dev::KinectV1Skeleton& skeleton = frame.skeletons[std::size_t(i)];
        if (skeleton.trackingState == 0)
        {
            continue;
        }
        const double key = DepthKey(skeleton);
        if (key < keys[0])
        {
            // The former nearest moves to the second slot before it is overwritten: keys 24000
            // then 16000 end as 16000, 24000.
            keys[1] = keys[0];
            nearest.indices[1] = nearest.indices[0];
            keys[0] = key;
            nearest.indices[0] = i;
        }
        else if (key < keys[1])
        {
            keys[1] = key;
            nearest.indices[1] = i;
        }
    }
    for (std::size_t slot = 0; slot < 2; ++slot)
    {
        const int32 index = nearest.indices[slot];
        nearest.trackingIds[slot] = index < 0 ? 0 : frame.skeletons[std::size_t(index)].trackingId;
    }
    return nearest;
}

Size ProjectionSize(const Size& depthStream)
{
    if (depthStream == Size(80, 60) || depthStream == Size(320, 240))
    {
        return depthStream;
    }
    return {640, 480};
}

Vec2 ProjectToDepthImage(const dev::KinectV1Vector& point, const Size& size)
{
    // Written as a negation so that a NaN depth also ends here, before the division.
    if (!(point.z > std::numeric_limits<float>::epsilon()))
    {
        return {0.0, 0.0};
    }
    const float width = float(size.x);
    const float height = float(size.y);
    // FocalLength applies to a 320 x 240 image and is scaled to the requested one. At 640 x 480
    // the point (0.5, 0.25, 2) lands near (462.8, 168.6); y is subtracted because image rows grow
    // downwards.
    const float x = (width / 320.0f) * point.x * FocalLength / point.z + float(size.x / 2);
    const float y = float(size.y / 2) - (height / 240.0f) * point.y * FocalLength / point.z;
    return {double(x), double(y)};
}

KinectV1Bodies BodiesOf(const dev::KinectV1SkeletonFrame& frame, const NearestSkeletons& nearest,
                        const Size& depthStream)
{
    const Size size = ProjectionSize(depthStream);
    KinectV1Bodies bodies;
    for (std::size_t slot = 0; slot < 2; ++slot)
    {
        const int32 index = nearest.indices[slot];
        if (index < 0)
        {
            // An unused slot keeps its default value.
            continue;
        }
        const dev::KinectV1Skeleton& skeleton = frame.skeletons[std::size_t(index)];
        KinectV1Body body;
        for (std::size_t j = 0; j < body.joints.size(); ++j)
        {
            KinectV1Joint& joint = body.joints[j];
            joint.position = SkeletonPoint(skeleton.joints[j]);
            joint.trackingState = JointState(skeleton.jointStates[j]);
            joint.depthPos = ProjectToDepthImage(skeleton.joints[j], size);
        }
        body.position = SkeletonPoint(skeleton.position);
        body.depthPos = ProjectToDepthImage(skeleton.position, size);
        body.trackingId = skeleton.trackingId;
        bodies[slot] = body;
    }
    return bodies;
}

} // namespace sorv
