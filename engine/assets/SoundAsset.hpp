#pragma once
// The sound registered under a name in the group "Sound", loaded on first
// use; an empty sound when there is none of that name that loads.

#include "engine/assets/SoundAssetData.hpp"
#include "engine/audio/Sound.hpp"

namespace sorv {

class SoundAsset : public Sound
{
public:
    explicit SoundAsset(const String& name);

    // Registers a new ordinary sound asset without hooks, able to play at
    // up to twice its speed, loaded now when the flags have
    // PreloadOnRegister; false for a name already registered (logged) or a
    // failed load.
    [[nodiscard]] static bool Register(const String& name, const FilePath& path, const LoopRange& loop,
                                       const Array<String>& tags = {}, uint32 flags = 0);
    // The same, without a loop.
    [[nodiscard]] static bool Register(const String& name, const FilePath& path, const Array<String>& tags = {},
                                       uint32 flags = 0);
};

} // namespace sorv
