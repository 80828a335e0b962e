/*
 * Implements the audio engine's voice interfaces on top of one shared software Mixer. A mastering
 * voice has to come first: it attaches to the mixer with its sink's sample rate, and source voices
 * are refused while the mixer's output rate is 0. Each source voice wraps a MixerVoice, adds it to
 * the mixer for its own lifetime and forwards playback calls to it. Engine and voices share
 * ownership of the mixer, so a voice may outlive the engine that made it.
 */
#include "platform/audio/AudioEngine.hpp"

#include "platform/audio/Mixer.hpp"

namespace sorv::platform::audio {

namespace {

constexpr std::uint32_t MinSourceRate = 1000;
constexpr std::uint32_t MaxSourceRate = 200000;

class MixerMasteringVoice final : public MasteringVoice
{
public:
    MixerMasteringVoice(std::shared_ptr<Mixer> mixer, std::shared_ptr<AudioSink> sink)
        : m_mixer(std::move(mixer)), m_sink(std::move(sink))
    {
        // The mixer outlives a mastering voice, so a volume left by an earlier one is reset before
        // the sink starts.
        m_mixer->setMasterVolume(1.0f);
        m_sink->start(*m_mixer);
    }
    ~MixerMasteringVoice() override
    {
        // The sink was handed a plain reference to the mixer, so it stops before the master is
        // detached and the members are released.
        m_sink->stop();
        m_mixer->detachMaster();
    }

    std::uint32_t channelMask() const override { return StereoChannelMask; }
    std::uint32_t channels() const override { return MixerVoice::OutputChannels; }
    std::uint32_t sampleRate() const override { return m_sink->sampleRate(); }
    void setVolume(float volume) override { m_mixer->setMasterVolume(volume); }
    float volume() const override { return m_mixer->masterVolume(); }

private:
    // Declared before the sink, so this reference is released after the sink's.
    std::shared_ptr<Mixer> m_mixer;
    std::shared_ptr<AudioSink> m_sink;
};

class MixerSourceVoice final : public SourceVoice
{
public:
    MixerSourceVoice(std::shared_ptr<Mixer> mixer, std::shared_ptr<MixerVoice> voice)
        : m_mixer(std::move(mixer)), m_voice(std::move(voice))
    {
        m_mixer->add(m_voice);
    }
    ~MixerSourceVoice() override
    {
        // m_voice still holds the voice through both calls, so retire() works on a live object
        // even after the mixer has let go of it.
        m_mixer->remove(m_voice.get());
        m_voice->retire();
    }

    const WaveFormat& format() const override { return m_voice->format(); }
    bool start() override
    {
        m_voice->start();
        return true;
    }
    void stop() override { m_voice->stop(); }
    bool submitBuffer(const AudioBuffer& buffer) override { return m_voice->submit(buffer); }
    void flushBuffers() override { m_voice->flush(); }
    VoiceState state() const override { return m_voice->state(); }
    void setVolume(float volume) override { m_voice->setVolume(volume); }
    float volume() const override { return m_voice->volume(); }
    bool setChannelVolumes(std::span<const float> volumes) override { return m_voice->setChannelVolumes(volumes); }
    bool setFrequencyRatio(float ratio) override
    {
        m_voice->setFrequencyRatio(ratio);
        return true;
    }
    float frequencyRatio() const override { return m_voice->frequencyRatio(); }
    bool setOutputMatrix(std::uint32_t sourceChannels, std::uint32_t destinationChannels,
                         std::span<const float> levels) override
    {
        return m_voice->setOutputMatrix(sourceChannels, destinationChannels, levels);
    }
    bool setLowPassFilter(const LowPassFilter& filter) override { return m_voice->setLowPassFilter(filter); }

private:
    std::shared_ptr<Mixer> m_mixer;
    std::shared_ptr<MixerVoice> m_voice;
};

class MixerEngine final : public AudioEngine
{
public:
    std::unique_ptr<MasteringVoice> createMasteringVoice(std::shared_ptr<AudioSink> sink) override
    {
        // A null sink is refused before its rate is read. If attachMaster refuses, the sink is
        // never started.
        if (sink == nullptr || !m_mixer->attachMaster(sink->sampleRate()))
        {
            return nullptr;
        }
        return std::make_unique<MixerMasteringVoice>(m_mixer, std::move(sink));
    }

    std::unique_ptr<SourceVoice> createSourceVoice(const WaveFormat& format, std::uint32_t flags,
                                                   float maxFrequencyRatio, VoiceCallback* callback) override
    {
        const bool knownType = format.type == SampleType::Pcm16 || format.type == SampleType::Float32;
        // Both rate limits are inclusive: 1000 and 200000 pass, 999 and 200001 do not. The ratio
        // test is a negated range because comparisons with NaN are false, so a NaN ratio is
        // refused too.
        if (m_mixer->outputRate() == 0 || !knownType || format.channels < 1 ||
            format.channels > MixerVoice::MaxChannels || format.sampleRate < MinSourceRate ||
            format.sampleRate > MaxSourceRate || (flags & ~VoiceUseFilter) != 0 ||
            !(maxFrequencyRatio >= MinFrequencyRatio && maxFrequencyRatio <= MaxFrequencyRatio))
        {
            return nullptr;
        }
        auto voice = std::make_shared<MixerVoice>(format, flags, maxFrequencyRatio, callback);
        return std::make_unique<MixerSourceVoice>(m_mixer, std::move(voice));
    }

private:
    std::shared_ptr<Mixer> m_mixer = std::make_shared<Mixer>();
};

} // namespace

std::unique_ptr<AudioEngine> CreateAudioEngine()
{
    return std::make_unique<MixerEngine>();
}

} // namespace sorv::platform::audio
