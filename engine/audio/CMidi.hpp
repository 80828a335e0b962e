#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with MIDI in the audio subsystem.

#include "engine/audio/ISorvantMidi.hpp"

namespace sorv {

class CMidi : public ISorvantMidi
{
};

} // namespace sorv
