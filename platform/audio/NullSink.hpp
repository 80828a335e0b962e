#pragma once
// A sink without a device: a thread of its own pulls one pass every pass
// period, against deadlines counted from its start (so it does not drift),
// and throws the frames away. Playback positions advance at real time.

#include "platform/audio/AudioSink.hpp"
#include "platform/audio/SinkClock.hpp"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sorv::platform::audio {

class NullSink final : public AudioSink
{
public:
    // A sink that fell further behind than this (a suspended process) starts
    // counting again from now instead of rendering all it missed at once.
    static constexpr std::chrono::seconds MaxLag{1};

    explicit NullSink(std::uint32_t sampleRate, std::shared_ptr<SinkClock> clock = std::make_shared<SteadySinkClock>());
    ~NullSink() override;

    std::uint32_t sampleRate() const override { return m_rate; }
    void start(PassSource& source) override;
    void stop() override;

private:
    void run(PassSource& source);

    const std::uint32_t m_rate;
    const std::shared_ptr<SinkClock> m_clock;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false; // under m_lock
    std::thread m_thread;
};

} // namespace sorv::platform::audio
