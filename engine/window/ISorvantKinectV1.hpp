#pragma once
// The first-generation depth sensor: loaded at start, opened with the
// streams the application asks for (KinectV1Option), copied once a frame
// into buffers from which the application takes images, textures, raw
// values and up to two bodies. Application thread, init excepted.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/window/KinectV1Body.hpp"
#include "engine/window/SensorBuffer.hpp"

#include <array>

namespace sorv {

class DynamicTexture;
class Image;

// The bits of the start options. Among the colour bits and among the
// depth bits the larger size wins.
namespace KinectV1Option {
inline constexpr int32 Color80x60 = 0x1;
inline constexpr int32 Color320x240 = 0x2;
inline constexpr int32 Color640x480 = 0x4;
inline constexpr int32 Depth80x60 = 0x8;
inline constexpr int32 Depth320x240 = 0x10;
inline constexpr int32 Depth640x480 = 0x20;
// Need a depth bit.
inline constexpr int32 BodyIndex = 0x40;
inline constexpr int32 Bodies = 0x80;
inline constexpr int32 NearMode = 0x1000;
inline constexpr int32 SeatedMode = 0x2000;
} // namespace KinectV1Option

using KinectV1Bodies = std::array<Optional<KinectV1Body>, 2>;

class ISorvantKinectV1 : public ISorvantComponent
{
public:
    // UI thread, at the engine's start: looks for the runtime.
    virtual bool init() = 0;
    virtual bool connect() = 0;
    virtual bool hasSensor() = 0;
    virtual bool start(int32 options) = 0;
    virtual void stop() = 0;
    // The frame's copy of what the sensor has ready.
    virtual void update() = 0;

    virtual bool hasNewColor() const = 0;
    // False when the texture is not empty and not of the image's size.
    virtual bool getColorTexture(DynamicTexture& texture) = 0;
    virtual bool getColorImage(Image& image) = 0;

    virtual bool hasNewDepth() const = 0;
    // Millimetres shifted left by 3 over the player index.
    virtual const SensorBuffer<uint16>& getDepthBuffer() const = 0;
    // The functions take millimetres.
    virtual bool getDepthTexture(DynamicTexture& texture, const SensorColorMap<uint16>& toColor) = 0;
    virtual bool getDepthImage(Image& image, const SensorColorMap<uint16>& toColor) = 0;

    virtual bool hasNewBodyIndex() const = 0;
    // 0 no player, 1 to 6 a player.
    virtual const SensorBuffer<uint8>& getBodyIndexBuffer() const = 0;
    virtual bool getBodyIndexTexture(DynamicTexture& texture, const SensorColorMap<uint8>& toColor) = 0;
    virtual bool getBodyIndexImage(Image& image, const SensorColorMap<uint8>& toColor) = 0;

    virtual bool hasNewBodies() const = 0;
    // Both slots, absent ones too, whether or not the sensor runs: always true.
    virtual bool getBodies(KinectV1Bodies& bodies) = 0;

    virtual int32 getElevationAngle() = 0;
    // Clamped to -27..27 degrees.
    virtual void setElevationAngle(int32 degrees) = 0;
    // Gravity in g; zero when not started.
    virtual Vec3 getAccelerometer() = 0;
};

} // namespace sorv
