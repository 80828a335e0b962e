#include "platform/audio/NullSink.hpp"
#include "platform/audio/AudioEngine.hpp"
#include "platform/audio/DeviceSink.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace sorv::platform::audio {
namespace {

using namespace std::chrono_literals;

// A clock that moves only when the test moves it, and tells when the sink
// waits and for what deadline.
class TestClock final : public SinkClock
{
public:
    TimePoint now() const override
    {
        std::lock_guard lock(m_lock);
        return m_now;
    }
    void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& sinkLock, TimePoint deadline) override
    {
        {
            std::lock_guard lock(m_lock);
            m_wake = &wake;
            m_sinkLock = sinkLock.mutex();
            m_waitingFor = deadline;
        }
        m_changed.notify_all();
        wake.wait(sinkLock);
        std::lock_guard lock(m_lock);
        m_waitingFor.reset();
    }

    // Moves the time on and wakes the sink.
    void advance(TimePoint::duration step)
    {
        std::condition_variable* wake = nullptr;
        std::mutex* sinkLock = nullptr;
        {
            std::lock_guard lock(m_lock);
            m_now += step;
            wake = m_wake;
            sinkLock = m_sinkLock;
        }
        if (wake != nullptr)
        {
            std::lock_guard lock(*sinkLock); // so the wake cannot come before the wait
            wake->notify_all();
        }
    }

    // Returns once the sink waits for deadline.
    void awaitWaitFor(TimePoint deadline)
    {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [&] { return m_waitingFor == deadline; });
    }

    const TimePoint start = TimePoint{} + 1h;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    TimePoint m_now = start;
    std::optional<TimePoint> m_waitingFor;
    std::condition_variable* m_wake = nullptr;
    std::mutex* m_sinkLock = nullptr;
};

struct CountingSource final : PassSource
{
    void render(float* stereo, std::uint32_t frames) override
    {
        std::fill(stereo, stereo + 2 * frames, 0.5f);
        std::lock_guard lock(m_lock);
        pulls.push_back(frames);
    }
    std::vector<std::uint32_t> taken()
    {
        std::lock_guard lock(m_lock);
        return pulls;
    }

private:
    std::mutex m_lock;
    std::vector<std::uint32_t> pulls;
};

TEST(NullSink, PullsOnePassPerPeriodAgainstDeadlinesFromItsStart)
{
    auto clock = std::make_shared<TestClock>();
    CountingSource source;
    NullSink sink(44100, clock);
    sink.start(source);

    // 441 frames are exactly 10 ms at 44100 Hz.
    clock->awaitWaitFor(clock->start + 10ms);
    EXPECT_EQ(source.taken(), std::vector<std::uint32_t>(1, 441));

    // Woken late, it makes up the passes it owes, and no more.
    clock->advance(103ms);
    clock->awaitWaitFor(clock->start + 110ms);
    EXPECT_EQ(source.taken(), std::vector<std::uint32_t>(11, 441));

    sink.stop();
    EXPECT_EQ(source.taken().size(), 11u);
}

TEST(NullSink, StartsCountingAgainAfterALongStall)
{
    auto clock = std::make_shared<TestClock>();
    CountingSource source;
    NullSink sink(48000, clock);
    sink.start(source);
    clock->awaitWaitFor(clock->start + 10ms);

    clock->advance(NullSink::MaxLag + 500ms);
    clock->awaitWaitFor(clock->start + NullSink::MaxLag + 510ms);
    EXPECT_EQ(source.taken().size(), 2u);
}

TEST(DeviceSink, WithoutADeviceWarnsOnceWithSDLsReasonAndPlaysIntoTheNullSink)
{
    // The tests name a driver SDL does not have; so does this one when run
    // on its own.
    setenv("SDL_AUDIODRIVER", "nosuch", 1);
    std::vector<std::string> warnings;
    auto sink = OpenDeviceSink([&](const std::string& reason) { warnings.push_back(reason); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("nosuch"), std::string::npos) << warnings[0];
    ASSERT_NE(dynamic_cast<NullSink*>(sink.get()), nullptr);
    EXPECT_EQ(sink->sampleRate(), PreferredDeviceRate);

    // An engine on it runs: its passes come from the null sink's thread.
    auto engine = CreateAudioEngine();
    auto master = engine->createMasteringVoice(sink);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->sampleRate(), PreferredDeviceRate);
    EXPECT_EQ(warnings.size(), 1u);
}

struct PassCounter final : VoiceCallback
{
    void onPassStart(std::uint32_t) override
    {
        thread.store(std::this_thread::get_id());
        passes.fetch_add(1);
        passes.notify_all();
    }
    // Returns once a pass beyond `seen` has run.
    int awaitPassAfter(int seen)
    {
        int now = passes.load();
        while (now <= seen)
        {
            passes.wait(now);
            now = passes.load();
        }
        return now;
    }
    std::atomic<int> passes{0};
    std::atomic<std::thread::id> thread;
};

// The open output device of this process, found by its state.
SDL_AudioDeviceID PlayingDevice()
{
    for (SDL_AudioDeviceID id = 1; id < 16; ++id)
    {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
        {
            return id;
        }
    }
    return 0;
}

TEST(DeviceSink, WhenSDLReportsTheDeviceRemovedThePassesGoOnInTheNullSink)
{
    // SDL's dummy driver: a device that plays nowhere.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::atomic<int> warnings{0};
    std::string reason;
    auto sink = OpenDeviceSink(
        [&](const std::string& text)
        {
            reason = text;
            warnings.fetch_add(1);
            warnings.notify_all();
        });
    ASSERT_EQ(dynamic_cast<NullSink*>(sink.get()), nullptr);
    EXPECT_EQ(warnings.load(), 0);

    auto engine = CreateAudioEngine();
    auto master = engine->createMasteringVoice(sink);
    PassCounter counter;
    auto voice = engine->createSourceVoice(WaveFormat{SampleType::Pcm16, 2, 48000}, 0, 1.0f, &counter);
    voice->start();
    counter.awaitPassAfter(0);
    const std::thread::id deviceThread = counter.thread.load();
    EXPECT_NE(deviceThread, std::this_thread::get_id());

    SDL_Event removed{};
    removed.type = SDL_AUDIODEVICEREMOVED;
    removed.adevice.which = PlayingDevice();
    ASSERT_NE(removed.adevice.which, 0u);
    SDL_PushEvent(&removed);
    SDL_PushEvent(&removed); // reported once all the same
    warnings.wait(0);
    EXPECT_FALSE(reason.empty());

    // From here the device's callback writes silence; the passes go on, on
    // the null sink's thread.
    const int before = counter.passes.load();
    counter.awaitPassAfter(before + 2);
    EXPECT_NE(counter.thread.load(), deviceThread);
    EXPECT_EQ(warnings.load(), 1);
}

} // namespace
} // namespace sorv::platform::audio
