// What the component plays, rendered exactly on the manual sink at the
// wave's own rate (a ratio of 1 copies the source frames).
#include "tests/sound/SoundFixture.hpp"

#include <algorithm>
#include <cmath>

namespace sorv::test {

namespace {

using SoundPlayback = SoundComponentTest;

// Takes the half-open range [from, to); to must not exceed the wave's size, as the index is not
// checked.
std::vector<int32> LeftOfWave(const Wave& wave, std::size_t from, std::size_t to)
{
    std::vector<int32> values;
    for (std::size_t i = from; i < to; ++i)
    {
        values.push_back(wave.samples[i].left);
    }
    return values;
}

TEST_F(SoundPlayback, PlayedToItsEndTheSourceComesOutExactlyOnceAndTheSoundEnds)
{
    ASSERT_TRUE(start());
    const Wave ramp = RampWave(10000);
    // The component gets a copy, because ramp is needed afterwards for the comparison.
    const uint32 id = create(Wave(ramp));
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(sound->play(id, 0.0));
    EXPECT_TRUE(sound->isPlaying(id));

    // The wave's 10000 frames plus 4410 more, so the silence after the end is rendered too.
    const auto out = render(14410);
    const auto left = LeftOf(out);
    const auto right = RightOf(out);
    for (uint32 i = 0; i < 10000; ++i)
    {
        ASSERT_EQ(left[i], ramp.samples[i].left) << i;
        // The right side is checked as well, which would expose swapped channels: frame 9999 is
        // 29997 on the left and -19995 on the right.
        ASSERT_EQ(right[i], ramp.samples[i].right) << i;
    }
    EXPECT_TRUE(std::all_of(left.begin() + 10000, left.end(), [](int32 v) { return v == 0; }));
    EXPECT_FALSE(sound->isPlaying(id));
    // Reaching the end resets both the position and the played count, as the next line checks.
    EXPECT_EQ(sound->positionSamples(id), 0u);
    EXPECT_EQ(sound->playedSampleCount(id), 0u);
    // Ended, not restarted: more passes stay silent.
    const auto after = LeftOf(render(4410));
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int32 v) { return v == 0; }));
}

TEST_F(SoundPlayback, ASilencePlaysSilentlyAndAWriteMakesItsFrames)
{
    ASSERT_TRUE(start());
    const uint32 silent = sound->createSound(SoundSource::Silence(3000, 44100), false, 1.0, false);
    const uint32 written = sound->createSound(SoundSource::Silence(10000, 44100), false, 1.0, false);
    ASSERT_NE(silent, 0u);
    ASSERT_NE(written, 0u);
    EXPECT_EQ(sound->getLength(silent), (std::pair<uint64, uint32>{3000, 44100}));
    // An unknown id is answered with a length of 0 at 44100 Hz.
    EXPECT_EQ(sound->getLength(0xFFFFu), (std::pair<uint64, uint32>{0, 44100}));

    // Played to its end, silently, and ended as a wave of its length would.
    ASSERT_TRUE(sound->play(silent, 0.0));
    // 4410 frames run past the silence's 3000, so the sound has ended by the check below.
    const auto quiet = LeftOf(render(4410));
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](int32 v) { return v == 0; }));
    EXPECT_FALSE(sound->isPlaying(silent));
    EXPECT_EQ(sound->getWave(silent).samples, Wave(3000).samples);

    // A write makes the frames: the wave and what plays are the written ones.
    const Wave ramp = RampWave(10000);
    // The write covers the whole silence from frame 0, so its length stays 10000 and no silent
    // frame remains.
    ASSERT_TRUE(sound->setSamples(written, 0, ramp.samples.data(), 10000));
    EXPECT_EQ(sound->getWave(written).samples, ramp.samples);
    EXPECT_EQ(sound->getLength(written), (std::pair<uint64, uint32>{10000, 44100}));
    ASSERT_TRUE(sound->play(written, 0.0));
    const auto left = LeftOf(render(14410));
    for (uint32 i = 0; i < 10000; ++i)
    {
        ASSERT_EQ(left[i], ramp.samples[i].left) << i;
    }
    EXPECT_FALSE(sound->isPlaying(written));
}

TEST_F(SoundPlayback, ALoopRepeatsExactlyItsSegment)
{
    ASSERT_TRUE(start());
    const Wave ramp = RampWave(5000);
    LoopRange loop(true);
    loop.beginSample = 1000;
    loop.endSample = 3000;
    const uint32 id = create(Wave(ramp), loop);
    ASSERT_TRUE(sound->play(id, 0.0));

    const auto left = LeftOf(render(9000));
    // The first pass starts at frame 0, not at the loop's beginning, and runs up to the exclusive
    // end at 3000.
    EXPECT_EQ(std::vector<int32>(left.begin(), left.begin() + 3000), LeftOfWave(ramp, 0, 3000));
    for (uint32 i = 3000; i < 9000; ++i)
    {
        // After that the 2000 frames from 1000 to 2999 repeat: output frame 4999 is source frame
        // 2999, and output frame 5000 is source frame 1000 again. The 6000 frames checked here
        // hold three repeats.
        ASSERT_EQ(left[i], ramp.samples[1000 + (i - 3000) % 2000].left) << i;
    }
    EXPECT_TRUE(sound->isPlaying(id));
}

TEST_F(SoundPlayback, TheNullSoundIsHalfAmplitude440HertzForHalfASecond)
{
    ASSERT_TRUE(start());
    const Wave& tone = sound->getWave(0);
    ASSERT_EQ(tone.size(), 22050u);
    EXPECT_EQ(tone.samplingRate, 44100u);
    int16 peak = 0;
    int crossings = 0;
    for (std::size_t i = 0; i < tone.size(); ++i)
    {
        peak = std::max(peak, tone.samples[i].left);
        // Counts changes of sign between neighbouring frames, with zero taken as positive; frame 0
        // has no neighbour before it.
        crossings += i > 0 && (tone.samples[i - 1].left < 0) != (tone.samples[i].left < 0);
    }
    EXPECT_NEAR(peak, 16383, 2);
    // 220 periods in half a second: two sign changes each.
    EXPECT_NEAR(crossings, 440, 2);

    ASSERT_TRUE(sound->play(0, 0.0));
    const auto left = LeftOf(render(22050));
    EXPECT_EQ(left, LeftOfWave(tone, 0, 22050));
}

TEST_F(SoundPlayback, MasterVolumeScalesWhatIsRendered)
{
    ASSERT_TRUE(start());
    Wave loud(4410);
    std::fill(loud.samples.begin(), loud.samples.end(), WaveSample{16384, 16384});
    const uint32 id = create(std::move(loud), true);
    // Volumes are clamped to the range 0 to 1, so 1.5 reads back as 1 and -1 as 0.
    sound->setMasterVolume(1.5);
    EXPECT_EQ(sound->getMasterVolume(), 1.0);
    sound->setMasterVolume(-1.0);
    EXPECT_EQ(sound->getMasterVolume(), 0.0);
    sound->setMasterVolume(0.25);
    ASSERT_TRUE(sound->play(id, 0.0));
    const auto out = render(441);
    // A sample of 16384 is 0.5 in float, so a quarter of it is 0.125. The wave is constant on both
    // sides, so the index chosen does not matter.
    EXPECT_FLOAT_EQ(out[100], 0.5f * 0.25f);
}

TEST_F(SoundPlayback, ChannelVolumesWeightEachSide)
{
    ASSERT_TRUE(start());
    Wave flat(4410);
    std::fill(flat.samples.begin(), flat.samples.end(), WaveSample{16384, 16384});
    const uint32 id = create(std::move(flat), true);
    sound->setVolumeLR(id, {0.5, 1.0});
    ASSERT_TRUE(sound->play(id, 0.0));
    const auto out = render(441);
    // Even indices are left and odd ones right: 0.5 × 0.5 gives 0.25 here, and 0.5 × 1.0 leaves
    // 0.5 on the next line.
    EXPECT_FLOAT_EQ(out[200], 0.25f);
    EXPECT_FLOAT_EQ(out[201], 0.5f);
}

// Extra voices, heard by what they add to the main voice's frames.
class ExtraVoicePlayback : public SoundComponentTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start());
        id = create(Wave(ramp));
    }
    // The main voice plays at half volume, so the sum stays below full scale.
    std::vector<int32> extraPart(const std::vector<float>& out, std::size_t mainFrom)
    {
        std::vector<int32> left(out.size() / 2);
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            // Subtracts the main voice's half-volume share before rounding, since half of an odd
            // sample is not whole. With mainFrom 4410 and i 10, the main voice adds 13260 / 2 =
            // 6630; an output of 6660 leaves 30, the ramp's frame 10. mainFrom + i must stay
            // inside the ramp.
            left[i] = static_cast<int32>(std::lround(out[2 * i] * 32768.0 - 0.5 * ramp.samples[mainFrom + i].left));
        }
        return left;
    }

    Wave ramp = RampWave(20000);
    uint32 id = 0;
};

TEST_F(ExtraVoicePlayback, AnExtraVoicePlaysTheWholeWaveFromItsStartBesideTheMainVoice)
{
    // extraPart() relies on this volume of one half.
    sound->setVolumeLR(id, {0.5, 0.5});
    ASSERT_TRUE(sound->play(id, 0.0));
    // Moves the main voice on to frame 4410, so an extra voice that joined at the main position
    // instead of at frame 0 would be noticed.
    render(4410);
    ASSERT_TRUE(sound->playExtraVoice(id, {1.0, 1.0}, 1.0));
    EXPECT_EQ(extraPart(render(4410), 4410), LeftOfWave(ramp, 0, 4410));
}

TEST_F(ExtraVoicePlayback, PausedExtraVoicesResumeWhereTheyStopped)
{
    // Whole passes (441 frames at 44100 Hz), so that no frame rendered
    // before a change comes out after it.
    ASSERT_TRUE(sound->playExtraVoice(id, {1.0, 1.0}, 1.0));
    render(882);
    sound->pauseExtraVoices(id);
    const auto paused = LeftOf(render(882));
    EXPECT_TRUE(std::all_of(paused.begin(), paused.end(), [](int32 v) { return v == 0; }));
    EXPECT_EQ(sound->extraVoiceCount(id), 1u); // a paused voice survives the purge
    sound->resumeExtraVoices(id);
    // Playback continues at frame 882, so the 882 frames rendered during the pause used up none of
    // the source.
    EXPECT_EQ(LeftOf(render(882)), LeftOfWave(ramp, 882, 1764));
}

TEST_F(ExtraVoicePlayback, AtMostTwentyLiveTheOldestAreCutAndFinishedOnesArePurged)
{
    for (int i = 0; i < 25; ++i)
    {
        ASSERT_TRUE(sound->playExtraVoice(id, {1.0, 1.0}, 1.0));
    }
    // Of the 25 voices started, the first five were cut to keep the limit of 20.
    EXPECT_EQ(sound->extraVoiceCount(id), 20u);
    EXPECT_EQ(LeftOf(render(100)),
              [&]
              {
                  std::vector<int32> sum;
                  for (std::size_t i = 0; i < 100; ++i)
                  {
                      // All voices start together at frame 0, so their sum reveals how many sound:
                      // frame 99 gives 20 × 297 = 5940, where 25 voices would give 7425. The clamp
                      // matches 16-bit full scale, though these frames stay below it.
                      sum.push_back(std::clamp(20 * ramp.samples[i].left, -32768, 32767));
                  }
                  return sum;
              }());
    // With the 100 frames before, this passes the end of the 20000-frame wave, so the voices
    // finish by themselves.
    render(20000);
    EXPECT_EQ(sound->extraVoiceCount(id), 0u);
    sound->stopExtraVoices(id); // none left: nothing happens
    EXPECT_EQ(sound->extraVoiceCount(id), 0u);
}

TEST_F(ExtraVoicePlayback, TheSpeedIsTheVoicesRateAndAtLeastItsMaximumRatio)
{
    // Output frame 2204 plays source frame 2204 × speed (left = 3 × frame);
    // a speed above 1 is reached only because it raised the maximum ratio.
    for (const double speed : {0.5, 1.5, 3.0})
    {
        ASSERT_TRUE(sound->playExtraVoice(id, {1.0, 1.0}, speed));
        const auto left = LeftOf(render(2205));
        // At speed 3 the expected value is 3 × 2204 × 3 = 19836, from source frame 6612, still
        // before the ramp wraps at 10000. The tolerance of 12 allows four source frames.
        EXPECT_NEAR(left[2204], 3.0 * 2204 * speed, 12.0) << speed;
        // Removes this voice so that the next speed is heard alone.
        sound->stopExtraVoices(id);
    }
}

TEST_F(ExtraVoicePlayback, AFailedStartLeavesNoVoiceBehind)
{
    // Only starting is refused: the voice is still created, so the failed call has to discard it
    // again.
    faults->start = true;
    EXPECT_FALSE(sound->playExtraVoice(id, {1.0, 1.0}, 1.0));
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"Sound: Start failed"));
    EXPECT_EQ(sound->extraVoiceCount(id), 0u);
}

TEST_F(SoundPlayback, AnEmitterOnTheLeftIsLouderOnTheLeft)
{
    ASSERT_TRUE(start());
    Wave flat(44100);
    std::fill(flat.samples.begin(), flat.samples.end(), WaveSample{16384, 16384});
    // The last argument makes the sound 3D, which update3D() and playExtraVoice3D() require.
    const uint32 id = create(std::move(flat), true, 2.0, true);
    ASSERT_TRUE(sound->is3D(id));
    SoundEmitter3D left;
    left.x = -2.0;
    ASSERT_TRUE(sound->update3D(id, left, {}));
    ASSERT_TRUE(sound->play(id, 0.0));
    const auto out = render(4410);
    // Compares both sides of frame 4000: the left must be more than twice as loud, although the
    // source has equal samples on both.
    EXPECT_GT(std::abs(out[2 * 4000]), 2 * std::abs(out[2 * 4000 + 1]));

    ASSERT_TRUE(sound->playExtraVoice3D(id, left, {}));
    EXPECT_FALSE(sound->playExtraVoice3D(create(RampWave(100)), left, {})); // not made 3D
    // An ordinary extra voice of a 3D sound plays its mono frames.
    ASSERT_TRUE(sound->playExtraVoice(id, {1.0, 1.0}, 1.0));
}

} // namespace

} // namespace sorv::test
