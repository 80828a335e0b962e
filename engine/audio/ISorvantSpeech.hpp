#pragma once
// Scaffolding: speech synthesis is not built yet; nothing calls it.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantSpeech : public ISorvantComponent
{
};

} // namespace sorv
