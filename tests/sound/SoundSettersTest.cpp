// The component's setters and getters: clamps, the loop rules, seeking,
// writing frames, and ids it does not hold.
#include "tests/sound/SoundFixture.hpp"

#include <limits>

namespace sorv::test {

namespace {

using SoundSetters = SoundComponentTest;

// The wave here has 88200 frames at 44100 Hz, two seconds, so a point given in seconds turns into
// frames by multiplying with 44100: 0.5 becomes 22050 and 1.5 becomes 66150.
TEST(LoopRangeRules, ANewSoundsLoopFromFramesOrSeconds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        LoopRange range;
        StreamLoop expected;
    };
    // Builds a range with looping on. An empty Optional stands for a second that was not given,
    // which the rules treat differently from 0.0.
    const auto range = [](uint64 b, uint64 e, Optional<double> bs, Optional<double> es)
    {
        LoopRange r(true);
        r.beginSample = b;
        r.endSample = e;
        r.beginSec = bs;
        r.endSec = es;
        return r;
    };
    // An end that does not lie after the begin counts as the wave's end: seconds 1.0 to 0.5 would
    // be frames 44100 to 22050, so the loop runs from 44100 to 88200. A begin past the wave stops
    // at 88199, which leaves a loop of one frame rather than none. A begin that is negative or not
    // finite becomes 0, and an end that is NaN or infinite becomes the wave's end.
    const Case cases[] = {
        {LoopRange(false), {0, 0, false}},
        {LoopRange(true), {0, 88200, true}},
        {range(1000, 3000, {}, {}), {1000, 3000, true}},
        {range(1000, 0, {}, {}), {1000, 88200, true}},
        // Only one of the seconds: the frames count.
        {range(10, 20, 1.0, {}), {10, 20, true}},
        {range(0, 0, 1.0, 0.5), {44100, 88200, true}},
        {range(0, 0, 0.5, 1.5), {22050, 66150, true}},
        // The end at or past the wave's end clamps to its end.
        {range(0, 100000, {}, {}), {0, 88200, true}},
        {range(200000, 0, {}, {}), {88199, 88200, true}},
        {range(0, 0, -1.0, 3.0), {0, 88200, true}},
        {range(0, 0, nan, inf), {0, 88200, true}},
        {range(0, 0, -inf, nan), {0, 88200, true}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ResolveLoopRange(c.range, 88200, 44100), c.expected)
            << c.range.beginSample << " " << c.range.endSample;
    }
}

TEST(LoopRangeRules, ALaterLoopClampsItsEndToTheWave)
{
    struct Case
    {
        bool loop;
        uint64 begin, end;
        StreamLoop expected;
    };
    // The same limits for a loop given as plain frames on a wave of 1000. An end of 0, or one not
    // after the begin such as 100 to 50, means the wave's end, and a begin of 5000 is held at 999
    // so that one frame remains. With looping off the frames are dropped and the result is all
    // zeros.
    const Case cases[] = {
        {false, 5, 10, {0, 0, false}},          {true, 0, 0, {0, 1000, true}},
        {true, 100, 0, {100, 1000, true}},      {true, 100, 50, {100, 1000, true}},
        {true, 100, 5000, {100, 1000, true}},   {true, 5000, 0, {999, 1000, true}},
        {true, 0, UINT64_MAX, {0, 1000, true}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ClampLoop(c.loop, c.begin, c.end, 1000), c.expected) << c.begin << " " << c.end;
    }
}

TEST_F(SoundSetters, SeekingStaysInsideTheWaveAndTheLoop)
{
    ASSERT_TRUE(start());
    const uint32 once = create(RampWave(5000));
    LoopRange loop(true);
    loop.beginSample = 1000;
    loop.endSample = 3000;
    const uint32 looped = create(RampWave(5000), loop);
    struct Case
    {
        uint32 id;
        uint64 frame;
        uint32 expected;
    };
    // Without a loop the last position allowed is 5000, one past the final frame, while a loop
    // ending at 3000 holds the position at 2999, its last frame. A frame before the loop is kept,
    // as 100 is, since the part ahead of the loop can be played too. The huge values differ: they
    // send the plain sound to 0 but the looped one to 2999.
    const Case cases[] = {
        {once, 1234, 1234},    {once, 9999, 5000},         {once, uint64(1) << 63, 0},
        {looped, 2000, 2000},  {looped, 3000, 2999},       {looped, 100, 100},
        {once, UINT64_MAX, 0}, {looped, UINT64_MAX, 2999}, {once, 5000, 5000},
    };
    for (const Case& c : cases)
    {
        // Neither sound is playing, so the position read back is exactly the one the seek stored.
        sound->setPositionSamples(c.id, c.frame);
        EXPECT_EQ(sound->positionSamples(c.id), c.expected) << c.frame;
    }
}

TEST_F(SoundSetters, SettersClampAndKeepWhatTheyWereGiven)
{
    ASSERT_TRUE(start());
    // The 2.0 is the highest speed this sound may be given; it comes back as the upper end of
    // getSpeedRange() below.
    const uint32 id = create(RampWave(1000), false, 2.0);
    sound->setVolumeLR(id, {-1.0, 2.0});
    EXPECT_EQ(sound->getVolumeLR(id), (std::pair{0.0, 1.0}));
    // One NaN refuses the whole pair: the valid 0.5 for the right is not taken either, and the
    // earlier {0.0, 1.0} stays.
    sound->setVolumeLR(id, {std::numeric_limits<double>::quiet_NaN(), 0.5});
    EXPECT_EQ(sound->getVolumeLR(id), (std::pair{0.0, 1.0}));
    sound->setSpeed(id, 3.0);
    EXPECT_EQ(sound->getSpeed(id), 2.0);
    // A speed of zero is raised to the lower limit of 1/1024, so a sound cannot be brought to a
    // standstill this way.
    sound->setSpeed(id, 0.0);
    EXPECT_EQ(sound->getSpeed(id), 1.0 / 1024.0);
    EXPECT_EQ(sound->getSpeedRange(id), (std::pair{1.0 / 1024.0, 2.0}));
    sound->setTempo(id, 20.0);
    EXPECT_EQ(sound->getTempo(id), 10.0);
    // A pitch that is not finite is ignored rather than clamped, so the default of 0.0 is still
    // there. The finite -3.0 after it is taken as given.
    sound->setPitch(id, std::numeric_limits<double>::infinity());
    EXPECT_EQ(sound->getPitch(id), 0.0);
    sound->setPitch(id, -3.0);
    EXPECT_EQ(sound->getPitch(id), -3.0);

    // The last argument makes the sound spatial. Such a sound refuses tempo and pitch, which stay
    // at their defaults of 1.0 and 0.0.
    const uint32 spatial = create(RampWave(1000), false, 1.0, true);
    sound->setTempo(spatial, 2.0);
    sound->setPitch(spatial, 2.0);
    EXPECT_EQ(sound->getTempo(spatial), 1.0);
    EXPECT_EQ(sound->getPitch(spatial), 0.0);
    sound->setVolumeLR(spatial, {0.25, 0.75}); // stored though the mono voice refuses two
    EXPECT_EQ(sound->getVolumeLR(spatial), (std::pair{0.25, 0.75}));
}

TEST_F(SoundSetters, SetSamplesWritesOnlyInsideTheWave)
{
    ASSERT_TRUE(start());
    const uint32 id = create(RampWave(100));
    const std::vector<WaveSample> frames(10, WaveSample{7, -7});
    struct Case
    {
        uint32 offset;
        uint32 count;
        bool fits;
    };
    // A write must end at or before frame 100: 90 + 10 just fits, 91 + 10 does not. An offset
    // equal to the size is refused even for no frames, while an empty write inside the wave
    // succeeds. In 32 bits 0xFFFFFFF0 + 0x20 wraps round to 0x10, which would look like a place
    // inside the wave, so the check must not rest on the wrapped sum.
    const Case cases[] = {
        {0, 10, true}, {90, 10, true}, {91, 10, false}, {100, 0, false}, {5, 0, true}, {0xFFFFFFF0u, 0x20, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(sound->setSamples(id, c.offset, frames.data(), c.count), c.fits) << c.offset << "+" << c.count;
    }
    EXPECT_FALSE(sound->setSamples(id, 0, nullptr, 1));
    // The accepted writes covered frames 0 to 9 and 90 to 99. Frames 89 and 11 lie just outside
    // them and must still hold the ramp.
    EXPECT_EQ(sound->getWave(id).samples[95], (WaveSample{7, -7}));
    EXPECT_EQ(sound->getWave(id).samples[90], (WaveSample{7, -7}));
    EXPECT_EQ(sound->getWave(id).samples[89], RampWave(100).samples[89]);
    EXPECT_EQ(sound->getWave(id).samples[11], RampWave(100).samples[11]);
}

TEST_F(SoundSetters, AnIdTheComponentDoesNotHoldGetsNothingAndChangesNothing)
{
    ASSERT_TRUE(start());
    const uint32 id = create(RampWave(1000));
    sound->release(id);
    EXPECT_FALSE(sound->play(id, 0.0));
    EXPECT_FALSE(sound->isPlaying(id));
    // An unknown id reads as zeros, which tells it apart from the null sound with its speed of 1.0
    // further down.
    EXPECT_EQ(sound->getVolumeLR(id), (std::pair{0.0, 0.0}));
    EXPECT_TRUE(sound->getWave(id).isEmpty());
    EXPECT_FALSE(sound->playExtraVoice(id, {1.0, 1.0}, 1.0));
    sound->setSpeed(id, 2.0);
    EXPECT_EQ(sound->getSpeed(id), 0.0);
    // The null sound is not what an unknown id reaches, and it stays.
    sound->release(0);
    EXPECT_EQ(sound->getSpeed(0), 1.0);
    EXPECT_EQ(sound->getWave(0).size(), 22050u);
}

TEST_F(SoundSetters, AnEmptyWaveMakesNoSound)
{
    ASSERT_TRUE(start());
    // The caller learns of the failure from the id 0, that of the null sound, and from the log.
    EXPECT_EQ(create(Wave()), 0u);
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"XAudio2: 空の Wave から Sound を作成することはできません。"));
}

TEST_F(SoundSetters, SetLoopOnAPlayingSoundRewindsItAndTheNextPlayStartsIt)
{
    ASSERT_TRUE(start());
    const Wave ramp = RampWave(10000);
    // The component gets a copy, so the ramp stays here to compare the rendered frames with.
    const uint32 id = create(Wave(ramp));
    ASSERT_TRUE(sound->play(id, 0.0));
    sound->setVolumeLR(id, {0.5, 0.5});
    render(4410);
    // An end of 0 means the wave's end, hence the 10000 read back below. The call also stops the
    // sound, rewinds it and puts the volume back to 1.0 on both sides.
    sound->setLoop(id, true, 1000, 0);
    EXPECT_FALSE(sound->isPlaying(id));
    EXPECT_EQ(sound->positionSamples(id), 0u);
    EXPECT_EQ(sound->getLoop(id), (std::pair<uint64, uint64>{1000, 10000}));
    EXPECT_EQ(sound->getVolumeLR(id), (std::pair{1.0, 1.0}));
    ASSERT_TRUE(sound->play(id, 0.0));
    EXPECT_TRUE(sound->isPlaying(id));
    // The new play begins at frame 0 and not at the loop's begin of 1000. The sample matches the
    // ramp exactly because the volume of 0.5 set earlier is gone.
    EXPECT_EQ(LeftOf(render(100))[50], ramp.samples[50].left);
}

} // namespace

} // namespace sorv::test
