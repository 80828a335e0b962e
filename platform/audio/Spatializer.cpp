/*
 * Turns the offset between listener and emitter into voice settings without keeping state between
 * calls. The distance and its scaled form are worked out once, and the flagged sections read them.
 * Channel counts and distance are written on every success, while fields of an unflagged section
 * keep what the caller had in them.
 */
#include "platform/audio/Spatializer.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace sorv::platform::audio {

namespace {

Vector3 Minus(const Vector3& a, const Vector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

Spatializer::Spatializer(std::uint32_t channelMask, float speedOfSound)
    : m_outputChannels(static_cast<std::uint32_t>(std::popcount(channelMask))), m_speedOfSound(speedOfSound)
{
}

bool Spatializer::calculate(const Listener3D& listener, const Emitter3D& emitter, std::uint32_t flags,
                            DspSettings3D& settings) const
{
    // Checked before anything is written to settings; the negated comparison also turns away a NaN
    // scaler.
    if (m_outputChannels < 1 || m_outputChannels > DspSettings3D::MaxOutputChannels ||
        !(emitter.curveDistanceScaler > 0.0f))
    {
        return false;
    }
    const Vector3 toEmitter = Minus(emitter.position, listener.position);
    const float distance = std::sqrt(Dot(toEmitter, toEmitter));
    const float normalised = distance / emitter.curveDistanceScaler;
    settings.sourceChannels = 1;
    settings.destinationChannels = m_outputChannels;
    settings.emitterToListenerDistance = distance;

    if ((flags & CalculateMatrix) != 0)
    {
        // At distance 20 with scaler 5 the normalised distance is 4 and the gain 0.25. The first
        // branch also keeps a zero distance out of the division.
        const float gain = normalised <= 1.0f ? 1.0f : 1.0f / normalised;
        if (m_outputChannels == 1)
        {
            settings.matrix = {gain, 0.0f};
        }
        else
        {
            // Sine of the azimuth: the emitter's share to the right.
            const Vector3 right = Cross(listener.top, listener.front);
            const float side = distance > 0.0f ? std::clamp(Dot(toEmitter, right) / distance, -1.0f, 1.0f) : 0.0f;
            // Maps side -1..1 onto 0..π/2, where the squares of cosine and sine add up to 1.
            // Straight ahead, side 0 gives π/4 and about 0.707 of the gain on both channels.
            const float angle = (side + 1.0f) * std::numbers::pi_v<float> / 4.0f;
            settings.matrix = {gain * std::cos(angle), gain * std::sin(angle)};
        }
    }
    if ((flags & CalculateDelay) != 0)
    {
        settings.delayTimes = {};
    }
    if ((flags & CalculateLowPassDirect) != 0)
    {
        settings.lowPassDirectCoefficient = 1.0f - 0.25f * std::min(normalised, 1.0f);
    }
    if ((flags & CalculateDoppler) != 0)
    {
        settings.dopplerFactor = 1.0f;
        if (distance > 0.0f)
        {
            // Unit vector from the emitter towards the listener.
            const Vector3 line{-toEmitter.x / distance, -toEmitter.y / distance, -toEmitter.z / distance};
            // Holding both speeds below that of sound keeps the divisor above zero. Motion along
            // the line counts as positive, so an emitter approaching a still listener at 34.35
            // gives 343.5 / 309.15, about 1.11.
            const float limit = m_speedOfSound * 0.999f;
            const float listenerSpeed = std::min(emitter.dopplerScaler * Dot(listener.velocity, line), limit);
            const float emitterSpeed = std::min(emitter.dopplerScaler * Dot(emitter.velocity, line), limit);
            settings.dopplerFactor = std::max(0.0f, (m_speedOfSound - listenerSpeed) / (m_speedOfSound - emitterSpeed));
        }
    }
    return true;
}

} // namespace sorv::platform::audio
