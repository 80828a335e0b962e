/*
 * Plays one source through a main voice: setters check their values and pass them to the voice or,
 * under the stream mutex, to the stream that feeds the mixer. The fade machine calls back into the
 * FadeTarget methods here to start, pause, rewind and set the volume. A rewind or a new loop
 * replaces the voice of a started sound, so speed and fade volume are kept here for the next
 * voice. The stream mutex must be free when rebuildVoice or destroyVoice is called, as both take
 * it.
 */
#include "engine/audio/SoundData.hpp"

#include "engine/core/Logger.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace sorv {

namespace pa = platform::audio;

namespace {

// Both formats take 4 bytes a frame, one 32-bit float or two 16-bit samples, so the stream's byte
// counts hold for either and the floats fit in the WaveSample array.
pa::WaveFormat VoiceFormat(const SoundSource& source, bool mono3D)
{
    pa::WaveFormat format;
    format.type = mono3D ? pa::SampleType::Float32 : pa::SampleType::Pcm16;
    format.channels = mono3D ? 1 : 2;
    format.sampleRate = source.samplingRate();
    return format;
}

} // namespace

// The stream keeps references to m_source and m_ring and reads the source's rate, so the class
// must declare both before m_stream. A NaN maxSpeed is replaced first because clamp would let it
// through. created() stays false for an empty source or a voice that could not be made.
SoundData::SoundData(SoundSource&& source, pa::AudioEngine& engine, const SoundSettings& settings,
                     const SoundPlatform& platform)
    : m_engine(engine), m_source(std::move(source)), m_mono3D(settings.mono3D),
      m_maxSpeed(std::isnan(settings.maxSpeed) ? 1.0 : std::clamp(settings.maxSpeed, MinSpeed, 1024.0)),
      m_format(VoiceFormat(m_source, settings.mono3D)),
      m_stream(m_source, m_ring, platform.makeStretcher(m_source.samplingRate()), settings.refill),
      m_fade(*this, platform.milliseconds)
{
    if (m_source.isEmpty())
    {
        return;
    }
    if (m_mono3D)
    {
        m_source.convertToMonoFloat();
    }
    {
        std::lock_guard lock(m_stream.mutex());
        m_stream.setLoopLocked(ResolveLoopRange(settings.loop, m_source.size(), m_source.samplingRate()));
    }
    // The voice has the stream as its callback from here on, but the stream submits nothing until
    // attach() gives it the voice.
    m_voice = makeVoice();
    if (!m_voice)
    {
        return;
    }
    // Silent until played: the fade's gain starts at 0.
    m_voice->setVolume(0.0f);
    // One second of frames for stretched output. Sized before attach(), since the stream caps each
    // pass at the ring's size and an empty ring would yield nothing.
    m_ring.resize(m_source.samplingRate());
    m_stream.attach(m_voice.get());
    m_created = true;
}

SoundData::~SoundData()
{
    destroyVoice();
    m_extra.stopAll();
}

uint32 SoundData::voiceFlags() const
{
    return m_mono3D ? pa::VoiceUseFilter : 0;
}

std::unique_ptr<pa::SourceVoice> SoundData::makeVoice()
{
    auto voice = m_engine.createSourceVoice(m_format, voiceFlags(), static_cast<float>(m_maxSpeed), &m_stream);
    if (!voice)
    {
        Logger::Write(LogLevel::Fail, u"Sound: CreateSourceVoice failed");
    }
    return voice;
}

void SoundData::destroyVoice()
{
    if (!m_voice)
    {
        return;
    }
    // Detached first, under the stream mutex; destroyed outside it, since
    // the destruction waits for a callback that may be waiting for it.
    m_stream.attach(nullptr);
    m_voice->stop();
    m_voice->flushBuffers();
    m_voice.reset();
}

// Replacing the voice also drops what the old one had queued. A paused sound still counts as
// playing and is rebuilt too; one that ended is not.
bool SoundData::rebuildVoice()
{
    {
        std::lock_guard lock(m_stream.mutex());
        if (!m_stream.playingLocked())
        {
            return false;
        }
    }
    destroyVoice();
    {
        std::lock_guard lock(m_stream.mutex());
        // Only after the old voice is gone: this clears the cursor, the submitted and played
        // counts, tempo and pitch, so that the new voice and the stream start together.
        m_stream.rewindLocked();
    }
    m_left = 1.0;
    m_right = 1.0;
    // Without a new voice the sound stays silent and stopped.
    m_voice = makeVoice();
    if (!m_voice)
    {
        return true;
    }
    m_stream.attach(m_voice.get());
    // The new voice keeps the sound's speed and the fade's volume.
    m_voice->setFrequencyRatio(static_cast<float>(m_speed));
    m_voice->setVolume(m_fadeVolume);
    return true;
}

void SoundData::rewind()
{
    // A sound never started keeps its cursor; one that ended is back at 0.
    static_cast<void>(rebuildVoice());
}

void SoundData::setPositionSamples(uint64 frame)
{
    std::lock_guard lock(m_stream.mutex());
    m_stream.seekLocked(frame);
}

void SoundData::setLoop(bool loop, uint64 begin, uint64 end)
{
    {
        std::lock_guard lock(m_stream.mutex());
        m_stream.setLoopLocked(ClampLoop(loop, begin, end, m_source.size()));
    }
    // The fade machine must hear of the rewind, or it would take the next play for one already
    // running and ignore it.
    if (rebuildVoice())
    {
        m_fade.rewound();
    }
}

void SoundData::setSpeed(double ratio)
{
    // NaN would pass through clamp, differ from m_speed and be stored.
    if (std::isnan(ratio))
    {
        return;
    }
    // The upper limit is the one given to the engine in makeVoice: with a maximum of 2.0, a
    // request for 4.0 is stored and sent as 2.0.
    ratio = std::clamp(ratio, MinSpeed, m_maxSpeed);
    if (ratio != m_speed)
    {
        if (m_voice)
        {
            m_voice->setFrequencyRatio(static_cast<float>(ratio));
        }
        m_speed = ratio;
    }
}

void SoundData::setVolumeLR(double left, double right)
{
    if (std::isnan(left) || std::isnan(right))
    {
        return;
    }
    left = std::clamp(left, 0.0, 1.0);
    right = std::clamp(right, 0.0, 1.0);
    if (left == m_left && right == m_right)
    {
        return;
    }
    m_left = left;
    m_right = right;
    if (m_voice)
    {
        // A 3D sound's mono voice refuses two volumes; the values stay stored.
        const std::array<float, 2> volumes{static_cast<float>(left), static_cast<float>(right)};
        m_voice->setChannelVolumes(volumes);
    }
}

void SoundData::setTempo(double tempo)
{
    // A 3D sound's float frames cannot go through the stretcher.
    if (m_mono3D || std::isnan(tempo))
    {
        return;
    }
    std::lock_guard lock(m_stream.mutex());
    // The stretcher takes tempo and pitch together, so the other value is read back under the same
    // lock.
    m_stream.setStretchLocked(std::clamp(tempo, 0.1, 10.0), m_stream.pitchLocked());
}

void SoundData::setPitch(double semitones)
{
    // Pitch has no clamp, so infinity is refused here, while setTempo clamps it to its limits.
    if (m_mono3D || !std::isfinite(semitones))
    {
        return;
    }
    std::lock_guard lock(m_stream.mutex());
    m_stream.setStretchLocked(m_stream.tempoLocked(), semitones);
}

Wave& SoundData::madeWave()
{
    std::lock_guard lock(m_stream.mutex());
    return m_source.wave();
}

bool SoundData::setSamples(uint32 offset, const WaveSample* frames, uint32 count)
{
    const uint64 size = m_source.size();
    // The sum is taken in 64 bits: offset 10 with count 4294967295 would wrap to 9 in 32 bits and
    // pass. An offset equal to the size is refused even for a count of 0.
    if (!frames || offset >= size || uint64(offset) + count > size)
    {
        return false;
    }
    Wave& wave = madeWave();
    if (wave.size() < size)
    {
        // A silence too long to be made into frames.
        return false;
    }
    WaveSample* at = wave.samples.data() + offset;
    // memmove, since the given frames may overlap the sound's own wave.
    std::memmove(static_cast<void*>(at), frames, std::size_t(count) * sizeof(WaveSample));
    if (m_mono3D)
    {
        // The sound's frames are mono floats: the new ones are turned alike.
        for (uint32 i = 0; i < count; ++i)
        {
            // The factor averages the two sides and scales to -1..1: 16384 on both gives 0.5,
            // -32768 on both gives -1.0. The pair is read before the float overwrites its 4 bytes.
            const float mono = (static_cast<float>(at[i].left) + static_cast<float>(at[i].right)) * (1.0f / 65536.0f);
            std::memcpy(static_cast<void*>(at + i), &mono, sizeof(mono));
        }
    }
    return true;
}

// The cursor moves when frames are queued, so it runs ahead of what is heard.
uint32 SoundData::positionSamples() const
{
    std::lock_guard lock(m_stream.mutex());
    return static_cast<uint32>(m_stream.cursorLocked());
}

uint64 SoundData::playedSampleCount() const
{
    std::lock_guard lock(m_stream.mutex());
    return m_stream.playedLocked();
}

StreamLoop SoundData::loop() const
{
    std::lock_guard lock(m_stream.mutex());
    return m_stream.loopLocked();
}

double SoundData::tempo() const
{
    std::lock_guard lock(m_stream.mutex());
    return m_stream.tempoLocked();
}

double SoundData::pitch() const
{
    std::lock_guard lock(m_stream.mutex());
    return m_stream.pitchLocked();
}

bool SoundData::isPlaying() const
{
    std::lock_guard lock(m_stream.mutex());
    // A paused sound keeps its playing flag, so both are tested.
    return m_stream.playingLocked() && !m_stream.pausedLocked();
}

bool SoundData::isPaused() const
{
    std::lock_guard lock(m_stream.mutex());
    return m_stream.pausedLocked();
}

bool SoundData::streamEnded() const
{
    std::lock_guard lock(m_stream.mutex());
    return m_stream.endedLocked();
}

void SoundData::setFadeVolume(float volume)
{
    // Kept even without a voice, so that rebuildVoice can give a new one the current level.
    m_fadeVolume = volume;
    if (m_voice)
    {
        m_voice->setVolume(volume);
    }
}

bool SoundData::startVoice()
{
    if (!m_voice)
    {
        return false;
    }
    std::lock_guard lock(m_stream.mutex());
    if (m_stream.playingLocked() && !m_stream.pausedLocked())
    {
        return true;
    }
    // Set before start() and taken back on failure; the lock spans both, so the stream's callbacks
    // wait until the outcome is settled.
    m_stream.setPlayingLocked(true, false);
    if (!m_voice->start())
    {
        Logger::Write(LogLevel::Fail, u"Sound: Start failed");
        m_stream.setPlayingLocked(false, false);
        return false;
    }
    return true;
}

void SoundData::pauseVoice()
{
    std::lock_guard lock(m_stream.mutex());
    if (m_stream.playingLocked() && m_voice)
    {
        m_voice->stop();
        // Playing stays set beside paused, so a later stop still finds a started sound to rewind.
        m_stream.setPlayingLocked(true, true);
    }
}

} // namespace sorv
