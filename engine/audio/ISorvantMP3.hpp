#pragma once
// Scaffolding. The interface holds only what the engine's start-up and frame
// call. The full interface comes with the MP3 decoder of the audio
// subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantMP3 : public ISorvantComponent
{
public:
    virtual bool init() = 0;
};

} // namespace sorv
