#pragma once
// A sink that renders only when asked, at any rate: tests step the mixer
// with it, and the thread that asks is the mixer thread for that call.

#include "platform/audio/AudioSink.hpp"

#include <cstdint>
#include <mutex>
#include <vector>

namespace sorv::platform::audio {

class ManualSink final : public AudioSink
{
public:
    explicit ManualSink(std::uint32_t sampleRate) : m_rate(sampleRate) {}

    std::uint32_t sampleRate() const override { return m_rate; }
    void start(PassSource& source) override;
    void stop() override;

    // frames × 2 interleaved floats; silence while not started.
    std::vector<float> render(std::uint32_t frames);

private:
    const std::uint32_t m_rate;
    std::mutex m_lock;
    PassSource* m_source = nullptr; // under m_lock
};

} // namespace sorv::platform::audio
