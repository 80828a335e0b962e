#pragma once
// Scaffolding: the media player is not built yet; it holds only what the engine's start-up and frame call.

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
