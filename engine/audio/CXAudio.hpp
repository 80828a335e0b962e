#pragma once
// The sound component of one voice-library version: everything is shared
// (SoundComponent) but the start of the voice engine, with its own log
// lines, and the rule by which a stream tops its voice's queue up.

#include "engine/audio/SoundComponent.hpp"

namespace sorv {

template <class Version>
class CXAudio : public SoundComponent
{
public:
    explicit CXAudio(SoundPlatform platform = DefaultSoundPlatform())
        : SoundComponent(std::move(platform), Version::Refill)
    {
    }

protected:
    [[nodiscard]] bool startEngine() override { return Version::StartEngine(*this); }

private:
    friend Version;
};

} // namespace sorv
