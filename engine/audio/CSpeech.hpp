#pragma once
// Scaffolding: no speech synthesis is built yet; the engine makes it to keep its component table whole.

#include "engine/audio/ISorvantSpeech.hpp"

namespace sorv {

class CSpeech : public ISorvantSpeech
{
};

} // namespace sorv
