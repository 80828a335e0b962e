#pragma once
// Magnitude spectra of N = 256 << sizeIndex real samples (sizeIndex 0..6).
// Every table is built once by init(); an analysis allocates nothing and
// hands out a view of the component's own output, valid until the next one.

#include "engine/audio/ISorvantFFT.hpp"
#include "engine/core/Array.hpp"

namespace sorv {

class CFFT : public ISorvantFFT
{
public:
    static constexpr uint32 SizeCount = 7;
    static constexpr uint32 MaxPoints = 256u << (SizeCount - 1);

    [[nodiscard]] bool init() override;
    FFTSpectrum analyze(const float* samples, uint32 count, uint32 samplingRate, uint32 sizeIndex) override;
    FFTSpectrum analyze(const Wave& wave, int32 position, uint32 sizeIndex) override;
    FFTSpectrum analyze(const Sound& sound, uint32 sizeIndex) override;

private:
    // Transforms the N samples in m_input; the magnitudes go to m_output.
    FFTSpectrum transform(uint32 sizeIndex, uint32 samplingRate);

    // Twiddles e^(-2 pi i k / (2h)) for k < h, for h = 1, 2, 4 .. MaxPoints/2,
    // each run starting at offset h - 1: the butterflies of a stage of half
    // size h and the split of a real transform of 2h points share them.
    Array<float> m_cos;
    Array<float> m_sin;
    // Bit reversal of the complex transform of each size (N/2 points).
    Array<uint32> m_reversal[SizeCount];
    Array<float> m_input;
    Array<float> m_re;
    Array<float> m_im;
    Array<float> m_output;
};

} // namespace sorv
