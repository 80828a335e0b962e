/*
 * Plays a wave on one-shot voices kept in a queue. A play purges finished voices, makes a new one,
 * submits the wave as a single buffer, sets volume and speed, and starts it last, so it begins
 * with its settings in place. A voice that fails to submit or start is taken out of the queue
 * again.
 */
#include "engine/audio/ExtraVoices.hpp"

#include "engine/audio/Wave.hpp"
#include "engine/core/Logger.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sorv {

namespace pa = platform::audio;

ExtraVoice::ExtraVoice(std::unique_ptr<pa::SourceVoice> voice, double maxRatio)
    : m_maxRatio(maxRatio), m_voice(std::move(voice))
{
}

bool ExtraVoice::submit(const Wave& wave)
{
    m_started = false;
    pa::AudioBuffer buffer;
    buffer.flags = pa::EndOfStream;
    buffer.audioBytes = static_cast<uint32>(wave.size() * sizeof(WaveSample));
    buffer.audioData = reinterpret_cast<const std::byte*>(wave.samples.data());
    if (!m_voice->submitBuffer(buffer))
    {
        Logger::Write(LogLevel::Fail, u"Sound: SubmitSourceBuffer failed");
        return false;
    }
    return true;
}

bool ExtraVoice::start()
{
    // An empty queue means the wave has played out, so the started flag is stale and the voice
    // needs a real start. With a buffer queued and the flag set, the call does nothing and answers
    // true.
    if (m_voice->state().buffersQueued == 0)
    {
        m_started = false;
    }
    if (!m_started)
    {
        if (!m_voice->start())
        {
            Logger::Write(LogLevel::Fail, u"Sound: Start failed");
            return false;
        }
        m_started = true;
    }
    return true;
}

void ExtraVoice::pause()
{
    // Clearing the flag lets a later start() reach the voice again.
    m_started = false;
    m_voice->stop();
}

bool ExtraVoice::isBusy() const
{
    return m_voice->state().buffersQueued > 0;
}

void ExtraVoice::setVolumeLR(double left, double right)
{
    // NaN would pass through the clamp and then differ from the stored value on every call.
    if (std::isnan(left) || std::isnan(right))
    {
        return;
    }
    left = std::clamp(left, 0.0, 1.0);
    right = std::clamp(right, 0.0, 1.0);
    if (left != m_left || right != m_right)
    {
        m_left = left;
        m_right = right;
        const std::array<float, 2> volumes{static_cast<float>(left), static_cast<float>(right)};
        m_voice->setChannelVolumes(volumes);
    }
}

void ExtraVoice::setSpeed(double ratio)
{
    if (std::isnan(ratio))
    {
        return;
    }
    // With a maximum of 2, a ratio of 3 becomes 2 and a ratio of 0 becomes 1/1024.
    ratio = std::clamp(ratio, m_minRatio, m_maxRatio);
    if (ratio != m_ratio)
    {
        m_ratio = ratio;
        m_voice->setFrequencyRatio(static_cast<float>(ratio));
    }
}

bool ExtraVoice::apply3D(const pa::DspSettings3D& settings)
{
    return Apply3D(*m_voice, settings);
}

bool Apply3D(pa::SourceVoice& voice, const pa::DspSettings3D& settings)
{
    // The span holds one coefficient per destination channel, which is the whole matrix of a mono
    // source.
    const std::span<const float> matrix(settings.matrix.data(), settings.destinationChannels);
    if (!voice.setOutputMatrix(settings.sourceChannels, settings.destinationChannels, matrix) ||
        !voice.setFrequencyRatio(settings.dopplerFactor))
    {
        return false;
    }
    constexpr float SixthOfPi = std::numbers::pi_v<float> / 6.0f;
    // Turns the coefficient into a filter frequency: 1 gives 2 sin(30°) = 1, 0.5 gives about 0.518
    // and 0 gives 0.
    return voice.setLowPassFilter({2.0f * std::sin(SixthOfPi * settings.lowPassDirectCoefficient), 1.0f});
}

void ExtraVoices::purge()
{
    std::erase_if(m_voices, [](const ExtraVoice& v) { return !v.isBusy(); });
}

ExtraVoice* ExtraVoices::add(pa::AudioEngine& engine, const Wave& wave, const pa::WaveFormat& format,
                             std::uint32_t flags, double maxRatio)
{
    purge();
    // At the limit the oldest voice goes, even if it is still playing.
    if (m_voices.size() >= MaxVoices)
    {
        m_voices.pop_front();
    }
    auto voice = engine.createSourceVoice(format, flags, static_cast<float>(maxRatio), nullptr);
    if (!voice)
    {
        Logger::Write(LogLevel::Fail, u"Sound: CreateSourceVoice failed");
        return nullptr;
    }
    ExtraVoice& added = m_voices.emplace_back(std::move(voice), maxRatio);
    if (!added.submit(wave))
    {
        m_voices.pop_back();
        return nullptr;
    }
    // The pointer holds only until the next purge, which may move the queue's elements.
    return &added;
}

// The queue must not be empty; both callers have just added a voice.
bool ExtraVoices::startNewest()
{
    if (m_voices.back().start())
    {
        return true;
    }
    // A voice that cannot start would only wait in the queue.
    m_voices.pop_back();
    return false;
}

bool ExtraVoices::play(pa::AudioEngine& engine, const Wave& wave, const pa::WaveFormat& format, std::uint32_t flags,
                       std::pair<double, double> volume, double speed)
{
    // The ceiling is at least 1: speeds of 0.5 and NaN give 1, and 1.5 gives 1.5, up to the
    // mixer's limit.
    const double maxRatio =
        std::clamp(std::isnan(speed) ? 1.0 : std::max(speed, 1.0), 1.0, static_cast<double>(pa::MaxFrequencyRatio));
    ExtraVoice* voice = add(engine, wave, format, flags, maxRatio);
    if (!voice)
    {
        return false;
    }
    voice->setVolumeLR(volume.first, volume.second);
    voice->setSpeed(speed);
    return startNewest();
}

bool ExtraVoices::play3D(pa::AudioEngine& engine, const Wave& wave, const pa::WaveFormat& format,
                         const pa::DspSettings3D& settings)
{
    // Apply3D() sets a low-pass, hence the filter flag, and the ceiling of 2 leaves room for a
    // Doppler factor above 1.
    ExtraVoice* voice = add(engine, wave, format, pa::VoiceUseFilter, 2.0);
    if (!voice)
    {
        return false;
    }
    voice->setVolumeLR(1.0, 1.0);
    voice->setSpeed(1.0);
    // Comes after setSpeed(), as both set the frequency ratio. The result is ignored, so the voice
    // starts even if a 3D step fails.
    voice->apply3D(settings);
    return startNewest();
}

void ExtraVoices::pauseAll()
{
    purge();
    for (ExtraVoice& voice : m_voices)
    {
        voice.pause();
    }
}

void ExtraVoices::resumeAll()
{
    purge();
    for (ExtraVoice& voice : m_voices)
    {
        // Voices already running are left alone by start().
        voice.start();
    }
}

void ExtraVoices::stopAll()
{
    purge();
    m_voices.clear();
}

} // namespace sorv
