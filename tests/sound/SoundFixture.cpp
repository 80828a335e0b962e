/*
 * Supplies what the sound tests run on: a voice engine that fails on demand, a test wave with
 * predictable frames, converters from rendered floats to 16-bit values, and the platform handed to
 * the component. One EngineFaults object is shared by the test, the engine and its voices, so a
 * flag set after start() still acts on voices already made. start() passes the platform to the
 * component, so tests swap its parts before that call.
 */
#include "tests/sound/SoundFixture.hpp"

#include "engine/audio/CSoundTouch.hpp"

#include <cmath>

namespace sorv::test {

namespace {

// Forwards to the real voice, but refuses to start while told to.
class FaultyVoice final : public pa::SourceVoice
{
public:
    FaultyVoice(std::unique_ptr<pa::SourceVoice> voice, std::shared_ptr<EngineFaults> faults)
        : m_voice(std::move(voice)), m_faults(std::move(faults))
    {
    }
    const pa::WaveFormat& format() const override { return m_voice->format(); }
    // The flag is read at every call, and a refusal never reaches the real voice.
    bool start() override { return !m_faults->start && m_voice->start(); }
    void stop() override { m_voice->stop(); }
    bool submitBuffer(const pa::AudioBuffer& buffer) override { return m_voice->submitBuffer(buffer); }
    void flushBuffers() override { m_voice->flushBuffers(); }
    pa::VoiceState state() const override { return m_voice->state(); }
    void setVolume(float volume) override { m_voice->setVolume(volume); }
    float volume() const override { return m_voice->volume(); }
    bool setChannelVolumes(std::span<const float> volumes) override { return m_voice->setChannelVolumes(volumes); }
    bool setFrequencyRatio(float ratio) override { return m_voice->setFrequencyRatio(ratio); }
    float frequencyRatio() const override { return m_voice->frequencyRatio(); }
    bool setOutputMatrix(std::uint32_t sources, std::uint32_t destinations, std::span<const float> levels) override
    {
        return m_voice->setOutputMatrix(sources, destinations, levels);
    }
    bool setLowPassFilter(const pa::LowPassFilter& filter) override { return m_voice->setLowPassFilter(filter); }

private:
    std::unique_ptr<pa::SourceVoice> m_voice;
    std::shared_ptr<EngineFaults> m_faults;
};

} // namespace

std::unique_ptr<pa::SourceVoice> FaultyEngine::createSourceVoice(const pa::WaveFormat& format, std::uint32_t flags,
                                                                 float maxRatio, pa::VoiceCallback* callback)
{
    if (m_faults->sourceVoice)
    {
        return nullptr;
    }
    auto voice = m_engine->createSourceVoice(format, flags, maxRatio, callback);
    // A null from the real engine is passed on as null, because FaultyVoice uses m_voice without
    // checking it.
    return voice ? std::make_unique<FaultyVoice>(std::move(voice), m_faults) : nullptr;
}

Wave RampWave(uint32 frames, uint32 rate)
{
    Wave wave(frames, rate);
    for (uint32 i = 0; i < frames; ++i)
    {
        // The remainders keep both sides within int16: left wraps at frame 10000, right at frame
        // 6000. Frame 7 is {21, -35}.
        wave.samples[i] = {static_cast<int16>((i * 3) % 30000),
                           static_cast<int16>(-static_cast<int32>((i * 5) % 30000))};
    }
    return wave;
}

namespace {

std::vector<int32> Side(const std::vector<float>& stereo, std::size_t side)
{
    std::vector<int32> values(stereo.size() / 2);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        // Frames are interleaved, so side 0 or 1 picks the channel. A level of 0.5 becomes 16384,
        // and rounding absorbs small float errors.
        values[i] = static_cast<int32>(std::lround(stereo[2 * i + side] * 32768.0f));
    }
    return values;
}

} // namespace

std::vector<int32> LeftOf(const std::vector<float>& stereo)
{
    return Side(stereo, 0);
}

std::vector<int32> RightOf(const std::vector<float>& stereo)
{
    return Side(stereo, 1);
}

SoundPlatform SoundComponentTest::testPlatform()
{
    SoundPlatform p;
    // These lambdas read the fixture's members when called, so a sink or flag replaced before
    // init() takes effect.
    p.createEngine = [this] { return std::make_unique<FaultyEngine>(faults); };
    p.openOutput = [this](pa::OutputWarning) { return sink; };
    p.milliseconds = [this] { return now.load(); };
    p.updatePeriod = std::chrono::hours(1);
    p.makeStretcher = [this](uint32 rate)
    {
        // Being static, the stretcher outlives each component that was given a pointer to it.
        static CSoundTouch stretching;
        return hasStretcher ? WaveStretcher(rate, &stretching) : WaveStretcher();
    };
    return p;
}

bool SoundComponentTest::start()
{
    // The component stays in place when init() fails, so tests can still call it.
    sound = std::make_unique<CXAudio28>(platform);
    return sound->init();
}

uint32 SoundComponentTest::create(Wave wave, const LoopRange& loop, double maxSpeed, bool mono3D)
{
    return sound->createSound(std::move(wave), loop, maxSpeed, mono3D);
}

} // namespace sorv::test
