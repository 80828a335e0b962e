#pragma once
// The voice every source voice plays into: stereo at its sink's rate, with
// one overall gain. Dropping it stops its sink.

#include <cstdint>

namespace sorv::platform::audio {

class MasteringVoice
{
public:
    MasteringVoice() = default;
    virtual ~MasteringVoice() = default;
    MasteringVoice(const MasteringVoice&) = delete;
    MasteringVoice& operator=(const MasteringVoice&) = delete;

    // StereoChannelMask.
    virtual std::uint32_t channelMask() const = 0;
    virtual std::uint32_t channels() const = 0;
    virtual std::uint32_t sampleRate() const = 0;
    // Applied to the sum of all voices before it is clamped; 1.0 at creation.
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;
};

} // namespace sorv::platform::audio
