#pragma once
// Our own mixer: source voices of 16-bit or float frames, resampled, given
// their gains and summed into one stereo mastering voice that feeds a sink.
//
// A pass is about 10 ms of output (a hundredth of the output rate). In each
// pass every started voice first gets its onPassStart callback, so what the
// callback submits plays in that pass; then its frames are resampled
// (band-limited interpolation, Interpolation.hpp; a ratio of 1 at equal
// rates copies the source exactly), filtered when it has a filter, weighted by volume, channel
// volumes and output matrix, and added into a float bus. The bus is scaled
// by the mastering volume and clamped to -1..1. A buffer marked EndOfStream
// reports onStreamEnd in the pass in which its last frame was played.
//
// Threads. The thread that renders a pass (the sound device's, the null
// sink's, or a test's that steps a manual sink) is the mixer thread for that
// pass; passes never overlap, and every callback runs on it.
// - Every operation of the engine and its voices may be called from any
//   thread. A callback may call any operation of its own voice (submit,
//   start, stop, flush, state, setters) but must not destroy any voice.
// - Destroying a source voice is synchronous: once it returns, no callback
//   of that voice runs and none of its buffers is read. It waits only while
//   the mixer is inside that very voice (its callbacks or its frames),
//   never for a whole pass.
// - The mixer takes no lock of its callers; only the callbacks (the
//   caller's own code) do. So a voice must not be destroyed while holding a
//   lock its callbacks take: that destruction could wait for a callback
//   that waits for the lock.
// - Nothing in this layer waits for the mixer while holding a lock a caller
//   can see; the only waits are the destruction above and stopping a sink.

#include "platform/audio/AudioFormat.hpp"
#include "platform/audio/AudioSink.hpp"
#include "platform/audio/MasteringVoice.hpp"
#include "platform/audio/SourceVoice.hpp"
#include "platform/audio/VoiceCallback.hpp"

#include <memory>

namespace sorv::platform::audio {

class AudioEngine
{
public:
    AudioEngine() = default;
    virtual ~AudioEngine() = default;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // One mastering voice at a time; it starts the sink at once. Null when
    // one exists already or the sink has no rate.
    virtual std::unique_ptr<MasteringVoice> createMasteringVoice(std::shared_ptr<AudioSink> sink) = 0;

    // Null without a mastering voice, for formats other than 16-bit or float
    // mono or stereo at 1000..200000 Hz, or a maximum ratio outside
    // MinFrequencyRatio..MaxFrequencyRatio. flags: 0 or VoiceUseFilter.
    // callback may be null; otherwise it must outlive the voice.
    virtual std::unique_ptr<SourceVoice> createSourceVoice(const WaveFormat& format, std::uint32_t flags,
                                                           float maxFrequencyRatio, VoiceCallback* callback) = 0;
};

std::unique_ptr<AudioEngine> CreateAudioEngine();

} // namespace sorv::platform::audio
