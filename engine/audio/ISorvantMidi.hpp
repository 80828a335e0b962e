#pragma once
// Scaffolding. Nothing calls this component yet. The full interface comes
// with MIDI in the audio subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantMidi : public ISorvantComponent
{
};

} // namespace sorv
