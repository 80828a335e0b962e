#pragma once
// The sound component of one voice-library version, on our mixer
// (platform/audio), which feeds an SDL2 audio device, or the null sink when
// none opens. Everything is shared (SoundComponent) but the start of the
// voice engine, with its own log lines, and the rule by which a stream tops
// its voice's queue up.

#include "engine/audio/SoundComponent.hpp"

namespace sorv {

template <class Version> class CXAudio : public SoundComponent
{
public:
    explicit CXAudio(SoundPlatform platform = DefaultSoundPlatform(), AlertBox alert = {})
        : SoundComponent(std::move(platform), Version::Refill, std::move(alert))
    {
    }

protected:
    [[nodiscard]] bool startEngine() override { return Version::StartEngine(*this); }

private:
    friend Version;
};

} // namespace sorv
