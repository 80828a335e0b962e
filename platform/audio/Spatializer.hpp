#pragma once
// Our 3D calculator: from a listener and a one-channel emitter, the gains
// towards each output channel, the Doppler frequency factor and the
// distance low-pass coefficient that a voice is then given.
//
// Orientation vectors are unit length and at right angles (front, top);
// the right-hand side of the listener is top × front, so with front +z and
// top +y, +x is right. Distances are in the caller's units; the curves are
// read at distance / curveDistanceScaler:
// - volume: 1 within 1, then 1 / normalised distance;
// - direct low-pass coefficient: from 1 at 0 down to 0.75 at 1 and beyond;
// - panning: constant power between left and right by the sine of the
//   emitter's azimuth around the listener (front and back alike);
// - Doppler: (c − listener speed) / (c − emitter speed), the speeds being
//   the velocities' parts along the line from emitter to listener, scaled by
//   dopplerScaler and kept below c.

#include <array>
#include <cstdint>

namespace sorv::platform::audio {

constexpr float SpeedOfSound = 343.5f;

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Listener3D
{
    Vector3 front{0.0f, 0.0f, 1.0f};
    Vector3 top{0.0f, 1.0f, 0.0f};
    Vector3 position;
    Vector3 velocity;
};

struct Emitter3D
{
    Vector3 position;
    Vector3 velocity;
    float curveDistanceScaler = 1.0f; // above 0
    float dopplerScaler = 1.0f;       // 0 or more
};

// What to work out (the numbers of the interface this replaces).
enum Calculate3D : std::uint32_t
{
    CalculateMatrix = 0x01,
    CalculateDelay = 0x02,
    CalculateLowPassDirect = 0x04,
    CalculateDoppler = 0x20,
};

struct DspSettings3D
{
    static constexpr std::uint32_t MaxOutputChannels = 2;

    std::uint32_t sourceChannels = 1;
    std::uint32_t destinationChannels = 2;
    // Level from the emitter to output d at [d]: the layout of
    // SourceVoice::setOutputMatrix for one source channel.
    std::array<float, MaxOutputChannels> matrix{};
    std::array<float, MaxOutputChannels> delayTimes{}; // milliseconds, always 0
    float lowPassDirectCoefficient = 1.0f;
    float dopplerFactor = 1.0f;
    float emitterToListenerDistance = 0.0f;
};

class Spatializer
{
public:
    // channelMask: the mastering voice's speakers (mono or StereoChannelMask).
    Spatializer(std::uint32_t channelMask, float speedOfSound);

    // False, leaving settings as they were, for a speaker layout other than
    // one or two channels or a non-positive distance scaler.
    bool calculate(const Listener3D& listener, const Emitter3D& emitter, std::uint32_t flags,
                   DspSettings3D& settings) const;

private:
    std::uint32_t m_outputChannels;
    float m_speedOfSound;
};

} // namespace sorv::platform::audio
