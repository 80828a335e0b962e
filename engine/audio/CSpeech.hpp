#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with speech in the audio subsystem.

#include "engine/audio/ISorvantSpeech.hpp"

namespace sorv {

class CSpeech : public ISorvantSpeech
{
};

} // namespace sorv
