#pragma once
// A sink that renders only when asked, at any rate: tests step the mixer
// with it, and the thread that asks is the mixer thread for that call.

#include "platform/audio/AudioSink.hpp"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sorv::platform::audio {

class ManualSink final : public AudioSink
{
public:
    // A name stands for a device; none for a sink without one.
    explicit ManualSink(std::uint32_t sampleRate, std::string deviceName = {})
        : m_rate(sampleRate), m_deviceName(std::move(deviceName))
    {
    }

    std::uint32_t sampleRate() const override { return m_rate; }
    std::string deviceName() const override { return m_deviceName; }
    void start(PassSource& source) override;
    void stop() override;

    // frames × 2 interleaved floats; silence while not started.
    std::vector<float> render(std::uint32_t frames);

private:
    const std::uint32_t m_rate;
    const std::string m_deviceName;
    std::mutex m_lock;
    PassSource* m_source = nullptr; // under m_lock
};

} // namespace sorv::platform::audio
