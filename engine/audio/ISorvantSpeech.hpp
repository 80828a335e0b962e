#pragma once
// Scaffolding. Nothing calls this component yet. The full interface comes
// with speech in the audio subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantSpeech : public ISorvantComponent
{
};

} // namespace sorv
