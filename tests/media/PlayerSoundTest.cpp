// The sound of a video: a scripted session's samples through a voice of the
// sound component on a manual sink, whose passes the test renders, so the
// voice's played frames (the player's clock) are known exactly. Each clip's
// sound is shorter than what the player decodes ahead, so all of it waits
// in the player before the first pass.
#include "engine/audio/CXAudio28.hpp"
#include "tests/media/support/PlayerFixture.hpp"
#include "tests/support/ManualSoundPlatform.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sorv {
namespace {

using test::Blue;
using test::Green;
using test::Red;
using test::ScriptedSample;
using test::ShownColour;

constexpr uint32 Rate = 44100;
// One pass of the mixer: 10 ms.
constexpr uint32 Pass = Rate / 100;

struct Rendered
{
    std::vector<int32> left;
    std::vector<int32> right;
};

// Sound frames from first on, scaled by gain, as the sink renders them.
Rendered Expected(std::size_t first, std::size_t count, float gain = 1.0f)
{
    Rendered out;
    for (std::size_t i = first; i < first + count; ++i)
    {
        out.left.push_back(static_cast<int32>(std::lround(ScriptedSample(i, 0) / 32768.0f * gain * 32768.0f)));
        out.right.push_back(static_cast<int32>(std::lround(ScriptedSample(i, 1) / 32768.0f * gain * 32768.0f)));
    }
    return out;
}

Rendered Silence(std::size_t count)
{
    return {std::vector<int32>(count, 0), std::vector<int32>(count, 0)};
}

bool operator==(const Rendered& a, const Rendered& b)
{
    return a.left == b.left && a.right == b.right;
}

void PrintTo(const Rendered& r, std::ostream* os)
{
    *os << r.left.size() << " frames, left " << (r.left.empty() ? 0 : r.left.front()) << "..";
}

class PlayerSoundTest : public test::PlayerFixture
{
protected:
    PlayerSoundTest()
    {
        // Frames at 0, 0.1 and 0.2 s for 0.3 s; 0.4 s of sound.
        clip = {{Red, Green, Blue}, 10, 0.3, 4, 2, 4 * Rate / 10, Rate};
        lendVoice = [this](const platform::audio::WaveFormat& format, StreamVoiceSource& source)
        { return sound ? sound->createStreamVoice(format, source) : StreamVoice{}; };
        // The steady clock stands far off: with a voice it is not asked.
        now = 100.0;
    }
    ~PlayerSoundTest() override { player.reset(); }
    void SetUp() override { ASSERT_TRUE(sound->init()); }

    Rendered render(uint32 frames)
    {
        const std::vector<float> stereo = sink->render(frames);
        Rendered out;
        for (std::size_t i = 0; i + 1 < stereo.size(); i += 2)
        {
            out.left.push_back(static_cast<int32>(std::lround(stereo[i] * 32768.0f)));
            out.right.push_back(static_cast<int32>(std::lround(stereo[i + 1] * 32768.0f)));
        }
        return out;
    }
    // Passes of the mixer, each followed by the player's frame step.
    void play(int passes)
    {
        for (int i = 0; i < passes; ++i)
        {
            render(Pass);
            ASSERT_TRUE(player->update());
        }
    }

    std::shared_ptr<platform::audio::ManualSink> sink = std::make_shared<platform::audio::ManualSink>(Rate);
    std::unique_ptr<CXAudio28> sound = std::make_unique<CXAudio28>(test::ManualSoundPlatform(sink));
};

TEST_F(PlayerSoundTest, TheSoundReachesTheSinkAndItsPlayedFramesAreTheClock)
{
    make();
    ASSERT_TRUE(player->open(file("clip.mp4")));
    EXPECT_TRUE(player->hasAudio());
    // Not started: the voice plays nothing.
    EXPECT_EQ(render(Pass), Silence(Pass));
    ASSERT_TRUE(player->play());
    EXPECT_EQ(render(Pass), Expected(0, Pass));
    EXPECT_DOUBLE_EQ(player->position(), 0.01);
    ASSERT_TRUE(player->update());
    EXPECT_EQ(ShownColour(*player), Red);
    play(15);
    EXPECT_DOUBLE_EQ(player->position(), 0.16);
    EXPECT_EQ(ShownColour(*player), Green);
    EXPECT_EQ(render(Pass), Expected(16 * Pass, Pass));
}

TEST_F(PlayerSoundTest, PauseStopsTheSoundAndTheClockAndPlayGoesOnFromThere)
{
    startPlaying();
    play(1);
    player->pause();
    EXPECT_EQ(render(Pass), Silence(Pass));
    EXPECT_DOUBLE_EQ(player->position(), 0.01);
    ASSERT_TRUE(player->play());
    EXPECT_EQ(render(Pass), Expected(Pass, Pass));
    EXPECT_DOUBLE_EQ(player->position(), 0.02);
}

TEST_F(PlayerSoundTest, TheVolumeScalesTheSamples)
{
    startPlaying();
    struct Case
    {
        double set;
        double volume;
    };
    std::size_t played = 0;
    for (const Case c :
         {Case{0.5, 0.5}, Case{0.0, 0.0}, Case{0.25, 0.25}, Case{3.0, 1.0}, Case{-1.0, 0.0}, Case{std::nan(""), 0.0}})
    {
        SCOPED_TRACE(c.set);
        player->setVolume(c.set);
        EXPECT_EQ(player->getVolume(), c.volume);
        EXPECT_EQ(render(Pass), Expected(played, Pass, static_cast<float>(c.volume)));
        played += Pass;
    }
}

TEST_F(PlayerSoundTest, TheEndComesOnceThePictureAndTheSoundHaveBothPlayed)
{
    struct Case
    {
        uint32 soundFrames;
        // Frames the device takes at a time.
        uint32 block;
        double end;
    };
    // Sound beyond the picture's 0.3 s, and sound that stops before it
    // (silence carries the clock on); in the mixer's passes, and in the
    // longer blocks of a device, whose played frames run past the end.
    for (const Case c : {Case{4 * Rate / 10, Pass, 0.4}, Case{Rate / 10, Pass, 0.3}, Case{4 * Rate / 10, 4 * Pass, 0.4},
                         Case{Rate / 10, 4 * Pass, 0.3}})
    {
        SCOPED_TRACE(testing::Message() << c.end << " in blocks of " << c.block);
        clip.audioFrames = c.soundFrames;
        startPlaying();
        uint32 rendered = 0;
        bool ended = false;
        while (rendered < Rate && !ended)
        {
            render(c.block);
            rendered += c.block;
            ASSERT_TRUE(player->update());
            const std::vector<PlayerEvent> taken = events.take();
            ended = !taken.empty();
            deliver(taken);
        }
        ASSERT_TRUE(ended);
        const double endedAt = static_cast<double>(rendered) / Rate;
        EXPECT_GE(endedAt + 1e-9, c.end);
        EXPECT_LT(endedAt, c.end + static_cast<double>(c.block) / Rate);
        EXPECT_EQ(ShownColour(*player), Blue);
        // Never past the duration the file gave.
        EXPECT_DOUBLE_EQ(player->position(), 0.3);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(render(Pass), Silence(Pass));
        EXPECT_DOUBLE_EQ(player->position(), 0.3);
    }
}

TEST_F(PlayerSoundTest, PlayAfterTheEndStartsTheSoundFromTheBeginning)
{
    startPlaying();
    play(45);
    deliverNext();
    ASSERT_FALSE(player->isPlaying());
    ASSERT_TRUE(player->play());
    EXPECT_EQ(log.rewinds, 1);
    EXPECT_EQ(player->position(), 0.0);
    EXPECT_EQ(render(Pass), Expected(0, Pass));
    ASSERT_TRUE(player->update());
    EXPECT_EQ(ShownColour(*player), Red);
}

// Sound at another rate than the mixer's goes through the rate converter: a
// replay from the beginning sounds as the first play did, with nothing of
// where the stop left it.
TEST_F(PlayerSoundTest, AReplayOfConvertedSoundStartsAsTheFirstPlayDid)
{
    clip.audioRate = 48000;
    startPlaying();
    const Rendered first = render(Pass);
    ASSERT_NE(first, Silence(Pass));
    ASSERT_TRUE(player->update());
    play(5);
    player->stop();
    ASSERT_TRUE(player->play());
    EXPECT_EQ(log.rewinds, 1);
    EXPECT_EQ(render(Pass), first);
}

TEST_F(PlayerSoundTest, WithoutAVoiceThePictureRunsOnTheSteadyClock)
{
    // A sound component that has not started lends none.
    CXAudio28 unstarted(test::ManualSoundPlatform(sink));
    lendVoice = [&](const platform::audio::WaveFormat& format, StreamVoiceSource& source)
    { return unstarted.createStreamVoice(format, source); };
    now = 0.0;
    startPlaying();
    EXPECT_FALSE(player->hasAudio());
    player->setVolume(0.5);
    EXPECT_EQ(player->getVolume(), 1.0);
    at(0.15);
    EXPECT_EQ(ShownColour(*player), Green);
    EXPECT_DOUBLE_EQ(player->position(), 0.15);
    player.reset();
}

TEST_F(PlayerSoundTest, EitherMayGoFirstWhileTheSoundPlays)
{
    startPlaying();
    play(1);
    player.reset();
    EXPECT_EQ(render(Pass), Silence(Pass));

    startPlaying();
    play(1);
    sound.reset();
    EXPECT_FALSE(player->hasAudio());
    EXPECT_TRUE(player->update());
    player.reset();
}

} // namespace
} // namespace sorv
