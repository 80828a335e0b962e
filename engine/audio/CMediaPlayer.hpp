#pragma once
// Scaffolding: no media player is built yet; the engine makes it to keep its component table whole.

#include "engine/audio/ISorvantMediaPlayer.hpp"

namespace sorv {

class CMediaPlayer : public ISorvantMediaPlayer
{
public:
    [[nodiscard]] bool init() override { return true; }
    bool isPlaying() override { return false; }
    bool update() override { return true; }
};

} // namespace sorv
