#pragma once
// The sound component on our mixer with a manual sink that the tests step,
// a fade clock they set, fade steps they drive (the update thread waits an
// hour between its steps), and a voice engine whose failures they choose.

#include "engine/audio/CXAudio28.hpp"
#include "engine/audio/Wave.hpp"
#include "platform/audio/ManualSink.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace sorv::test {

namespace pa = platform::audio;

// What the faulty engine refuses.
struct EngineFaults
{
    std::atomic<bool> masteringVoice{false};
    std::atomic<bool> sourceVoice{false};
    std::atomic<bool> start{false};
};

// The real engine, with the failures of EngineFaults.
class FaultyEngine final : public pa::AudioEngine
{
public:
    explicit FaultyEngine(std::shared_ptr<EngineFaults> faults) : m_faults(std::move(faults)) {}

    std::unique_ptr<pa::MasteringVoice> createMasteringVoice(std::shared_ptr<pa::AudioSink> sink) override
    {
        return m_faults->masteringVoice ? nullptr : m_engine->createMasteringVoice(std::move(sink));
    }
    std::unique_ptr<pa::SourceVoice> createSourceVoice(const pa::WaveFormat& format, std::uint32_t flags,
                                                       float maxRatio, pa::VoiceCallback* callback) override;

private:
    std::shared_ptr<EngineFaults> m_faults;
    std::unique_ptr<pa::AudioEngine> m_engine = pa::CreateAudioEngine();
};

// A ramp whose frames all differ: left up by 3, right down by 5.
Wave RampWave(uint32 frames, uint32 rate = 44100);
// The left side of rendered frames, back in 16-bit units.
std::vector<int32> LeftOf(const std::vector<float>& stereo);
std::vector<int32> RightOf(const std::vector<float>& stereo);

class SoundComponentTest : public ::testing::Test
{
public:
    explicit SoundComponentTest(uint32 rate = 44100) : sink(std::make_shared<pa::ManualSink>(rate)) {}

    SoundPlatform testPlatform();
    // Starts the component; false when init failed.
    bool start();
    uint32 create(Wave wave, const LoopRange& loop = false, double maxSpeed = 1.0, bool mono3D = false);
    std::vector<float> render(uint32 frames) { return sink->render(frames); }
    // Sets the fade clock and runs one fade step.
    void stepAt(uint32 ms)
    {
        now = ms;
        sound->update();
    }

    LogCapture log;
    std::shared_ptr<EngineFaults> faults = std::make_shared<EngineFaults>();
    std::shared_ptr<pa::ManualSink> sink;
    std::atomic<uint32> now{0};
    bool hasStretcher = false;
    SoundPlatform platform = testPlatform();
    std::unique_ptr<SoundComponent> sound;
};

} // namespace sorv::test
