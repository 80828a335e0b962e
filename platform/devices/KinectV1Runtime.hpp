#pragma once
// A first-generation depth camera as its sensor runtime presents it: the
// runtime counts and creates sensors, and a sensor, once initialised for
// what it should deliver, opens a colour and a depth image stream, tracks
// skeletons, tilts its camera and reads its accelerometer. Each stream has
// a frame-ready flag that is only polled, never waited on. On Linux the
// program's runtime is libfreenect (FreenectKinectV1Runtime.hpp).

#include "platform/devices/RuntimeLoad.hpp"

#include <array>
#include <cstdint>

namespace sorv::platform::devices {

// What a sensor is initialised to deliver (bits).
namespace KinectV1Deliver {
inline constexpr std::uint32_t DepthAndPlayerIndex = 0x1;
inline constexpr std::uint32_t Color = 0x2;
inline constexpr std::uint32_t Skeleton = 0x8;
inline constexpr std::uint32_t Depth = 0x20;
} // namespace KinectV1Deliver

enum class KinectV1ImageType : std::int32_t
{
    DepthAndPlayerIndex = 0,
    Color = 1,
    Depth = 4,
};

enum class KinectV1Resolution : std::int32_t
{
    Size80x60 = 0,
    Size320x240 = 1,
    Size640x480 = 2,
    Size1280x960 = 3,
};

enum class KinectV1Stream
{
    Color,
    Depth,
};

// The depth stream's frame flag that measures from 0.4 m instead of 0.8 m.
inline constexpr std::uint32_t KinectV1NearModeFrameFlag = 0x20000;

// Skeleton tracking flags.
namespace KinectV1Tracking {
inline constexpr std::uint32_t Seated = 0x4;
inline constexpr std::uint32_t NearRange = 0x8;
} // namespace KinectV1Tracking

inline constexpr int KinectV1SkeletonCount = 6;
inline constexpr int KinectV1JointCount = 20;

struct KinectV1Vector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// The pixels of a taken frame: height rows of pitch bytes, each row width
// pixels of 4 bytes (colour, B G R A) or 2 bytes (depth: millimetres
// shifted left by 3 over the player index).
struct KinectV1Frame
{
    const std::uint8_t* bytes = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0;
};

struct KinectV1Skeleton
{
    // 0 not tracked, 1 position only, 2 tracked.
    std::int32_t trackingState = 0;
    std::uint32_t trackingId = 0;
    // Metres, camera space.
    KinectV1Vector position;
    std::array<KinectV1Vector, KinectV1JointCount> joints{};
    // 0 not tracked, 1 inferred, 2 tracked.
    std::array<std::int32_t, KinectV1JointCount> jointStates{};
};

struct KinectV1SkeletonFrame
{
    std::array<KinectV1Skeleton, KinectV1SkeletonCount> skeletons{};
};

class KinectV1Runtime
{
public:
    virtual ~KinectV1Runtime() = default;

    // Looks for the runtime library and its entry points.
    virtual RuntimeLoad load() = 0;
    // False when the sensors cannot be counted.
    virtual bool sensorCount(std::int32_t& count) = 0;
    // Creates the sensor object of the index, held until releaseSensor.
    virtual bool createSensor(std::int32_t index) = 0;
    virtual void releaseSensor() = 0;

    // The sensor's calls. initialize takes KinectV1Deliver bits; shutdown
    // closes every stream and stops the tracking.
    virtual bool initialize(std::uint32_t deliver) = 0;
    virtual void shutdown() = 0;
    virtual bool openImageStream(KinectV1Stream stream, KinectV1ImageType type, KinectV1Resolution resolution,
                                 std::uint32_t frameFlags, std::uint32_t frameLimit) = 0;
    virtual bool setImageFrameFlags(KinectV1Stream stream, std::uint32_t flags) = 0;
    // Whether a new frame of the stream is ready; never waits.
    virtual bool frameReady(KinectV1Stream stream) = 0;
    // Takes the newest frame with no wait and locks its pixels, which stay
    // valid until releaseFrame.
    virtual bool nextFrame(KinectV1Stream stream, KinectV1Frame& frame) = 0;
    virtual bool releaseFrame(KinectV1Stream stream) = 0;
    virtual bool setElevationAngle(std::int32_t degrees) = 0;
    virtual bool elevationAngle(std::int32_t& degrees) = 0;
    // KinectV1Tracking bits.
    virtual bool enableSkeletonTracking(std::uint32_t flags) = 0;
    virtual bool nextSkeletonFrame(KinectV1SkeletonFrame& frame) = 0;
    // Smooths the frame's joints with the runtime's default parameters.
    virtual bool smoothSkeletonFrame(KinectV1SkeletonFrame& frame) = 0;
    // The skeletons to track in full; 0 chooses none.
    virtual bool setTrackedSkeletons(const std::array<std::uint32_t, 2>& trackingIds) = 0;
    // Gravity along the sensor's axes, in g.
    virtual bool accelerometer(KinectV1Vector& reading) = 0;
};

} // namespace sorv::platform::devices
