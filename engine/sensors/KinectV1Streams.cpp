/*
 * Translates option bits into a KinectV1Streams value, from which the delivery flags, depth image
 * type and tracking flags are derived on demand. LargestOf settles requests for several sizes of
 * one stream. Delivery flags and image type both consult needsPlayerIndex, which keeps them in
 * agreement about the depth format.
 */
#include "engine/sensors/KinectV1Streams.hpp"

#include "engine/window/ISorvantKinectV1.hpp"

namespace sorv {

namespace {

using platform::devices::KinectV1Resolution;

// The largest of three sizes whose bit is set.
Optional<KinectV1Resolution> LargestOf(int32 options, int32 small, int32 medium, int32 large)
{
    // Tested from large to small, so the first hit wins: with the 80 x 60 and 640 x 480 bits both
    // set, the result is 640 x 480. With none set the result is empty, which means the stream was
    // not asked for.
    if (options & large)
    {
        return KinectV1Resolution::Size640x480;
    }
    if (options & medium)
    {
        return KinectV1Resolution::Size320x240;
    }
    if (options & small)
    {
        return KinectV1Resolution::Size80x60;
    }
    return {};
}

} // namespace

KinectV1Streams ChooseKinectV1Streams(int32 options)
{
    KinectV1Streams streams;
    streams.color =
        LargestOf(options, KinectV1Option::Color80x60, KinectV1Option::Color320x240, KinectV1Option::Color640x480);
    streams.depth =
        LargestOf(options, KinectV1Option::Depth80x60, KinectV1Option::Depth320x240, KinectV1Option::Depth640x480);
    streams.bodyIndex = (options & KinectV1Option::BodyIndex) != 0;
    streams.bodies = (options & KinectV1Option::Bodies) != 0;
    streams.nearMode = (options & KinectV1Option::NearMode) != 0;
    streams.seatedMode = (options & KinectV1Option::SeatedMode) != 0;
    return streams;
}

uint32 KinectV1Streams::deliver() const
{
    namespace deliver = platform::devices::KinectV1Deliver;
    uint32 flags = 0;
    if (color.hasValue())
    {
        flags |= deliver::Color;
    }
    // Depends on the bodies option alone, so skeletons can be delivered without a depth stream.
    if (bodies)
    {
        flags |= deliver::Skeleton;
    }
    if (depth.hasValue())
    {
        // One depth flag or the other, never both; a change to this choice must be matched in
        // depthImageType.
        flags |= needsPlayerIndex() ? deliver::DepthAndPlayerIndex : deliver::Depth;
    }
    return flags;
}

// Gives a type even when depth is empty, so whether there is a depth stream has to be read from
// depth itself.
platform::devices::KinectV1ImageType KinectV1Streams::depthImageType() const
{
    return needsPlayerIndex() ? platform::devices::KinectV1ImageType::DepthAndPlayerIndex
                              : platform::devices::KinectV1ImageType::Depth;
}

uint32 KinectV1Streams::trackingFlags() const
{
    namespace tracking = platform::devices::KinectV1Tracking;
    return (nearMode ? tracking::NearRange : 0) | (seatedMode ? tracking::Seated : 0);
}

Size KinectV1FrameSize(KinectV1Resolution resolution)
{
    switch (resolution)
    {
    case KinectV1Resolution::Size80x60:
        return {80, 60};
    case KinectV1Resolution::Size320x240:
        return {320, 240};
    case KinectV1Resolution::Size640x480:
        return {640, 480};
    case KinectV1Resolution::Size1280x960:
        return {1280, 960};
    }
    // Reached only by a value outside the four enumerators.
    return {0, 0};
}

} // namespace sorv
