#pragma once
// The time-stretching component: tempo, pitch and rate changes of 16-bit
// stereo audio through the SoundTouch library when it is present. Started
// on its first use, never at the engine's start.

#include "engine/audio/SoundTouchFunctions.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/audio/WaveStretcher.hpp"
#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantSoundTouch : public ISorvantComponent
{
public:
    // Availability; the first call loads the library, later ones answer the
    // same without trying again.
    [[nodiscard]] virtual bool init() = 0;
    // The whole source into destination (which must be another Wave).
    virtual void stretch(const Wave& source, Wave& destination, uint32 targetRate, double tempo,
                         double pitchSemitones) = 0;
    virtual void setParameters(WaveStretcher& stretcher, double tempo, double pitchSemitones, uint32 outputRate) = 0;
    [[nodiscard]] virtual bool putSamples(WaveStretcher& stretcher, const WaveSample* frames, uint32 count,
                                          bool flush) = 0;
    virtual uint32 numSamples(WaveStretcher& stretcher) = 0;
    virtual uint32 receiveSamples(WaveStretcher& stretcher, float* interleaved, uint32 count) = 0;
    virtual uint32 receiveSamples(WaveStretcher& stretcher, WaveSample* frames, uint32 count) = 0;
    virtual const SoundTouchFunctions* functions() = 0;
};

} // namespace sorv
