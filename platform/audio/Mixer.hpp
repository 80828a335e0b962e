#pragma once
// The pass loop: renders every voice's share of a pass into a float bus,
// applies the mastering volume and clamps, and hands the frames to the sink
// in whatever counts it asks for.

#include "platform/audio/AudioSink.hpp"
#include "platform/audio/MixerVoice.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace sorv::platform::audio {

class Mixer final : public PassSource
{
public:
    // A hundredth of a second of output, at least one frame.
    static std::uint32_t PassFrames(std::uint32_t outputRate);

    // The mastering voice's arrival and departure; false when one is there.
    [[nodiscard]] bool attachMaster(std::uint32_t outputRate);
    void detachMaster();
    // 0 without a mastering voice.
    std::uint32_t outputRate() const { return m_outputRate.load(); }

    void setMasterVolume(float volume) { m_masterVolume.store(volume); }
    float masterVolume() const { return m_masterVolume.load(); }

    void add(std::shared_ptr<MixerVoice> voice);
    // The voice is left out of every pass that begins afterwards.
    void remove(const MixerVoice* voice);

    void render(float* stereo, std::uint32_t frames) override;

private:
    void renderPass(std::uint32_t rate);
    void takeVoiceList();

    std::atomic<std::uint32_t> m_outputRate{0};
    std::atomic<float> m_masterVolume{1.0f};

    std::mutex m_listLock;
    std::vector<std::shared_ptr<MixerVoice>> m_voices; // under m_listLock
    std::uint64_t m_listVersion = 0;                   // under m_listLock

    // Mixer thread: one pull at a time.
    std::mutex m_passLock;
    std::vector<std::shared_ptr<MixerVoice>> m_passVoices;
    std::uint64_t m_passVersion = 0;
    std::vector<float> m_bus;
    std::uint32_t m_busFrames = 0;
    std::uint32_t m_busRead = 0;
    MixScratch m_scratch;
};

} // namespace sorv::platform::audio
