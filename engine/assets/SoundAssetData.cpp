#include "engine/assets/SoundAssetData.hpp"

#include "engine/assets/FileAssetSteps.hpp"

#include <utility>

namespace sorv {

namespace {

// What a reload carries from the old sound to the new one.
struct PlayState
{
    explicit PlayState(const Sound& sound)
        : loop(sound.isLoop()), loopBegin(sound.loopBegin()), loopEnd(sound.loopEnd()), left(sound.volumeLeft()),
          right(sound.volumeRight()), speed(sound.speed()), playing(sound.isPlaying()),
          position(sound.positionSamples())
    {
    }

    // The loop goes first: a position is clamped into the loop in force, so
    // the old loop must be back before the old position is. A shorter new
    // file clamps both rather than refusing them.
    void restore(const Sound& sound) const
    {
        sound.setLoop(loop, loopBegin, loopEnd);
        sound.setVolumeLR(left, right);
        sound.setSpeed(speed);
        sound.setPositionSamples(position);
        if (playing)
        {
            sound.play(0.0);
        }
    }

    bool loop;
    uint64 loopBegin;
    uint64 loopEnd;
    double left;
    double right;
    double speed;
    bool playing;
    uint64 position;
};

} // namespace

SoundAssetData::SoundAssetData(const FilePath& path, const LoopRange& loop, int32 kind, double maxSpeed,
                               const Array<String>& tags, uint32 flags, Hook preloadHook, Hook updateHook,
                               Hook releaseHook)
    : AssetData(tags, flags, std::move(preloadHook), std::move(updateHook), std::move(releaseHook)), maxSpeed(maxSpeed),
      path(path), loop(loop), kind(kind)
{
}

Sound SoundAssetData::load() const
{
    return Sound(path, loop, kind, maxSpeed);
}

bool SoundAssetData::preload()
{
    return FileAssetSteps::Preload(*this, sound, [this] { return load(); });
}

void SoundAssetData::reload()
{
    const PlayState state(sound);
    sound = load();
    if (!sound.isEmpty())
    {
        state.restore(sound);
    }
}

bool SoundAssetData::update()
{
    return FileAssetSteps::Update(*this, sound, [this] { reload(); });
}

bool SoundAssetData::release()
{
    return releaseHeld(sound);
}

} // namespace sorv
