#pragma once
// Scaffolding: no MIDI is built yet; the engine makes it to keep its component table whole.

#include "engine/audio/ISorvantMidi.hpp"

namespace sorv {

class CMidi : public ISorvantMidi
{
};

} // namespace sorv
