#pragma once
// What the sound component runs on, given to it whole so that tests can
// replace each part: the voice engine, the output it plays into, which of
// the voice library's optional parts exist, the fade timer and the
// stretcher of each sound.

#include "engine/audio/WaveStretcher.hpp"
#include "engine/core/Types.hpp"
#include "platform/audio/AudioEngine.hpp"
#include "platform/audio/DeviceSink.hpp"

#include <chrono>
#include <functional>
#include <memory>

namespace sorv {

struct SoundPlatform
{
    // Null when the voice engine cannot start.
    std::function<std::unique_ptr<platform::audio::AudioEngine>()> createEngine;
    // The output of the mastering voice; the warning reports why it is not
    // a sound device.
    std::function<std::shared_ptr<platform::audio::AudioSink>(platform::audio::OutputWarning)> openOutput;
    // The library's reverb entry. Our mixer has no effect chain, and the
    // reverb object was never attached to a voice: only whether the entry
    // exists is reported.
    bool hasReverb = true;
    // The 3D calculator's two entries; without the calculation every 3D
    // operation answers false.
    bool has3DInitialize = true;
    bool has3DCalculate = true;
    // Milliseconds of the fade clock; it may wrap around.
    std::function<uint32()> milliseconds;
    // Time between two fade steps of the update thread.
    std::chrono::milliseconds updatePeriod{20};
    std::function<WaveStretcher(uint32 rate)> makeStretcher;
};

// Our mixer on the sound device (the null sink when none opens, with one
// warning), the steady clock and the engine's time-stretching component.
SoundPlatform DefaultSoundPlatform();

} // namespace sorv
