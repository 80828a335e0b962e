#pragma once
// The second-generation depth sensor: loaded at start, opened with one
// reader per stream, each stream paused or resumed by the application,
// copied once a frame into buffers from which the application takes
// images, textures, raw values, up to six bodies and the audio beam.
// Application thread, init excepted.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Optional.hpp"
#include "engine/window/KinectV2Body.hpp"
#include "engine/window/SensorBuffer.hpp"

#include <array>

namespace sorv {

class DynamicTexture;
class Image;

// The bits of the start options, one a stream.
namespace KinectV2Option {
inline constexpr int32 Color = 0x1;
inline constexpr int32 Depth = 0x2;
inline constexpr int32 BodyIndex = 0x4;
inline constexpr int32 Bodies = 0x8;
inline constexpr int32 Infrared = 0x10;
inline constexpr int32 Audio = 0x20;
} // namespace KinectV2Option

using KinectV2Bodies = std::array<Optional<KinectV2Body>, 6>;

class ISorvantKinectV2 : public ISorvantComponent
{
public:
    // UI thread, at the engine's start: looks for the runtime.
    virtual bool init() = 0;
    virtual bool isAvailable() = 0;
    virtual bool start(int32 options) = 0;
    // The frame's copy of the enabled streams' latest frames.
    virtual void update() = 0;

    // The setters pause or resume the stream's reader; false without one.
    virtual bool setColorEnabled(bool enabled) = 0;
    virtual bool isColorEnabled() const = 0;
    virtual bool hasNewColor() const = 0;
    virtual bool getColorTexture(DynamicTexture& texture) = 0;
    virtual bool getColorImage(Image& image) = 0;

    virtual bool setDepthEnabled(bool enabled) = 0;
    virtual bool isDepthEnabled() const = 0;
    virtual bool hasNewDepth() const = 0;
    // Millimetres.
    virtual const SensorBuffer<uint16>& getDepthBuffer() const = 0;
    virtual bool getDepthTexture(DynamicTexture& texture, const SensorColorMap<uint16>& toColor) = 0;
    virtual bool getDepthImage(Image& image, const SensorColorMap<uint16>& toColor) = 0;

    virtual bool setBodyIndexEnabled(bool enabled) = 0;
    virtual bool isBodyIndexEnabled() const = 0;
    virtual bool hasNewBodyIndex() const = 0;
    virtual const SensorBuffer<uint8>& getBodyIndexBuffer() const = 0;
    virtual bool getBodyIndexTexture(DynamicTexture& texture, const SensorColorMap<uint8>& toColor) = 0;
    virtual bool getBodyIndexImage(Image& image, const SensorColorMap<uint8>& toColor) = 0;

    virtual bool setBodyEnabled(bool enabled) = 0;
    virtual bool isBodyEnabled() const = 0;
    virtual bool hasNewBodies() const = 0;
    virtual bool getBodies(KinectV2Bodies& bodies) = 0;

    virtual bool setInfraredEnabled(bool enabled) = 0;
    virtual bool isInfraredEnabled() const = 0;
    virtual bool hasNewInfrared() const = 0;
    virtual const SensorBuffer<uint16>& getInfraredBuffer() const = 0;
    virtual bool getInfraredTexture(DynamicTexture& texture, const SensorColorMap<uint16>& toColor) = 0;
    virtual bool getInfraredImage(Image& image, const SensorColorMap<uint16>& toColor) = 0;

    virtual bool setAudioEnabled(bool enabled) = 0;
    virtual bool isAudioEnabled() const = 0;
    virtual bool hasNewAudio() const = 0;
    virtual bool getAudioBeam(KinectV2AudioBeam& beam) = 0;
};

} // namespace sorv
