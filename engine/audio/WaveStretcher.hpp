#pragma once
// A streaming time stretcher of 16-bit stereo frames: frames go in at one
// rate, processed frames come out as they are ready. Copies share one
// stretcher. Without the time-stretching library it has no instance and
// every operation does nothing.

#include "engine/audio/WaveSample.hpp"
#include "engine/core/Types.hpp"

#include <memory>

namespace sorv {

class ISorvantSoundTouch;

class WaveStretcher
{
public:
    // No instance, rate 44100.
    WaveStretcher();
    // An instance of the engine's time-stretching component, when it is
    // available, for frames at the rate.
    explicit WaveStretcher(uint32 sampleRate);
    // The same on a given component (tests pass their own).
    WaveStretcher(uint32 sampleRate, ISorvantSoundTouch* component);

    // The tempo setParameters applies: clamped to 0.1..10, NaN as 1.
    static double EffectiveTempo(double tempo);

    // Tempo as EffectiveTempo, pitch in semitones (NaN as 0), output rate
    // clamped to 4000..192000.
    void setParameters(double tempo, double pitchSemitones, uint32 outputRate);
    // The put with flush set is the last one; a second is refused.
    [[nodiscard]] bool putSamples(const WaveSample* frames, uint32 count, bool flush);
    uint32 numSamples();
    uint32 receiveSamples(float* interleaved, uint32 count);
    uint32 receiveSamples(WaveSample* frames, uint32 count);
    // A new instance for frames at the rate; the flushed mark is cleared.
    void reset(uint32 sampleRate);

    uint32 sampleRate() const;
    bool isFlushed() const;
    bool hasInstance() const;

    class CWaveStretcher;
    CWaveStretcher& impl() const { return *m_impl; }

private:
    std::shared_ptr<CWaveStretcher> m_impl;
};

} // namespace sorv
