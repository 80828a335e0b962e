#pragma once

#include "engine/core/Types.hpp"

namespace sorv {

// A magnitude spectrum: bin k stands for k x binWidth Hz. The magnitudes
// belong to the FFT component and are valid until its next analysis.
struct FFTSpectrum
{
    double binWidth = 44100.0 / 8192.0;
    uint32 binCount = 0;
    uint32 samplingRate = 44100;
    const float* magnitudes = nullptr;
};

} // namespace sorv
