/*
 * Turns calls on a sound handle into calls on the engine's sound component, which holds the real
 * state under the handle's id. The component is looked up again for each call instead of being
 * stored, so a handle that outlives the engine gets neutral answers such as false, 0 or an empty
 * wave. Little is worked out here beyond loop defaults and the conversion between seconds and
 * frames.
 */
#include "engine/audio/Sound.hpp"

#include "engine/audio/ISorvantSound.hpp"
#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/SorvantEngine.hpp"

namespace sorv {

namespace {

using E = SorvantEngine;

ISorvantSound* Sounds()
{
    return E::Instance() ? E::GetSound() : nullptr;
}

// Static, so the reference wave() returns stays valid when there is no component to own a wave.
const Wave& NoWave()
{
    static const Wave empty;
    return empty;
}

} // namespace

void Sound::Handle::Release(uint32 id)
{
    if (ISorvantSound* sounds = Sounds())
    {
        sounds->release(id);
    }
}

// If the loaded Wave is empty, createSound refuses it and returns 0, which leaves this handle as
// the null sound.
Sound::Sound(const FilePath& path, const LoopRange& loop, int32 kind, double maxSpeed)
    : Sound(Wave::Load(path), loop, kind, maxSpeed)
{
}

Sound::Sound(SoundSource&& source, const LoopRange& loop, int32 kind, double maxSpeed)
{
    ISorvantSound* sounds = Sounds();
    // Any kind other than 1 makes an ordinary sound. Without a component the source is left unused
    // and the id is 0.
    m_handle = SharedHandle<Handle>(sounds ? sounds->createSound(std::move(source), loop, maxSpeed, kind == 1) : 0);
    if (ISorvantProfiler* profiler = E::Instance() ? E::GetProfiler() : nullptr)
    {
        profiler->reportAssetCreation();
    }
}

bool Sound::play(double fadeSeconds) const
{
    ISorvantSound* sounds = Sounds();
    return sounds && sounds->play(id(), fadeSeconds);
}

void Sound::pause(double fadeSeconds) const
{
    if (ISorvantSound* sounds = Sounds())
    {
        sounds->pause(id(), fadeSeconds);
    }
}

bool Sound::isPlaying() const
{
    ISorvantSound* sounds = Sounds();
    return sounds && sounds->isPlaying(id());
}

bool Sound::isLoop() const
{
    ISorvantSound* sounds = Sounds();
    return sounds && sounds->isLoop(id());
}

uint64 Sound::loopBegin() const
{
    ISorvantSound* sounds = Sounds();
    return sounds ? sounds->getLoop(id()).first : 0;
}

uint64 Sound::loopEnd() const
{
    ISorvantSound* sounds = Sounds();
    return sounds ? sounds->getLoop(id()).second : 0;
}

void Sound::setLoop(bool loop, uint64 begin, uint64 end) const
{
    ISorvantSound* sounds = Sounds();
    if (!sounds)
    {
        return;
    }
    if (!loop)
    {
        sounds->setLoop(id(), false, 0, 0);
        return;
    }
    const uint64 count = sounds->getLength(id()).first;
    // The null sound loops whole, whatever range was asked for. Other sounds only have an end of 0
    // replaced: begin 4800 and end 0 on a wave of 48000 frames loops 4800..48000.
    if (id() == 0)
    {
        begin = 0;
        end = count;
    }
    else if (end == 0)
    {
        end = count;
    }
    sounds->setLoop(id(), true, begin, end);
}

double Sound::lengthSeconds() const
{
    // The cast comes before the division, so 24000 frames at a rate of 48000 give 0.5 and not an
    // integer 0.
    const auto [frames, rate] = length();
    return static_cast<double>(frames) / rate;
}

uint64 Sound::positionSamples() const
{
    ISorvantSound* sounds = Sounds();
    return sounds ? sounds->positionSamples(id()) : 0;
}

double Sound::positionSeconds() const
{
    return static_cast<double>(positionSamples()) / length().second;
}

void Sound::setPositionSamples(uint64 frame) const
{
    if (ISorvantSound* sounds = Sounds())
    {
        sounds->setPositionSamples(id(), frame);
    }
}

void Sound::setPositionSeconds(double seconds) const
{
    // A negative time becomes a frame of 2^63 or more, which the stream
    // takes as its start.
    setPositionSamples(static_cast<uint64>(SecondsToFrames(seconds, length().second)));
}

void Sound::setVolume(double volume) const
{
    setVolumeLR(volume, volume);
}

void Sound::setVolumeLR(double left, double right) const
{
    if (ISorvantSound* sounds = Sounds())
    {
        sounds->setVolumeLR(id(), {left, right});
    }
}

double Sound::volumeLeft() const
{
    ISorvantSound* sounds = Sounds();
    return sounds ? sounds->getVolumeLR(id()).first : 0.0;
}

double Sound::volumeRight() const
{
    ISorvantSound* sounds = Sounds();
    return sounds ? sounds->getVolumeLR(id()).second : 0.0;
}

void Sound::setSpeed(double ratio) const
{
    if (ISorvantSound* sounds = Sounds())
    {
        sounds->setSpeed(id(), ratio);
    }
}

double Sound::speed() const
{
    ISorvantSound* sounds = Sounds();
    return sounds ? sounds->getSpeed(id()) : 0.0;
}

bool Sound::playExtraVoice(double volume) const
{
    ISorvantSound* sounds = Sounds();
    return sounds && sounds->playExtraVoice(id(), {volume, volume}, 1.0);
}

std::pair<uint64, uint32> Sound::length() const
{
    ISorvantSound* sounds = Sounds();
    // lengthSeconds and positionSeconds divide by this rate, so the fallback takes the rate of an
    // empty Wave and not 0.
    return sounds ? sounds->getLength(id()) : std::pair<uint64, uint32>{0, NoWave().samplingRate};
}

const Wave& Sound::wave() const
{
    ISorvantSound* sounds = Sounds();
    return sounds ? sounds->getWave(id()) : NoWave();
}

} // namespace sorv
