#pragma once
// A sound's one-shot voices: each plays the whole wave once, beside the
// main voice and each other, at most 20 per sound. Finished ones are
// dropped lazily by the purge that every operation starts with. They have
// no callback, so destroying one never waits for a lock.

#include "engine/core/Types.hpp"
#include "platform/audio/AudioEngine.hpp"
#include "platform/audio/Spatializer.hpp"

#include <deque>
#include <memory>
#include <utility>

namespace sorv {

class Wave;

class ExtraVoice
{
public:
    ExtraVoice(std::unique_ptr<platform::audio::SourceVoice> voice, double maxRatio);

    [[nodiscard]] bool submit(const Wave& wave);
    // False when the voice had to start and did not.
    bool start();
    void pause();
    bool isBusy() const;
    void setVolumeLR(double left, double right);
    void setSpeed(double ratio);
    bool apply3D(const platform::audio::DspSettings3D& settings);

    double volumeLeft() const { return m_left; }
    double ratio() const { return m_ratio; }
    double maxRatio() const { return m_maxRatio; }
    bool started() const { return m_started; }
    const platform::audio::SourceVoice& voice() const { return *m_voice; }

private:
    double m_left = 1.0;
    double m_right = 1.0;
    double m_ratio = 1.0;
    double m_minRatio = 1.0 / 1024.0;
    double m_maxRatio;
    std::unique_ptr<platform::audio::SourceVoice> m_voice;
    bool m_started = false;
};

// Applies a 3D calculation to a voice: its output matrix, the Doppler
// factor as frequency ratio and the distance low-pass; stops at the first
// step that fails.
bool Apply3D(platform::audio::SourceVoice& voice, const platform::audio::DspSettings3D& settings);

class ExtraVoices
{
public:
    static constexpr std::size_t MaxVoices = 20;

    // A voice of the sound's own format, or false (logged).
    bool play(platform::audio::AudioEngine& engine, const Wave& wave, const platform::audio::WaveFormat& format,
              std::uint32_t flags, std::pair<double, double> volume, double speed);
    bool play3D(platform::audio::AudioEngine& engine, const Wave& wave, const platform::audio::WaveFormat& format,
                const platform::audio::DspSettings3D& settings);
    void pauseAll();
    void resumeAll();
    void stopAll();

    void purge();
    std::size_t size() const { return m_voices.size(); }
    const ExtraVoice& at(std::size_t i) const { return m_voices[i]; }

private:
    ExtraVoice* add(platform::audio::AudioEngine& engine, const Wave& wave, const platform::audio::WaveFormat& format,
                    std::uint32_t flags, double maxRatio);
    bool startNewest();

    std::deque<ExtraVoice> m_voices; // oldest first
};

} // namespace sorv
