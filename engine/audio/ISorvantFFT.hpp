#pragma once
// The FFT component: magnitude spectra of N = 256 << sizeIndex points
// (sizeIndex 0..6); any input that does not fit gives the empty spectrum.

#include "engine/audio/FFTSpectrum.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantFFT : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    // count must be N exactly.
    virtual FFTSpectrum analyze(const float* samples, uint32 count, uint32 samplingRate, uint32 sizeIndex) = 0;
    // The N frames from position - N - 1 (from 0 when that is negative),
    // zero padded past the end.
    virtual FFTSpectrum analyze(const Wave& wave, int32 position, uint32 sizeIndex) = 0;
    // The window of the sound's wave centred on its position: from N/2 + 1
    // frames before it to N/2 − 2 after it.
    virtual FFTSpectrum analyze(const Sound& sound, uint32 sizeIndex) = 0;
};

} // namespace sorv
