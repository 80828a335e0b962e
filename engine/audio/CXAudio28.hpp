#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the sound back end of the audio subsystem.
// Until then its start succeeds and its per-frame calls do nothing.

#include "engine/audio/ISorvantSound.hpp"

namespace sorv {

class CXAudio28 : public ISorvantSound
{
public:
    bool init() override { return true; }
};

} // namespace sorv
