#pragma once
// A sound asset (group "Sound"): the sound file it is made from, how the
// sound is made, and the sound once it is made. A sound from a file on disk
// is watched from its first load; with ReloadOnChange its update makes it
// anew from the file when the file was modified, and a playing sound plays
// on from where it was. Handles taken before a reload keep the old sound.

#include "engine/assets/AssetData.hpp"
#include "engine/audio/LoopRange.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/core/FileMonitor.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

class SoundAssetData final : public AssetData<SoundAssetData>
{
public:
    SoundAssetData(const FilePath& path, const LoopRange& loop, int32 kind = 0, double maxSpeed = 2.0,
                   const Array<String>& tags = {}, uint32 flags = 0, Hook preloadHook = {}, Hook updateHook = {},
                   Hook releaseHook = {});

    [[nodiscard]] bool preload() override;
    bool update() override;
    bool release() override;

    // The highest speed the sound must play at.
    double maxSpeed;
    // A file path or an embedded resource ("/" and its number).
    FilePath path;
    // The loop the sound is made with.
    LoopRange loop;
    // The kind passed to Sound: 0 an ordinary sound, 1 a 3D sound.
    int32 kind;
    // Empty until the first load of a file on disk.
    FileMonitor monitor;
    // Empty until preloaded.
    Sound sound;

private:
    Sound load() const;
    void reload();
};

} // namespace sorv
