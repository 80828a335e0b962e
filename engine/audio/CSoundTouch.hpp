#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with time stretching in the audio subsystem.

#include "engine/audio/ISorvantSoundTouch.hpp"

namespace sorv {

class CSoundTouch : public ISorvantSoundTouch
{
};

} // namespace sorv
