#pragma once
// Scaffolding: MIDI is not built yet; nothing calls it.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantMidi : public ISorvantComponent
{
};

} // namespace sorv
