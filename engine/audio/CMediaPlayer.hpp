#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the media player of the audio subsystem.
// Until then its start succeeds and its per-frame calls do nothing.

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
