#pragma once
// The sound component's platform for tests that step the mixer themselves:
// output goes to the given manual sink, which renders only when asked, the
// fade clock stands at 0 and the update thread waits an hour between its
// steps, so songs and fades never move by themselves.

#include "engine/audio/SoundPlatform.hpp"
#include "platform/audio/ManualSink.hpp"
#include "platform/audio/Mixer.hpp"

#include <chrono>
#include <memory>

namespace sorv::test {

inline SoundPlatform ManualSoundPlatform(std::shared_ptr<platform::audio::ManualSink> sink)
{
    SoundPlatform p;
    p.createEngine = [] { return platform::audio::CreateAudioEngine(); };
    p.openOutput = [sink](platform::audio::OutputWarning) { return sink; };
    p.milliseconds = [] { return uint32(0); };
    p.updatePeriod = std::chrono::hours(1);
    p.makeStretcher = [](uint32) { return WaveStretcher(); };
    return p;
}

} // namespace sorv::test
