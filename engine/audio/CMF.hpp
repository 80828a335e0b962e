#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the media layer of the audio subsystem.
// Until then its start succeeds and its per-frame calls do nothing.

#include "engine/audio/ISorvantMF.hpp"

namespace sorv {

class CMF : public ISorvantMF
{
public:
    bool init() override { return true; }
};

} // namespace sorv
