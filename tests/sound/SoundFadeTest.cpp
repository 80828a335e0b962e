// Play, pause and stop with their fades: the commands and the steps that
// carry them out, on an injected clock with steps the test drives.
#include "engine/audio/SoundFade.hpp"
#include "tests/sound/SoundFixture.hpp"

namespace sorv::test {

namespace {

// Records what the fade machine does to a voice.
struct RecordedTarget final : FadeTarget
{
    void setFadeVolume(float v) override { volume = v; }
    bool startVoice() override
    {
        // Counts the attempt before its outcome is known, so a failed start is visible as well.
        ++starts;
        playing = startWorks;
        return startWorks;
    }
    void pauseVoice() override
    {
        ++pauses;
        playing = false;
    }
    void rewind() override
    {
        ++rewinds;
        playing = false;
    }
    // Counted apart from rewind(): a stop that acts rewinds, while a play that overtakes a fading
    // stop only moves to the start.
    void moveToStart() override { ++movesToStart; }
    bool streamEnded() const override { return ended; }

    float volume = 0.0f;
    int starts = 0, pauses = 0, rewinds = 0, movesToStart = 0;
    bool playing = false;
    bool startWorks = true;
    bool ended = false;
};

class SoundFadeMachine : public ::testing::Test
{
protected:
    // Sets the clock and runs exactly one step, so a test sees just the changes due at that
    // moment.
    void at(uint32 ms)
    {
        now = ms;
        fade.step();
    }
    uint32 now = 0;
    RecordedTarget target;
    // Declared last because it is built from target and its clock reads now; members are
    // initialised in the order of declaration.
    SoundFade fade{target, [this] { return now; }};
};

TEST_F(SoundFadeMachine, AFadeInFollowsTheSquareOfALinearRamp)
{
    ASSERT_TRUE(fade.command(FadeCommand::Play, FadeCommand::FadeInPlay, 2.0));
    EXPECT_EQ(target.starts, 1);
    // The volume is (t / 2000)² and stays at 1 after the end: 500 ms is a quarter of the way, and
    // 0.25² = 0.0625.
    const std::pair<uint32, float> curve[] = {{0, 0.0f}, {500, 0.0625f}, {1000, 0.25f}, {2000, 1.0f}, {3000, 1.0f}};
    for (const auto& [ms, volume] : curve)
    {
        at(ms);
        EXPECT_FLOAT_EQ(target.volume, volume) << ms;
    }
}

TEST_F(SoundFadeMachine, APauseWithFadeActsOnceItsTimeHasPassedAndIsNeitherLengthenedNorCut)
{
    fade.command(FadeCommand::Play, FadeCommand::FadeInPlay, 0.0);
    // Puts the pause well away from time 0, so its fade must be measured from its own command and
    // not from the play.
    at(10000);
    fade.command(FadeCommand::Pause, FadeCommand::FadeOutPause, 1.0);
    at(10500);
    // Half of the one second has passed: the line is at 0.5 and its square is 0.25.
    EXPECT_FLOAT_EQ(target.volume, 0.25f);
    // Neither the longer nor the immediate pause replaces the one under way, which still acts at
    // 11000.
    fade.command(FadeCommand::Pause, FadeCommand::FadeOutPause, 5.0);
    fade.command(FadeCommand::Pause, FadeCommand::FadeOutPause, 0.0);
    at(10999);
    EXPECT_EQ(target.pauses, 0);
    at(11000);
    EXPECT_EQ(target.pauses, 1);
    EXPECT_EQ(fade.phase(), FadePhase::Applied);
    EXPECT_FLOAT_EQ(target.volume, 0.0f);
}

TEST_F(SoundFadeMachine, AFadeOutInterruptingAFadeInKeepsItsLevelUntilTheLineMeetsIt)
{
    fade.command(FadeCommand::Play, FadeCommand::FadeInPlay, 1.0);
    at(500); // gain 0.5
    fade.command(FadeCommand::Pause, FadeCommand::FadeOutPause, 1.0);
    at(600); // the falling line is at 0.9
    // The lower of the held level and the falling line is squared. The line is above 0.5 until
    // 1000 ms, so the volume stays at 0.5² = 0.25; at 1100 ms it is 0.4, giving 0.16.
    EXPECT_FLOAT_EQ(target.volume, 0.25f);
    at(1100); // 0.4
    EXPECT_FLOAT_EQ(target.volume, 0.16f);
}

TEST_F(SoundFadeMachine, CommandSequences)
{
    // play(0) twice: one start. stop(1) then play(0) during its fade: the
    // sound starts again from its first frame at full volume.
    fade.command(FadeCommand::Play, FadeCommand::FadeInPlay, 0.0);
    // True although nothing is started: the sound is already playing as asked.
    EXPECT_TRUE(fade.command(FadeCommand::Play, FadeCommand::FadeInPlay, 0.0));
    EXPECT_EQ(target.starts, 1);
    fade.command(FadeCommand::Stop, FadeCommand::FadeOutStop, 1.0);
    at(400);
    EXPECT_EQ(target.rewinds, 0);
    fade.command(FadeCommand::Play, FadeCommand::FadeInPlay, 0.0);
    // The interrupted stop never acted, so the play itself has to bring the sound back to its
    // first frame.
    EXPECT_EQ(target.movesToStart, 1);
    EXPECT_EQ(target.starts, 2);
    EXPECT_FLOAT_EQ(target.volume, 1.0f);
    // stop(0) rewinds at once; negative fade times are no fade.
    fade.command(FadeCommand::Stop, FadeCommand::FadeOutStop, -1.0);
    // The total for the whole test, which shows that the first stop, overtaken during its fade,
    // did not rewind later.
    EXPECT_EQ(target.rewinds, 1);
    EXPECT_EQ(fade.current(), FadeCommand::Stop);
    // pause(0) then play(0): paused once, started again.
    fade.command(FadeCommand::Play, FadeCommand::FadeInPlay, 0.0);
    fade.command(FadeCommand::Pause, FadeCommand::FadeOutPause, 0.0);
    EXPECT_EQ(target.pauses, 1);
    fade.command(FadeCommand::Play, FadeCommand::FadeInPlay, 0.0);
    // The starts are the first play, the one that overtook the stop, the one after the rewind and
    // this one after the pause.
    EXPECT_EQ(target.starts, 4);
}

TEST_F(SoundFadeMachine, APlayRightAfterTheStreamEndedStartsAgain)
{
    fade.command(FadeCommand::Play, FadeCommand::FadeInPlay, 0.0);
    // The command has to ask the target itself whether the stream has ended; going by the last
    // play command alone, it would take this one for a repeat.
    target.ended = true; // no step has seen the end yet
    EXPECT_TRUE(fade.command(FadeCommand::Play, FadeCommand::FadeInPlay, 0.0));
    EXPECT_EQ(target.starts, 2);
}

TEST_F(SoundFadeMachine, AFailedStartAnswersFalseAndTheNextPlayTriesAgain)
{
    target.startWorks = false;
    EXPECT_FALSE(fade.command(FadeCommand::Play, FadeCommand::FadeInPlay, 0.0));
    at(20);
    EXPECT_EQ(target.starts, 1); // steps do not retry on their own
    target.startWorks = true;
    EXPECT_TRUE(fade.command(FadeCommand::Play, FadeCommand::FadeInPlay, 0.0));
    EXPECT_EQ(target.starts, 2);
    EXPECT_EQ(fade.phase(), FadePhase::Applied);
}

TEST(SoundFadeClock, ElapsedTimeSurvivesTheClockWrappingAround)
{
    // From 0xFFFFFF00 it is 0x100 ticks to the wrap and 0x100 more to the new time. Unsigned
    // subtraction gives that 0x200 directly, where a signed or wider difference would not.
    uint32 now = 0xFFFFFF00u;
    FadeClock clock([&] { return now; });
    EXPECT_EQ(clock.elapsed(), 0u);
    clock.start();
    now = 0x100;
    EXPECT_EQ(clock.elapsed(), 0x200u);
    clock.reset();
    EXPECT_EQ(clock.elapsed(), 0u);
}

// The same machine inside the component, on a voice that plays.
using SoundFades = SoundComponentTest;

TEST_F(SoundFades, AFadeInIsHeardOnTheMixedFrames)
{
    ASSERT_TRUE(start());
    Wave flat(44100 * 3);
    // 16384 is half of full scale (32768), the 0.5 in the expected product. The three seconds
    // outlast the two-second fade.
    std::fill(flat.samples.begin(), flat.samples.end(), WaveSample{16384, 16384});
    const uint32 id = create(std::move(flat));
    now = 1000;
    ASSERT_TRUE(sound->play(id, 2.0));
    // One second into a two-second fade, the ramp is at 0.5 and the gain at 0.25.
    stepAt(2000);
    EXPECT_FLOAT_EQ(render(441)[100], 0.5f * 0.25f);
    sound->pause(id, 0.0);
    EXPECT_TRUE(sound->isPaused(id));
    EXPECT_FALSE(sound->isPlaying(id));
}

TEST_F(SoundFades, AStopWithFadeKeepsPlayingUntilItActsThenRewinds)
{
    ASSERT_TRUE(start());
    const uint32 id = create(RampWave(44100));
    ASSERT_TRUE(sound->play(id, 0.0));
    // Moves the cursor off 0; otherwise the later check for 0 would pass without any rewind.
    render(4410);
    sound->stop(id, 1.0);
    stepAt(900);
    EXPECT_TRUE(sound->isPlaying(id));
    EXPECT_NE(sound->positionSamples(id), 0u);
    stepAt(1000);
    EXPECT_FALSE(sound->isPlaying(id));
    EXPECT_EQ(sound->positionSamples(id), 0u);
    EXPECT_EQ(sound->playedSampleCount(id), 0u);
}

TEST_F(SoundFades, AfterAStopTheNewVoicePlaysAtTheSoundsSpeed)
{
    ASSERT_TRUE(start());
    const uint32 id = create(RampWave(20000), false, 2.0);
    sound->setSpeed(id, 2.0);
    ASSERT_TRUE(sound->play(id, 0.0));
    render(882);
    sound->stop(id, 0.0);
    ASSERT_TRUE(sound->play(id, 0.0));
    // Output frame 2204 plays source frame 4408 (left = 3 × frame).
    EXPECT_NEAR(LeftOf(render(2205))[2204], 3.0 * 4408, 12.0);
}

TEST_F(SoundFades, AStopOnANeverStartedSoundLeavesItsCursor)
{
    ASSERT_TRUE(start());
    const uint32 id = create(RampWave(44100));
    sound->setPositionSamples(id, 5000);
    // With no voice started there is nothing to stop, so the position set beforehand survives
    // instead of going back to 0.
    sound->stop(id, 0.0);
    EXPECT_EQ(sound->positionSamples(id), 5000u);
}

TEST_F(SoundFades, APlayAfterTheEndStartsFromTheBeginningAndASeekToTheEndEnds)
{
    ASSERT_TRUE(start());
    const Wave ramp = RampWave(2000);
    const uint32 id = create(Wave(ramp));
    ASSERT_TRUE(sound->play(id, 0.0));
    // Renders more frames than the 2000 of the sound, so it runs out and stops by itself.
    render(4410);
    EXPECT_FALSE(sound->isPlaying(id));
    ASSERT_TRUE(sound->play(id, 0.0));
    // Frame 200 of the output equals frame 200 of the source, so the second play began at frame 0.
    EXPECT_EQ(LeftOf(render(441))[200], ramp.samples[200].left);

    // At the very end with nothing queued the sound ends instead of
    // playing silence for ever.
    render(4410);
    // One past the last frame, 1999: a valid position that leaves nothing to play.
    sound->setPositionSamples(id, 2000);
    ASSERT_TRUE(sound->play(id, 0.0));
    render(882);
    EXPECT_FALSE(sound->isPlaying(id));
}

TEST_F(SoundFades, AFailedStartIsReportedAndAPlayRetries)
{
    ASSERT_TRUE(start());
    const uint32 id = create(RampWave(44100));
    faults->start = true;
    EXPECT_FALSE(sound->play(id, 0.0));
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"Sound: Start failed"));
    EXPECT_FALSE(sound->isPlaying(id));
    // The same sound can be played once the fault is gone; it does not have to be created again.
    faults->start = false;
    EXPECT_TRUE(sound->play(id, 0.0));
    EXPECT_TRUE(sound->isPlaying(id));
}

} // namespace

} // namespace sorv::test
