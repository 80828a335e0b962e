#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the MP3 decoder of the audio subsystem.
// Until then its start succeeds and its per-frame calls do nothing.

#include "engine/audio/ISorvantMP3.hpp"

namespace sorv {

class CMP3 : public ISorvantMP3
{
public:
    bool init() override { return true; }
};

} // namespace sorv
