#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the FFT of the audio subsystem. Until then
// its start succeeds and its per-frame calls do nothing.

#include "engine/audio/ISorvantFFT.hpp"

namespace sorv {

class CFFT : public ISorvantFFT
{
public:
    bool init() override { return true; }
};

} // namespace sorv
