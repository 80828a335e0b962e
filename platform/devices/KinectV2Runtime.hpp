#pragma once
// A second-generation depth camera as its sensor runtime presents it: the
// default sensor, opened, gives one frame source a stream (colour, depth,
// body index, bodies, infrared, audio), each with a reader that can be
// paused and is asked for its latest frame, and a coordinate mapper.
// Everything the runtime hands out is an object that the caller gives back
// with release(). No library of this runtime exists on Linux, so the
// program has none (the component takes its "not available" path).

#include "platform/devices/RuntimeLoad.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace sorv::platform::devices {

// An object of the runtime; 0 is none.
using KinectV2Object = std::uintptr_t;

enum class KinectV2Source
{
    Color,
    Depth,
    BodyIndex,
    Body,
    Infrared,
    Audio,
};

inline constexpr int KinectV2BodyCount = 6;
inline constexpr int KinectV2JointCount = 25;

struct KinectV2CameraPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct KinectV2ImagePoint
{
    float x = 0.0f;
    float y = 0.0f;
};

struct KinectV2RawJoint
{
    std::int32_t jointType = 0;
    KinectV2CameraPoint position;
    // 0 not tracked, 1 inferred, 2 tracked.
    std::int32_t trackingState = 0;
};

class KinectV2Runtime
{
public:
    virtual ~KinectV2Runtime() = default;

    // Looks for the runtime library and its entry point.
    virtual RuntimeLoad load() = 0;
    virtual bool defaultSensor(KinectV2Object& sensor) = 0;

    // The sensor's calls.
    virtual bool open(KinectV2Object sensor) = 0;
    virtual bool close(KinectV2Object sensor) = 0;
    virtual bool isAvailable(KinectV2Object sensor, bool& available) = 0;
    virtual bool frameSource(KinectV2Object sensor, KinectV2Source source, KinectV2Object& frameSource) = 0;
    virtual bool coordinateMapper(KinectV2Object sensor, KinectV2Object& mapper) = 0;

    // The audio source's reader reads beam frames, the others frames.
    virtual bool openReader(KinectV2Object frameSource, KinectV2Object& reader) = 0;
    virtual bool setPaused(KinectV2Object reader, bool paused) = 0;
    virtual bool acquireLatestFrame(KinectV2Object reader, KinectV2Object& frame) = 0;

    // A frame's calls.
    virtual bool relativeTime(KinectV2Object frame, std::int64_t& time) = 0;
    virtual bool frameDescription(KinectV2Object frame, KinectV2Object& description) = 0;
    virtual bool width(KinectV2Object description, std::int32_t& width) = 0;
    virtual bool height(KinectV2Object description, std::int32_t& height) = 0;
    virtual bool rawColorFormat(KinectV2Object frame, std::int32_t& format) = 0;
    // Colour converted to R G B A, width * height * 4 bytes.
    virtual bool copyConvertedColor(KinectV2Object frame, std::uint8_t* rgba, std::size_t bytes) = 0;
    // Depth and infrared frames.
    virtual bool copyFrameData(KinectV2Object frame, std::uint16_t* values, std::size_t count) = 0;
    // Body-index frames.
    virtual bool copyFrameData(KinectV2Object frame, std::uint8_t* values, std::size_t count) = 0;
    virtual bool depthMinReliableDistance(KinectV2Object frame, std::uint16_t& millimetres) = 0;
    virtual bool depthMaxReliableDistance(KinectV2Object frame, std::uint16_t& millimetres) = 0;

    // Bodies: the frame refreshes the six body objects, making those that
    // are still 0.
    virtual bool refreshBodyData(KinectV2Object frame, std::array<KinectV2Object, KinectV2BodyCount>& bodies) = 0;
    virtual bool isTracked(KinectV2Object body, bool& tracked) = 0;
    virtual bool joints(KinectV2Object body, std::array<KinectV2RawJoint, KinectV2JointCount>& joints) = 0;
    virtual bool handLeftState(KinectV2Object body, std::int32_t& state) = 0;
    virtual bool handLeftConfidence(KinectV2Object body, std::int32_t& confidence) = 0;
    virtual bool handRightState(KinectV2Object body, std::int32_t& state) = 0;
    virtual bool handRightConfidence(KinectV2Object body, std::int32_t& confidence) = 0;
    virtual bool lean(KinectV2Object body, KinectV2ImagePoint& lean) = 0;
    virtual bool mapCameraPointToColorSpace(KinectV2Object mapper, const KinectV2CameraPoint& point,
                                            KinectV2ImagePoint& color) = 0;
    virtual bool mapCameraPointToDepthSpace(KinectV2Object mapper, const KinectV2CameraPoint& point,
                                            KinectV2ImagePoint& depth) = 0;

    // Audio: the latest beam frames, one of them, its sub-frame.
    virtual bool acquireLatestBeamFrames(KinectV2Object reader, KinectV2Object& beamFrames) = 0;
    virtual bool openAudioBeamFrame(KinectV2Object beamFrames, std::uint32_t index, KinectV2Object& beamFrame) = 0;
    virtual bool subFrame(KinectV2Object beamFrame, std::uint32_t index, KinectV2Object& subFrame) = 0;
    virtual bool beamAngle(KinectV2Object subFrame, float& radians) = 0;
    virtual bool beamAngleConfidence(KinectV2Object subFrame, float& confidence) = 0;

    // Gives back an object the runtime handed out.
    virtual void release(KinectV2Object object) = 0;
};

} // namespace sorv::platform::devices
