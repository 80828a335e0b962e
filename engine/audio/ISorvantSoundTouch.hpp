#pragma once
// Scaffolding. Nothing calls this component yet. The full interface comes
// with time stretching in the audio subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantSoundTouch : public ISorvantComponent
{
};

} // namespace sorv
