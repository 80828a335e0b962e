#pragma once
// Scaffolding. The interface holds only what the engine's start-up and frame
// call. The full interface comes with the media player of the audio
// subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantMediaPlayer : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    virtual bool isPlaying() = 0;
    virtual bool update() = 0;
};

} // namespace sorv
