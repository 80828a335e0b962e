// Sound, the public handle, inside an engine whose sound component is the
// program's own on the test's manual sink; the factory's choice of back end;
// and the program's start on the null sink.
#include "engine/audio/CFFT.hpp"
#include "engine/audio/CXAudio27.hpp"
#include "engine/audio/ISorvantFFT.hpp"
#include "engine/audio/Sound.hpp"
#include "tests/sound/SoundFixture.hpp"
#include "tests/support/TestEngine.hpp"

#include <chrono>
#include <optional>
#include <thread>

namespace sorv::test {

namespace {

class SoundHandle : public SoundComponentTest
{
protected:
    void SetUp() override
    {
        engine.backends.sound = [this] { return platform; };
        engine.useReal<ISorvantSound>();
        engine.useReal<ISorvantFFT>();
        ASSERT_TRUE(engine.start());
    }
    ISorvantSound& sounds() { return *SorvantEngine::GetSound(); }

    TestEngine engine;
};

TEST_F(SoundHandle, TheNullSoundPlaysTheToneAndAMissingFileGivesIt)
{
    const Sound none;
    EXPECT_TRUE(none.isEmpty());
    EXPECT_DOUBLE_EQ(none.lengthSeconds(), 0.5);
    const int created = engine.profiler->assetCreations;
    const Sound missing(u"no/such/file.wav", false);
    EXPECT_EQ(engine.profiler->assetCreations, created + 1);
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_TRUE(missing.play());
    EXPECT_EQ(LeftOf(render(100))[10], none.wave().samples[10].left);
}

TEST_F(SoundHandle, CopiesShareTheSoundAndTheLastOneReleasesIt)
{
    const String path = FromUTF8(::testing::TempDir() + "sound_handle_copies.wav");
    ASSERT_TRUE(RampWave(4410).save(path));
    const int released = engine.profiler->assetReleases;
    std::optional<Sound> first(std::in_place, path, LoopRange(false));
    const uint32 id = first->id();
    ASSERT_NE(id, 0u);
    {
        const Sound copy = *first;
        first.reset();
        EXPECT_EQ(engine.profiler->assetReleases, released);
        EXPECT_TRUE(copy.play());
        EXPECT_TRUE(sounds().isPlaying(id));
        EXPECT_DOUBLE_EQ(copy.lengthSeconds(), 0.1);
    }
    EXPECT_EQ(engine.profiler->assetReleases, released + 1);
    EXPECT_TRUE(sounds().getWave(id).isEmpty());
    Sound none;
    none.release(); // the null sound is never released
    EXPECT_EQ(engine.profiler->assetReleases, released + 1);
}

TEST_F(SoundHandle, SetLoopOfASoundReadsAnEndOfZeroAsTheWavesEnd)
{
    const String path = FromUTF8(::testing::TempDir() + "sound_handle_loop.wav");
    ASSERT_TRUE(RampWave(5000).save(path));
    const Sound sound(path, false);
    struct Case
    {
        bool loop;
        uint64 begin, end;
        bool isLoop;
        uint64 loopBegin, loopEnd;
    };
    const Case cases[] = {
        {true, 0, 0, true, 0, 5000},          {true, 1000, 0, true, 1000, 5000}, {true, 1000, 3000, true, 1000, 3000},
        {true, 3000, 1000, true, 3000, 5000}, {true, 0, 99999, true, 0, 5000},   {false, 1000, 3000, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        sound.setLoop(c.loop, c.begin, c.end);
        EXPECT_EQ(sound.isLoop(), c.isLoop) << c.begin << " " << c.end;
        EXPECT_EQ(sound.loopBegin(), c.loopBegin) << c.begin << " " << c.end;
        EXPECT_EQ(sound.loopEnd(), c.loopEnd) << c.begin << " " << c.end;
    }
}

TEST_F(SoundHandle, OperationsReachTheComponent)
{
    const Sound tone; // the null sound behaves as any other
    tone.setLoop(true, 1000, 2000);
    EXPECT_TRUE(tone.isLoop());
    EXPECT_EQ(tone.loopBegin(), 0u); // id 0 always loops its whole wave
    EXPECT_EQ(tone.loopEnd(), 22050u);
    tone.setLoop(false);
    EXPECT_FALSE(tone.isLoop());
    tone.setVolumeLR(0.25, 2.0);
    EXPECT_EQ(tone.volumeLeft(), 0.25);
    EXPECT_EQ(tone.volumeRight(), 1.0);
    tone.setPositionSeconds(0.25);
    EXPECT_EQ(tone.positionSamples(), 11025u);
    EXPECT_DOUBLE_EQ(tone.positionSeconds(), 0.25);
    tone.setPositionSeconds(-1.0);
    EXPECT_EQ(tone.positionSamples(), 0u);
    tone.setSpeed(5.0);
    EXPECT_EQ(tone.speed(), 1.0); // the null sound's maximum
    EXPECT_TRUE(tone.playExtraVoice(0.5));
}

TEST_F(SoundHandle, TheSpectrumOfASoundIsTakenAroundItsPosition)
{
    ISorvantFFT& fft = *SorvantEngine::GetFFT();
    ASSERT_TRUE(fft.init());
    const Sound tone;
    // At position 0 with N = 1024: position 512 is passed on, the window
    // starts at 0 and its 1024 frames are the tone's first ones.
    const FFTSpectrum ofSound = fft.analyze(tone, 2);
    const std::vector<float> first(ofSound.magnitudes, ofSound.magnitudes + ofSound.binCount);
    const FFTSpectrum ofWave = fft.analyze(tone.wave(), 512, 2);
    EXPECT_EQ(first, std::vector<float>(ofWave.magnitudes, ofWave.magnitudes + ofWave.binCount));
    EXPECT_EQ(ofSound.binCount, 512u);
    tone.setPositionSamples(5000);
    const FFTSpectrum later = fft.analyze(tone, 2);
    const FFTSpectrum expected = fft.analyze(tone.wave(), 5512, 2);
    (void)later;
    EXPECT_EQ(fft.analyze(tone, 2).magnitudes[10], expected.magnitudes[10]);
}

TEST(SoundFactory, TheAnswerAboutVersion28ChoosesTheBackEnd)
{
    for (const bool has28 : {true, false})
    {
        TestEngine engine;
        engine.backends.soundVersion28 = [has28] { return has28; };
        engine.useReal<ISorvantSound>();
        engine.create();
        ISorvantSound* made = SorvantEngine::GetSound();
        EXPECT_EQ(dynamic_cast<CXAudio28*>(made) != nullptr, has28);
        EXPECT_EQ(dynamic_cast<CXAudio27*>(made) != nullptr, !has28);
    }
}

// The program's own platform: SDL finds no driver under ctest, so the
// output is the null sink at real time, after one warning.
TEST(SoundOnTheNullSink, TheEngineStartsWithOneWarningAndASecondOfSoundPlaysAtRealTime)
{
    TestEngine engine;
    engine.useReal<ISorvantSound>();
    ASSERT_TRUE(engine.start());
    int warnings = 0;
    for (const LoggedLine& line : engine.log.lines())
    {
        warnings += line.level == LogLevel::Warning && line.text.includes(u"サウンドデバイスを開けないため");
    }
    EXPECT_EQ(warnings, 1);

    ISorvantSound& sounds = *SorvantEngine::GetSound();
    // Each wait below is for a state that stays once reached, so a starved
    // test thread sees it late but never misses it; only the elapsed time
    // is bounded, from below, which a slow machine can only lengthen.
    const auto pollUntil = [](auto reached)
    {
        while (!reached())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };

    // A looping second: its played frames only grow.
    const uint32 looping = sounds.createSound(Wave(44100), true, 1.0, false);
    auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(sounds.play(looping, 0.0));
    pollUntil([&] { return sounds.playedSampleCount(looping) >= 44100; });
    EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(950));
    EXPECT_TRUE(sounds.isPlaying(looping));
    sounds.stop(looping, 0.0);

    // A second played once stops by itself and rewinds.
    const uint32 once = sounds.createSound(Wave(44100), false, 1.0, false);
    begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(sounds.play(once, 0.0));
    pollUntil([&] { return !sounds.isPlaying(once); });
    // The null sink keeps real time: the second cannot end sooner (less
    // the one pass rendered at once).
    EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(950));
    EXPECT_EQ(sounds.positionSamples(once), 0u);
}

} // namespace

} // namespace sorv::test
