/*
 * Fills in the real engine, output, clock and stretcher factories; the other fields keep their
 * defaults.
 */
#include "engine/audio/SoundPlatform.hpp"

#include "engine/core/Logger.hpp"
#include "engine/core/Time.hpp"

namespace sorv {

SoundPlatform DefaultSoundPlatform()
{
    SoundPlatform platform;
    platform.createEngine = platform::audio::CreateAudioEngine;
    platform.openOutput = [](platform::audio::OutputWarning warning)
    { return platform::audio::OpenDeviceSink(std::move(warning)); };
    // The cast wraps about every 49.7 days, which FadeClock's unsigned difference allows for.
    platform.milliseconds = [] { return static_cast<uint32>(Time::Microseconds() / 1000); };
    platform.makeStretcher = [](uint32 rate) { return WaveStretcher(rate); };
    return platform;
}

} // namespace sorv
