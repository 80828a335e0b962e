// Threads creating, playing, seeking, looping, fading, releasing and firing
// extra voices at once against the component on a running null sink (its
// own mixer thread) and the update thread stepping fades. Run under
// ThreadSanitizer by test.sh. Each thread does a fixed number of rounds.
#include "tests/sound/SoundFixture.hpp"

#include "platform/audio/NullSink.hpp"

#include <thread>
#include <vector>

namespace sorv::test {

namespace {

// Little is asserted, since the interleaving differs from run to run. The test mainly has to
// finish without a crash, a deadlock or a reported race, and the state that no interleaving may
// change is checked after the threads are joined.
TEST(SoundThreads, OperationsFromManyThreadsAgainstARunningMixer)
{
    LogCapture log;
    SoundPlatform platform;
    platform.createEngine = platform::audio::CreateAudioEngine;
    platform.openOutput = [](platform::audio::OutputWarning)
    { return std::make_shared<platform::audio::NullSink>(48000); };
    platform.milliseconds = []
    {
        return static_cast<uint32>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    };
    // With an update each millisecond, the fades of 5 and 10 ms below take several steps and
    // overlap the other calls.
    platform.updatePeriod = std::chrono::milliseconds(1);
    // An empty stretcher keeps all sounds on the plain path.
    platform.makeStretcher = [](uint32) { return WaveStretcher(); };
    CXAudio28 sound(platform);
    ASSERT_TRUE(sound.init());
    // Looped and not released by the threads, so its id stays valid for all of them until the end.
    const uint32 shared = sound.createSound(RampWave(4410), true, 2.0, false);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < 60; ++round)
                {
                    // The sounds have 2000 to 2300 frames, so the seek to 500 and the loop from
                    // 100 to 1500 fit each of them. Those of the last thread are spatial, which is
                    // why it alone makes the 3D calls.
                    const uint32 own = sound.createSound(RampWave(2000 + 100 * t), round % 2 == 0, 2.0, t == 3);
                    sound.play(own, round % 3 == 0 ? 0.01 : 0.0);
                    sound.setPositionSamples(own, 500);
                    sound.playExtraVoice(shared, {0.5, 0.5}, 1.0 + t * 0.25);
                    // Gives 0.5, 1.5 and 2.5 in turn; the last is above the sound's limit of 2.0
                    // and exercises the clamp.
                    sound.setSpeed(shared, 0.5 + round % 3);
                    // Turns the loop round from how the sound was created: even rounds lose it,
                    // odd rounds gain it.
                    sound.setLoop(own, round % 2 == 1, 100, 1500);
                    sound.play(shared, 0.0);
                    (void)sound.positionSamples(shared);
                    (void)sound.isPlaying(own);
                    if (t == 3)
                    {
                        sound.update3D(own, {}, {});
                        sound.playExtraVoice3D(own, {}, {});
                    }
                    if (round % 5 == 0)
                    {
                        sound.pauseExtraVoices(shared);
                        sound.resumeExtraVoices(shared);
                    }
                    // In every fourth round the stop fades over 5 ms, so the release just after it
                    // can meet a fade still under way.
                    sound.stop(own, round % 4 == 0 ? 0.005 : 0.0);
                    std::this_thread::yield();
                    sound.release(own);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        // The threads hold references to the locals here, so they must be done before the checks
        // and before the component goes.
        thread.join();
    }
    sound.stopExtraVoices(shared);
    EXPECT_EQ(sound.extraVoiceCount(shared), 0u);
    EXPECT_TRUE(sound.isLoop(shared));
}

} // namespace

} // namespace sorv::test
