#pragma once
// One sound of the component: its source, its main voice with the stream that
// feeds it, its fade machine and its extra voices. The component calls it
// under its mutex only; the mixer thread reaches it only through the stream.

#include "engine/audio/ExtraVoices.hpp"
#include "engine/audio/LoopRange.hpp"
#include "engine/audio/SoundFade.hpp"
#include "engine/audio/SoundPlatform.hpp"
#include "engine/audio/SoundSource.hpp"
#include "engine/audio/SoundStream.hpp"
#include "engine/audio/Wave.hpp"

#include <memory>
#include <utility>

namespace sorv {

struct SoundSettings
{
    LoopRange loop;
    double maxSpeed = 1.0;
    bool mono3D = false;
    RefillRule refill = RefillRule::HalfThreshold;
};

class SoundData final : public FadeTarget
{
public:
    SoundData(SoundSource&& source, platform::audio::AudioEngine& engine, const SoundSettings& settings,
              const SoundPlatform& platform);
    ~SoundData() override;
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    // The voice was made.
    bool created() const { return m_created; }

    SoundFade& fade() { return m_fade; }
    ExtraVoices& extraVoices() { return m_extra; }
    platform::audio::SourceVoice* voice() { return m_voice.get(); }
    const platform::audio::WaveFormat& format() const { return m_format; }
    uint32 voiceFlags() const;

    void setPositionSamples(uint64 frame);
    void setLoop(bool loop, uint64 begin, uint64 end);
    void setSpeed(double ratio);
    void setVolumeLR(double left, double right);
    void setTempo(double tempo);
    void setPitch(double semitones);
    [[nodiscard]] bool setSamples(uint32 offset, const WaveSample* frames, uint32 count);

    uint32 positionSamples() const;
    uint64 playedSampleCount() const;
    StreamLoop loop() const;
    std::pair<double, double> volumeLR() const { return {m_left, m_right}; }
    double speed() const { return m_speed; }
    std::pair<double, double> speedRange() const { return {MinSpeed, m_maxSpeed}; }
    double tempo() const;
    double pitch() const;
    bool is3D() const { return m_mono3D; }
    // Frames and sampling rate, without making a silence into frames.
    std::pair<uint64, uint32> length() const { return {m_source.size(), m_source.samplingRate()}; }
    // The source's frames: a silence becomes a wave here, for the callers
    // that need the frames themselves (extra voices, the spectrum).
    const Wave& wave() { return madeWave(); }
    bool isPlaying() const;
    bool isPaused() const;

    // FadeTarget
    void setFadeVolume(float volume) override;
    bool startVoice() override;
    void pauseVoice() override;
    void rewind() override;
    void moveToStart() override { setPositionSamples(0); }
    bool streamEnded() const override;

private:
    static constexpr double MinSpeed = 1.0 / 1024.0;

    // The source as a wave, made under the stream mutex (the mixer thread
    // reads the source's frames).
    Wave& madeWave();
    std::unique_ptr<platform::audio::SourceVoice> makeVoice();
    // A started sound gets a new voice, at the first frame; false when the
    // sound was not started.
    bool rebuildVoice();
    void destroyVoice();

    platform::audio::AudioEngine& m_engine;
    SoundSource m_source;
    Wave m_ring;
    const bool m_mono3D;
    const double m_maxSpeed;
    platform::audio::WaveFormat m_format;
    SoundStream m_stream;
    std::unique_ptr<platform::audio::SourceVoice> m_voice;
    bool m_created = false;
    double m_left = 1.0;
    double m_right = 1.0;
    double m_speed = 1.0;
    float m_fadeVolume = 0.0f;
    ExtraVoices m_extra;
    SoundFade m_fade;
};

} // namespace sorv
