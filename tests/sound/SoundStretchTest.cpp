// Tempo and pitch through the time stretcher (the library installed with
// the tests), and the plain paths when there is no stretcher instance.
#include "tests/sound/SoundFixture.hpp"

#include <cmath>
#include <numbers>

namespace sorv::test {

namespace {

// A sine of 440 Hz that peaks at 0.5, which is why the tests below take a peak above 0.3 as proof
// that the tone is heard.
Wave Tone(double seconds)
{
    return Wave(
        seconds, [](double t) { return 0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * t); }, 44100);
}

// The largest absolute sample over both channels, which lie interleaved in the rendered data; 0
// for an empty render.
float PeakOf(const std::vector<float>& stereo)
{
    float peak = 0.0f;
    for (const float v : stereo)
    {
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

using SoundStretch = SoundComponentTest;

TEST_F(SoundStretch, ATempoOfTwoPlaysASecondInAboutHalfOfIt)
{
    // The stretcher has to be chosen and the platform built from that choice before start(), which
    // takes no arguments.
    hasStretcher = true;
    platform = testPlatform();
    ASSERT_TRUE(start());
    const uint32 id = create(Tone(1.0));
    sound->setTempo(id, 2.0);
    ASSERT_TRUE(sound->play(id, 0.0));
    // 441 * 30 frames are 0.3 s, well inside the half second the tone lasts at this tempo. The 441
    // * 40 that follow bring the total to 0.7 s, enough for the stretcher to run out.
    EXPECT_GT(PeakOf(render(441 * 30)), 0.3f);
    EXPECT_TRUE(sound->isPlaying(id));
    render(441 * 40);
    EXPECT_FALSE(sound->isPlaying(id));  // ended within 0.7 s
    EXPECT_EQ(sound->getTempo(id), 2.0); // kept for the next play
}

TEST_F(SoundStretch, AStretchedLoopNeverEnds)
{
    hasStretcher = true;
    platform = testPlatform();
    ASSERT_TRUE(start());
    const uint32 id = create(Tone(0.5), true);
    sound->setPitch(id, 3.0);
    sound->setTempo(id, 0.5);
    ASSERT_TRUE(sound->play(id, 0.0));
    // At half tempo one round of the half-second tone takes about a second, so three seconds carry
    // the sound over its loop point more than once.
    render(44100 * 3);
    EXPECT_TRUE(sound->isPlaying(id));
    EXPECT_GT(PeakOf(render(4410)), 0.3f);
}

TEST_F(SoundStretch, AStretchedSoundPlaysToItsLastFrameWithoutAGap)
{
    struct Case
    {
        double tempo;
        double pitch;
    };
    hasStretcher = true;
    platform = testPlatform();
    ASSERT_TRUE(start());
    // Only the tempo changes the length: 0.5 gives 176400 frames and 1.25 gives 70560, while a
    // pitch of 12 or -12 at tempo 1 keeps 88200.
    for (const Case c : {Case{0.5, 0.0}, Case{0.8, 0.0}, Case{1.0, 12.0}, Case{1.25, 0.0}, Case{1.0, -12.0}})
    {
        SCOPED_TRACE(testing::Message() << "tempo " << c.tempo << " pitch " << c.pitch);
        const uint32 id = create(Tone(2.0));
        sound->setTempo(id, c.tempo);
        sound->setPitch(id, c.pitch);
        ASSERT_TRUE(sound->play(id, 0.0));
        // In the mixer's own passes, until the end of the stream has played.
        std::vector<int32> left;
        // The limit of 2000 passes is 20 seconds, far above the 400 passes of the slowest case. It
        // keeps a sound that never ends from hanging the test, and the check after the loop then
        // reports it.
        for (int pass = 0; pass < 2000 && sound->isPlaying(id); ++pass)
        {
            const std::vector<int32> part = LeftOf(render(441));
            left.insert(left.end(), part.begin(), part.end());
        }
        EXPECT_FALSE(sound->isPlaying(id));
        // Samples within 3 steps of zero count as silence, so that rounding residue at the end is
        // not taken for the tone.
        const auto heard = [](int32 v) { return std::abs(v) > 3; };
        const auto last = std::find_if(left.rbegin(), left.rend(), heard);
        // If nothing was heard, the loop below would start at the end of the data and walk past
        // it, so the test has to stop here.
        ASSERT_NE(last, left.rend());
        // The distance from the reverse end is the index one past the last heard frame, so it
        // counts from the first rendered frame, with any silence at the start included.
        const auto end = static_cast<std::size_t>(left.rend() - last);
        EXPECT_NEAR(static_cast<double>(end), 88200 / c.tempo, 64.0);
        // The tone's zero crossings last a frame; a dropout far longer.
        const auto first = std::find_if(left.begin(), left.end(), heard);
        std::size_t longest = 0;
        std::size_t run = 0;
        for (auto it = first; it != left.begin() + static_cast<std::ptrdiff_t>(end); ++it)
        {
            // Counts the quiet frames in a row and starts again at each heard one. The silence
            // before the first heard frame is not part of the walk.
            run = heard(*it) ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        EXPECT_LT(longest, 8u);
        sound->release(id);
    }
}

TEST_F(SoundStretch, WithoutAStretcherTheSoundPlaysUnchanged)
{
    ASSERT_TRUE(start());
    const Wave ramp = RampWave(4410);
    const uint32 id = create(Wave(ramp));
    sound->setTempo(id, 2.0);
    EXPECT_EQ(sound->getTempo(id), 2.0);
    ASSERT_TRUE(sound->play(id, 0.0));
    const auto left = LeftOf(render(4410));
    // Frame 4000 comes out where it stands in the wave. At a real tempo of 2 the 4410 frames would
    // have been over after about 2205, so the stored tempo has no effect here.
    EXPECT_EQ(left[4000], ramp.samples[4000].left);
}

TEST_F(SoundStretch, AStopResetsTempoAndPitchButKeepsTheSpeed)
{
    hasStretcher = true;
    platform = testPlatform();
    ASSERT_TRUE(start());
    const uint32 id = create(Tone(1.0), false, 2.0);
    sound->setTempo(id, 1.5);
    sound->setPitch(id, 2.0);
    sound->setSpeed(id, 1.25);
    ASSERT_TRUE(sound->play(id, 0.0));
    render(4410);
    // An explicit stop clears the tempo and pitch, unlike a sound that runs to its own end, which
    // keeps its tempo for the next play.
    sound->stop(id, 0.0);
    EXPECT_EQ(sound->getTempo(id), 1.0);
    EXPECT_EQ(sound->getPitch(id), 0.0);
    EXPECT_EQ(sound->getSpeed(id), 1.25);
    EXPECT_EQ(sound->getVolumeLR(id), (std::pair{1.0, 1.0}));
}

} // namespace

} // namespace sorv::test
