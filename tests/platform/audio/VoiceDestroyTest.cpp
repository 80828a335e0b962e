/*
 * Checks how destroying a voice behaves while another thread is mixing. A callback holds the mixer
 * at a known point inside one voice, the test destroys that voice or its neighbours, then releases
 * the mixer and looks at call counts and the order of events.
 */
#include "tests/platform/audio/MixerFixture.hpp"

#include <atomic>
#include <latch>
#include <mutex>
#include <string>
#include <thread>

namespace sorv::platform::audio::testing {
namespace {

// Stops inside its first pass-start callback until let go.
struct BlockingCallback : VoiceCallback
{
    void onPassStart(std::uint32_t) override
    {
        // fetch_add returns the count before this call, so only the first call blocks; later
        // passes just count.
        if (calls.fetch_add(1) == 0)
        {
            inside.count_down();
            letGo.wait();
            record("callback returned");
        }
    }
    void record(const std::string& what)
    {
        // The mixer and destroyer threads both record, hence the lock.
        std::lock_guard lock(eventsLock);
        events.push_back(what);
    }

    std::atomic<int> calls{0};
    std::latch inside{1};
    std::latch letGo{1};
    std::mutex eventsLock;
    std::vector<std::string> events;
};

struct Counter : VoiceCallback
{
    void onPassStart(std::uint32_t) override { ++calls; }
    std::atomic<int> calls{0};
};

using VoiceDestroy = MixerFixture;

TEST_F(VoiceDestroy, WaitsForTheMixerInsideThatVoiceThenNeverEntersItAgain)
{
    BlockingCallback callback;
    auto voice = stereo16(48000, &callback);
    const auto wave = StereoRamp(4800);
    ASSERT_TRUE(voice->submitBuffer(BufferOf(wave)));
    voice->start();

    std::thread mixer([&] { sink->render(480); });
    // Without this wait the voice could be destroyed before the mixer had entered it, and the
    // callback might never run.
    callback.inside.wait();
    std::thread destroyer(
        [&]
        {
            voice.reset();
            callback.record("destroyed");
        });
    callback.letGo.count_down();
    destroyer.join();
    mixer.join();
    // Both threads are joined, so events can be read without the lock.
    EXPECT_EQ(callback.events, (std::vector<std::string>{"callback returned", "destroyed"}));

    const auto after = sink->render(960);
    EXPECT_EQ(callback.calls.load(), 1);
    EXPECT_EQ(Peak(after, 0, 0, 960), 0.0f);
}

// The mixer is held inside one voice; others are destroyed meanwhile, the
// one it has passed and the one it has yet to reach, without waiting.
TEST_F(VoiceDestroy, DoesNotWaitWhileTheMixerIsInAnotherVoice)
{
    // Callbacks are declared before the voices that point to them, so they are destroyed after
    // them.
    Counter passedCallback;
    Counter aheadCallback;
    BlockingCallback blocking;
    auto passed = stereo16(48000, &passedCallback);
    auto blocker = stereo16(48000, &blocking);
    auto ahead = stereo16(48000, &aheadCallback);
    for (SourceVoice* voice : {passed.get(), blocker.get(), ahead.get()})
    {
        voice->start();
    }

    std::thread mixer([&] { sink->render(480); });
    blocking.inside.wait();
    // Both resets run before letGo is released on this same thread, so if either waited for the
    // pass to end, the test would hang here instead of failing an expectation.
    passed.reset();
    ahead.reset();
    blocking.letGo.count_down();
    mixer.join();

    // The counts rely on voices being mixed in creation order: one was entered before the block,
    // the other not yet.
    EXPECT_EQ(passedCallback.calls.load(), 1);
    EXPECT_EQ(aheadCallback.calls.load(), 0);
    sink->render(480);
    EXPECT_EQ(aheadCallback.calls.load(), 0);
    // The surviving voice is entered again, and this second call does not block.
    EXPECT_EQ(blocking.calls.load(), 2);
}

} // namespace
} // namespace sorv::platform::audio::testing
