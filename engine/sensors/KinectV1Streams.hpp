#pragma once
// The streams a start of the first-generation sensor opens, chosen from its
// option bits (KinectV1Option): the largest colour and depth sizes asked
// for, and what the sensor is initialised to deliver. Body index and
// bodies both need the depth stream with the player index.

#include "engine/core/Optional.hpp"
#include "engine/core/Size.hpp"
#include "engine/core/Types.hpp"
#include "platform/devices/KinectV1Runtime.hpp"

namespace sorv {

struct KinectV1Streams
{
    Optional<platform::devices::KinectV1Resolution> color;
    Optional<platform::devices::KinectV1Resolution> depth;
    bool bodyIndex = false;
    bool bodies = false;
    bool nearMode = false;
    bool seatedMode = false;

    bool needsPlayerIndex() const { return bodyIndex || bodies; }
    // KinectV1Deliver bits.
    uint32 deliver() const;
    platform::devices::KinectV1ImageType depthImageType() const;
    // KinectV1Tracking bits.
    uint32 trackingFlags() const;
};

KinectV1Streams ChooseKinectV1Streams(int32 options);

// 80 x 60, 320 x 240, 640 x 480 or 1280 x 960.
Size KinectV1FrameSize(platform::devices::KinectV1Resolution resolution);

} // namespace sorv
