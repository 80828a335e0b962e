// The sequencer thread on the recording output and virtual time: a jumping
// timer plays a song through without waiting, a held one keeps the thread
// inside a delay until the test moves on. Run under ThreadSanitizer by
// test.sh.
#include "engine/midi/MidiSequencer.hpp"
#include "tests/midi/MidiComponent.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace sorv::test {

namespace {

using namespace midi;

constexpr int64 Millisecond = 1'000'000;
constexpr int64 Second = 1'000 * Millisecond;
// One Note Off for each of 128 notes on 16 channels, 2048 messages in all.
constexpr std::size_t AllNotesOff = 16 * 128;

// A tick is a millisecond: a second a quarter note at 1000 ticks.
Bytes MillisecondTicks(std::initializer_list<Bytes> events)
{
    Bytes file = Header(0, 1, 1000);
    Bytes body = Tempo(0, 1'000'000);
    for (const Bytes& e : events)
    {
        Append(body, e);
    }
    Append(file, Bytes{'M', 'T', 'r', 'k'});
    // The chunk length is the byte count of the whole body, so it can be written only after the
    // tempo and the events are in. The events passed in must bring their own end of track.
    Append(file, BigEndian(static_cast<uint32>(body.size()), 4));
    Append(file, body);
    return file;
}

// Gives one entry for each message sent, system exclusive ones included, so an index here matches
// the same index in the recording.
std::vector<uint32> Shorts(const std::vector<platform::midi::SentMidi>& sent)
{
    std::vector<uint32> out;
    for (const auto& m : sent)
    {
        out.push_back(m.shortMessage);
    }
    return out;
}

// The control change 7 messages that a first play sends ahead of the song, in channel order. The
// value is 100 at full volume.
std::vector<uint32> VolumesOfEveryChannel(uint8 value)
{
    std::vector<uint32> out;
    for (uint8 channel = 0; channel < 16; ++channel)
    {
        out.push_back(Short(0xB0 | channel, 7, value));
    }
    return out;
}

bool EndsWithAllNotesOff(const std::vector<uint32>& shorts)
{
    // Without this check the unsigned subtraction below would wrap round on a short recording.
    if (shorts.size() < AllNotesOff)
    {
        return false;
    }
    std::size_t i = shorts.size() - AllNotesOff;
    for (uint8 channel = 0; channel < 16; ++channel)
    {
        for (uint8 note = 0; note < 128; ++note)
        {
            // The order must be channel by channel with rising notes, and nothing may follow the
            // last one, since the comparison is anchored to the end of the list.
            if (shorts[i++] != Short(0x80 | channel, note, 0))
            {
                return false;
            }
        }
    }
    return true;
}

TEST(MidiSequencer, TransposedBendsUse682Point625BendUnitsASemitone)
{
    // 8192 + 2 × 682.625 = 9557.25, and the fraction is dropped. The results stay within the
    // 14-bit range: 100 - 682.625 gives 0, and 16000 + 682.625 gives 16383.
    EXPECT_EQ(MidiSequencer::TransposedBend(8192, 2.0), 9557);
    EXPECT_EQ(MidiSequencer::TransposedBend(8192, -12.0), 0);
    EXPECT_EQ(MidiSequencer::TransposedBend(8192, 12.0), 16383);
    EXPECT_EQ(MidiSequencer::TransposedBend(100, -1.0), 0);
    EXPECT_EQ(MidiSequencer::TransposedBend(16000, 1.0), 16383);
}

TEST(MidiSequencer, ASongPlayedOnceEndsParkedWithEveryNoteOff)
{
    MidiComponent c;
    ASSERT_TRUE(c.load(File(0, 480, {Track({Event(0, {0x90, 60, 100}), Event(480, {0x80, 60, 0}), EndOfTrack()})})));
    c.midi->setSpeed(2.0);
    ASSERT_TRUE(c.midi->play(false));
    // A wait without end means the thread has parked, so the recording is complete and can be
    // compared as a whole.
    c.timer->waitForWaitUntil(SequencerTimer::Forever);

    // 480 ticks at 500000 us a quarter: half a second of song, a quarter at twice the speed.
    const auto waits = c.timer->waits();
    EXPECT_TRUE(
        std::any_of(waits.begin(), waits.end(), [](const SequencerWait& w) { return w.length() == Second / 4; }));
    std::vector<uint32> expected = VolumesOfEveryChannel(100);
    expected.push_back(Short(0x90, 60, 100));
    expected.push_back(Short(0x80, 60, 0));
    const std::vector<uint32> shorts = Shorts(c.output->sent());
    // 16 volumes, 2 notes and 2048 Note Offs: the exact count shows that nothing else went out.
    ASSERT_EQ(shorts.size(), expected.size() + AllNotesOff);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), shorts.begin()));
    EXPECT_TRUE(EndsWithAllNotesOff(shorts));
    EXPECT_DOUBLE_EQ(c.midi->getPosition(), 0.0);
    // A parked song counts as playing and paused at once; isPlaying turns false only on a close or
    // a new load, not at the song's end.
    EXPECT_TRUE(c.midi->isPlaying());
    EXPECT_TRUE(c.midi->isPaused());
}

TEST(MidiSequencer, AnEndedSongPlaysAgainFromItsStartInALoop)
{
    MidiComponent c;
    ASSERT_TRUE(c.load(File(0, 480, {Track({Event(0, {0x90, 60, 100}), Event(480, {0x80, 60, 0}), EndOfTrack()})})));
    ASSERT_TRUE(c.midi->play(false));
    c.timer->waitForWaitUntil(SequencerTimer::Forever);
    // Drops the first play's output, so that index 0 below is the first message of the second
    // play. That message is a Note On: the channel volumes are not sent again.
    c.output->clear();
    ASSERT_TRUE(c.midi->play(true));
    EXPECT_FALSE(c.midi->isPaused());
    // Three passes: the loop sends no Note Offs of its own between them.
    c.output->waitForCount(6);
    // Closing ends the endless loop before the recording is read. More than six messages may be
    // there by then, and just the first six are compared.
    c.midi->close();
    const std::vector<uint32> shorts = Shorts(c.output->sent());
    for (std::size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(shorts[i], i % 2 == 0 ? Short(0x90, 60, 100) : Short(0x80, 60, 0)) << i;
    }
}

TEST(MidiSequencer, AHalfVolumeScalesEveryControlChangeSeven)
{
    MidiComponent c;
    ASSERT_TRUE(c.load(File(0, 480, {Track({Event(0, {0xB3, 7, 127}), EndOfTrack()})})));
    c.midi->setVolume(0.5);
    ASSERT_TRUE(c.midi->play(false));
    c.timer->waitForWaitUntil(SequencerTimer::Forever);
    std::vector<uint32> expected = VolumesOfEveryChannel(50);
    // 127 × 0.5 = 63.5, and the fraction is dropped.
    expected.push_back(Short(0xB3, 7, 63));
    const std::vector<uint32> shorts = Shorts(c.output->sent());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), shorts.begin()));
}

TEST(MidiSequencer, TheTranspositionBendsEveryChannelAndTheFilesBends)
{
    MidiComponent c;
    ASSERT_TRUE(c.load(File(0, 480, {Track({Event(0, {0xE2, 0x00, 0x50}), EndOfTrack()})})));
    c.midi->setTranspose(2.0);
    ASSERT_TRUE(c.midi->play(false));
    c.timer->waitForWaitUntil(SequencerTimer::Forever);
    // The order at the start is the 16 volumes, then a bend for each channel, then the song's own
    // events.
    std::vector<uint32> expected = VolumesOfEveryChannel(100);
    // 9557 is 0x4A in the high seven bits and 0x55 in the low ones.
    for (uint8 channel = 0; channel < 16; ++channel)
    {
        expected.push_back(Short(0xE0 | channel, 0x55, 0x4A));
    }
    // 0x50 × 128 = 10240, up by 1365.25.
    expected.push_back(Short(0xE2, (11605 & 0x7F), (11605 >> 7)));
    const std::vector<uint32> shorts = Shorts(c.output->sent());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), shorts.begin()));
}

TEST(MidiSequencer, SystemExclusiveAndEscapesGoOutAsTheyStand)
{
    MidiComponent c;
    ASSERT_TRUE(
        c.load(File(0, 480, {Track({Event(0, {0xF0, 2, 0x7E, 0xF7}), Event(0, {0xF7, 1, 0xF8}), EndOfTrack()})})));
    ASSERT_TRUE(c.midi->play(false));
    c.timer->waitForWaitUntil(SequencerTimer::Forever);
    const auto sent = c.output->sent();
    // The 16 channel volumes come first, so the two messages of the file sit at 16 and 17.
    ASSERT_GT(sent.size(), 18u);
    // The leading 0xF0 is the event's status and is sent with the data, while the length byte 2 is
    // not. For the 0xF7 escape below, the status is left out too and just the data byte goes out.
    EXPECT_EQ(sent[16].sysex, (std::vector<uint8>{0xF0, 0x7E, 0xF7}));
    EXPECT_EQ(sent[17].sysex, (std::vector<uint8>{0xF8}));
}

TEST(MidiSequencer, AResumptionCatchesUpSilentlyAndSoundsTheNotesHeldThere)
{
    MidiComponent c(false);
    ASSERT_TRUE(c.load(MillisecondTicks({Event(0, {0x90, 60, 100}), Event(5000, {0x90, 62, 90}),
                                         Event(3000, {0x80, 60, 0}), Event(4000, {0x90, 64, 80}), EndOfTrack(3000)})));
    ASSERT_TRUE(c.midi->play(false));
    // Once the thread is in the 5 s delay, note 60 has been sent and the pause lands at a known
    // place in the song.
    c.timer->waitForWaitOfAtLeast(5 * Second);
    c.midi->pause();
    EXPECT_TRUE(c.midi->isPaused());
    // Positions are in microseconds, the timer's values in nanoseconds. By 10 s note 60 has ended
    // at 8 s, and note 62 has sounded since 5 s.
    c.midi->setPosition(10'000'000);
    // The pause has already sent its Note Offs by the time it returns, so what is recorded from
    // here on belongs to the resumption.
    c.output->clear();
    ASSERT_TRUE(c.midi->play(false));
    // At 10 s only note 62 sounds; the next event is 2 s away.
    c.timer->waitForWaitOfAtLeast(2 * Second);
    EXPECT_EQ(c.timer->waits().back().length(), 2 * Second);
    EXPECT_EQ(Shorts(c.output->sent()), (std::vector<uint32>{Short(0x90, 62, 90)}));
    // During a delay the position reads as the time of the event being waited for, 12 s, not the
    // 10 s where the song resumed.
    EXPECT_DOUBLE_EQ(c.midi->getPosition(), 12'000'000.0);
    c.midi->close();
}

TEST(MidiSequencer, APauseInsideARestResumesWhereTheSongStood)
{
    MidiComponent c(false);
    ASSERT_TRUE(c.load(MillisecondTicks({Event(0, {0x90, 60, 100}), Event(5000, {0x80, 60, 0}), EndOfTrack()})));
    ASSERT_TRUE(c.midi->play(false));
    c.timer->waitForWaitOfAtLeast(5 * Second);
    c.timer->advance(3 * Second);
    c.midi->pause();
    // Unlike during the delay, a paused song reports the point really reached: 3 s of the 5 s
    // rest.
    EXPECT_DOUBLE_EQ(c.midi->getPosition(), 3'000'000.0);
    c.output->clear();
    ASSERT_TRUE(c.midi->play(false));
    // The note sounds again and the Note Off still comes 2 s later.
    c.timer->waitForWaitOfAtLeast(2 * Second);
    EXPECT_EQ(c.timer->waits().back().length(), 2 * Second);
    EXPECT_EQ(Shorts(c.output->sent()), (std::vector<uint32>{Short(0x90, 60, 100)}));
    c.midi->close();
}

TEST(MidiSequencer, ASpeedChangeInsideADelayShortensTheWait)
{
    MidiComponent c(false);
    ASSERT_TRUE(c.load(MillisecondTicks({Event(4000, {0x90, 60, 100}), EndOfTrack()})));
    ASSERT_TRUE(c.midi->play(false));
    c.timer->waitForWaitOfAtLeast(4 * Second);
    c.timer->advance(2 * Second);
    c.midi->setSpeed(2.0);
    // 2 s of song remain, at twice the speed.
    c.timer->waitForWaitUntil(c.timer->nanoseconds() + Second);
    c.midi->close();
}

// 2^28 - 1 ticks: about 78 hours at the default tempo.
const Bytes LongRest =
    File(0, 480, {Track({Event(0, {0x90, 60, 100}), Event(0x0FFFFFFF, {0x80, 60, 0}), EndOfTrack()})});

struct Interruption
{
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and work through
    // the component passed in.
    void (*act)(MidiComponent&);
    // What isPlaying answers after the call. It is true for Pause and Stop, which park the song,
    // and is not read for Destructor, where no sequencer is left.
    bool playingAfter;
};

class InterruptionsInsideALongDelay : public ::testing::TestWithParam<Interruption>
{
};

TEST_P(InterruptionsInsideALongDelay, WakeTheThreadAtOnceAndSilenceIt)
{
    MidiComponent c(false);
    ASSERT_TRUE(c.load(LongRest));
    ASSERT_TRUE(c.midi->play(false));
    // The rest lasts about 78 hours, so a wait of an hour or more can only be the one inside it.
    c.timer->waitForWaitOfAtLeast(3600 * Second);
    const int64 before = c.timer->nanoseconds();
    // Returns although virtual time stands still.
    GetParam().act(c);
    EXPECT_EQ(c.timer->nanoseconds(), before);
    // Read straight after the call, with no waiting: the Note Offs must be out before the call
    // returns. The output outlives the sequencer, so this holds for the Destructor row too.
    EXPECT_TRUE(EndsWithAllNotesOff(Shorts(c.output->sent())));
    if (c.midi)
    {
        EXPECT_EQ(c.midi->isPlaying(), GetParam().playingAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, InterruptionsInsideALongDelay,
                         ::testing::Values(Interruption{"Pause", [](MidiComponent& c) { c.midi->pause(); }, true},
                                           Interruption{"Stop", [](MidiComponent& c) { c.midi->stop(); }, true},
                                           Interruption{"Close", [](MidiComponent& c) { c.midi->close(); }, false},
                                           Interruption{"Load", [](MidiComponent& c) { ASSERT_TRUE(c.load(LongRest)); },
                                                        false},
                                           Interruption{"Destructor", [](MidiComponent& c) { c.midi.reset(); }, false}),
                         [](const ::testing::TestParamInfo<Interruption>& info) { return info.param.name; });

TEST(MidiSequencer, AStopParksWithThePositionAtTheStart)
{
    MidiComponent c(false);
    ASSERT_TRUE(c.load(LongRest));
    ASSERT_TRUE(c.midi->play(false));
    c.timer->waitForWaitOfAtLeast(3600 * Second);
    // Moves the song off its start, so that a position of 0 after the stop shows a rewind and not
    // a song that never moved.
    c.timer->advance(Second);
    c.midi->stop();
    EXPECT_DOUBLE_EQ(c.midi->getPosition(), 0.0);
    EXPECT_TRUE(c.midi->isPaused());
}

TEST(MidiSequencer, ALoopedSongWithoutDelaysTakesAMillisecondAPass)
{
    MidiComponent c;
    ASSERT_TRUE(c.load(File(0, 480, {Track({Event(0, {0x90, 60, 100}), Event(0, {0x80, 60, 0}), EndOfTrack()})})));
    ASSERT_TRUE(c.midi->play(true));
    constexpr std::size_t Passes = 20;
    // The 16 channel volumes, then a Note On and a Note Off for each pass.
    c.output->waitForCount(16 + 2 * Passes);
    c.midi->close();
    const auto waits = c.timer->waits();
    const auto passWaits =
        std::count_if(waits.begin(), waits.end(), [](const SequencerWait& w) { return w.length() == Millisecond; });
    // The count is reached at the last pass's Note Off, and close may come before that pass has
    // waited, so one wait fewer is accepted.
    EXPECT_GE(passWaits, static_cast<std::ptrdiff_t>(Passes - 1));
}

TEST(MidiSequencer, AnEmptySequenceParksAtOnceEvenWhenLooped)
{
    MidiComponent c;
    ASSERT_TRUE(c.load(File(1, 480, {Track({EndOfTrack()})})));
    ASSERT_TRUE(c.midi->play(true));
    c.timer->waitForWaitUntil(SequencerTimer::Forever);
    EXPECT_TRUE(c.midi->isPaused());
    // Playing a parked song again is accepted even when it holds no events, and it parks once
    // more.
    EXPECT_TRUE(c.midi->play(true));
    c.timer->waitForWaitUntil(SequencerTimer::Forever);
    EXPECT_TRUE(c.midi->isPaused());
}

// Each call in each state of the component.
enum class State
{
    Closed,
    // Reached through a load that fails.
    OpenNothingLoaded,
    LoadedStopped,
    Playing,
    Parked,
};

struct StateRow
{
    State state;
    const char* name;
    // What play returns: false with no song loaded, and also while one is already playing.
    bool play;
    bool playing;
    bool paused;
    // What sendMessage returns: true until a song is loaded, then false, whether it is stopped,
    // playing or parked.
    bool message;
};

class CallsInEachState : public ::testing::TestWithParam<StateRow>
{
};

// Builds the states on top of each other: Playing is a loaded song plus play, and Parked is
// Playing plus a pause.
void Enter(MidiComponent& c, State state)
{
    if (state == State::Closed)
    {
        return;
    }
    // The header without tracks must be refused and the long song accepted; the second argument
    // states which is expected.
    ASSERT_EQ(c.load(state == State::OpenNothingLoaded ? Header(0, 0, 480, 7) : LongRest),
              state != State::OpenNothingLoaded);
    if (state == State::Playing || state == State::Parked)
    {
        ASSERT_TRUE(c.midi->play(false));
        // Puts the thread inside the long rest, so the state cannot change by itself while the
        // test asks its questions.
        c.timer->waitForWaitOfAtLeast(3600 * Second);
    }
    if (state == State::Parked)
    {
        c.midi->pause();
    }
}

TEST_P(CallsInEachState, AnswerAsTheirStateSays)
{
    const StateRow& row = GetParam();
    MidiComponent c(false);
    Enter(c, row.state);
    EXPECT_EQ(c.midi->isPlaying(), row.playing);
    EXPECT_EQ(c.midi->isPaused(), row.paused);
    EXPECT_EQ(c.midi->sendMessage({0xB0, 7, 1}), row.message);
    // Comes after the queries because it may change the state they ask about.
    EXPECT_EQ(c.midi->play(false), row.play);
    // After a play, a pause and a stop return in every state.
    c.midi->pause();
    c.midi->stop();
    // The song ends up parked if it was playing before or if the play above started it. Otherwise
    // the pause and the stop leave nothing paused.
    EXPECT_EQ(c.midi->isPaused(), row.playing || row.play);
    c.midi->close();
    EXPECT_FALSE(c.midi->isPlaying());
    // Closing drops the song, so play is refused even in the rows that had one loaded.
    EXPECT_FALSE(c.midi->play(false));
}

INSTANTIATE_TEST_SUITE_P(States, CallsInEachState,
                         ::testing::Values(StateRow{State::Closed, "Closed", false, false, false, true},
                                           StateRow{State::OpenNothingLoaded, "OpenNothingLoaded", false, false, false,
                                                    true},
                                           StateRow{State::LoadedStopped, "LoadedStopped", true, false, false, false},
                                           StateRow{State::Playing, "Playing", false, true, false, false},
                                           StateRow{State::Parked, "Parked", true, true, true, false}),
                         [](const ::testing::TestParamInfo<StateRow>& info) { return info.param.name; });

} // namespace

} // namespace sorv::test
