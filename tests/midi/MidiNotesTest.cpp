/*
 * Checks how Note On and Note Off events become notes with a start and a duration. Each test
 * builds a one-track file in memory, parses it through Parse and compares the result with values
 * worked out by hand. A note reads as number, start and duration in whole milliseconds, while the
 * song length is a double in microseconds. Event times are ticks since the event before.
 */
#include "tests/midi/MidiParse.hpp"

#include <gtest/gtest.h>

namespace sorv::test {

namespace {

using namespace midi;

// The caller owns the result; the tests put it straight into a unique_ptr.
ParsedMidi* Parse(std::initializer_list<Bytes> events, uint16 division = 480)
{
    return new ParsedMidi(File(0, division, {Track(events)}));
}

TEST(MidiNotes, ATempoOfHalfASecondMakes480TicksHalfASecond)
{
    const std::unique_ptr<ParsedMidi> parsed(
        Parse({Tempo(0, 0x07A120), Event(0, {0x90, 60, 100}), Event(480, {0x80, 60, 0}), EndOfTrack()}));
    ASSERT_TRUE(parsed->ok);
    EXPECT_DOUBLE_EQ(parsed->contents.length, 500'000.0);
    EXPECT_EQ(parsed->contents.notes[0], (Array<MidiNote>{{60, 0, 500}}));
}

TEST(MidiNotes, ATempoChangeTimesTheEventsAfterIt)
{
    // 480 ticks at 0.5 s, then 480 ticks at 1 s a quarter.
    const std::unique_ptr<ParsedMidi> parsed(
        Parse({Event(0, {0x92, 60, 100}), Tempo(480, 1'000'000), Event(480, {0x82, 60, 0}), Event(0, {0x92, 62, 100}),
               Event(240, {0x82, 62, 0}), EndOfTrack()}));
    ASSERT_TRUE(parsed->ok);
    // Note 60 spans both tempos, 500 + 1000 ms. Note 62 lasts half a quarter at 1 s, so 500 ms.
    EXPECT_EQ(parsed->contents.notes[2], (Array<MidiNote>{{60, 0, 1500}, {62, 1500, 500}}));
    EXPECT_DOUBLE_EQ(parsed->contents.length, 2'000'000.0);
}

TEST(MidiNotes, ARepeatedNoteOnIsIgnoredWhileTheNoteSounds)
{
    const std::unique_ptr<ParsedMidi> parsed(
        Parse({Event(0, {0x90, 60, 100}), Event(480, {0x90, 60, 100}), Event(480, {0x80, 60, 0}), EndOfTrack()}));
    EXPECT_EQ(parsed->contents.notes[0], (Array<MidiNote>{{60, 0, 1000}}));
}

TEST(MidiNotes, VelocitiesBelowSixteenCloseAndSixteenOpens)
{
    const std::unique_ptr<ParsedMidi> parsed(
        Parse({Event(0, {0x90, 60, 100}), Event(480, {0x90, 60, 10}), Event(0, {0x90, 61, 15}),
               Event(0, {0x90, 62, 16}), Event(480, {0x90, 62, 0}), EndOfTrack()}));
    // Velocity 10 ends note 60 at 500 ms, 15 opens nothing for note 61, and 16 is enough for note
    // 62.
    EXPECT_EQ(parsed->contents.notes[0], (Array<MidiNote>{{60, 0, 500}, {62, 500, 500}}));
}

TEST(MidiNotes, NotesStillOpenAtTheEndAreDroppedAndOffsWithoutOnsIgnored)
{
    const std::unique_ptr<ParsedMidi> parsed(
        Parse({Event(0, {0x80, 64, 0}), Event(0, {0x91, 60, 100}), Event(480, {0x91, 61, 100}), Event(0, {0x81, 61, 0}),
               EndOfTrack(480)}));
    // Note 61 opens and closes on the same tick and is kept with a duration of 0.
    EXPECT_EQ(parsed->contents.notes[1], (Array<MidiNote>{{61, 500, 0}}));
    // The 480 ticks before the end of the track count towards the length.
    EXPECT_DOUBLE_EQ(parsed->contents.length, 1'000'000.0);
}

TEST(MidiNotes, EachChannelIsSortedByStartThenNoteNumber)
{
    const std::unique_ptr<ParsedMidi> parsed(
        Parse({Event(0, {0x95, 64, 100}), Event(0, {0x95, 60, 100}), Event(0, {0x9F, 10, 100}),
               Event(480, {0x85, 60, 0}), Event(0, {0x95, 59, 100}), Event(480, {0x85, 64, 0}), Event(0, {0x85, 59, 0}),
               Event(0, {0x8F, 10, 0}), EndOfTrack()}));
    // Note 64 comes first in the file, but 60 shares its start and has the lower number.
    EXPECT_EQ(parsed->contents.notes[5], (Array<MidiNote>{{60, 0, 500}, {64, 0, 1000}, {59, 500, 500}}));
    EXPECT_EQ(parsed->contents.notes[15], (Array<MidiNote>{{10, 0, 1000}}));
    for (int channel : {0, 1, 14})
    {
        EXPECT_TRUE(parsed->contents.notes[channel].empty());
    }
}

TEST(MidiNotes, SmpteTicksIgnoreTheTempo)
{
    // 25 frames of 40 ticks: a tick is a millisecond.
    const std::unique_ptr<ParsedMidi> parsed(
        Parse({Tempo(0, 2'000'000), Event(0, {0x90, 60, 100}), Event(250, {0x80, 60, 0}), EndOfTrack()}, 0xE728));
    ASSERT_TRUE(parsed->ok);
    EXPECT_EQ(parsed->contents.notes[0], (Array<MidiNote>{{60, 0, 250}}));
}

TEST(MidiNotes, AMillenniumOfSongKeepsItsNotesInTheMillisecondRange)
{
    // 2^28 ticks at the slowest tempo and one tick a quarter: far beyond int32 milliseconds.
    const std::unique_ptr<ParsedMidi> parsed(
        Parse({Tempo(0, 0xFFFFFF), Event(0x0FFFFFFF, {0x90, 60, 100}), Event(1, {0x80, 60, 0}), EndOfTrack()}, 1));
    ASSERT_TRUE(parsed->ok);
    ASSERT_EQ(parsed->contents.notes[0].size(), 1u);
    // About 4.5e12 ms does not fit, so the start is held at the int32 maximum; the length, a
    // double, keeps its size.
    EXPECT_EQ(parsed->contents.notes[0][0].start, std::numeric_limits<int32>::max());
    EXPECT_GT(parsed->contents.length, 4e15);
}

} // namespace

} // namespace sorv::test
