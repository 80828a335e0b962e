// The layout pass: times, positions and order of the notes, the tempo
// marks' effect, the links, and the scroll offset over random charts.
#include "app/chart/NoteType.hpp"
#include "app/editor/Editor.hpp"
#include "tests/editor/ChartFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

using namespace fumenta;
using fumenta::test::AddNote;
using fumenta::test::AddTempo;
namespace NoteType = sorv::NoteType;

namespace {

// Each block uses a new editor. At 120 BPM a second is 384 ticks and, at zoom 1, 160 pixels, so
// tick 192 lies at 0.5 seconds and y -80. Lane centres are 70 pixels apart from x 125, which puts
// lane 1 at 195 and lane 2 at 265.
TEST(ChartLayoutTest, TimesAndPositionsFollowTicksTemposAndOffsets)
{
    {
        Editor e;
        // Added out of order, so the list below is right only if the layout sorts by time.
        auto late = AddNote(e, 0, 384, 0, 0, NoteType::Tap);
        auto first = AddNote(e, 0, 0, 1, 0, NoteType::Tap);
        auto middle = AddNote(e, 0, 192, 2, 0, NoteType::Tap);
        e.relayout();
        ASSERT_EQ(e.layout.noteList, (sorv::Array<std::shared_ptr<sorv::PlayableNote>>{first, middle, late}));
        EXPECT_EQ(first->time, 0.0);
        EXPECT_EQ(middle->time, 0.5);
        EXPECT_EQ(late->time, 1.0);
        EXPECT_EQ(first->pos, (sorv::Point{195, 0}));
        EXPECT_EQ(middle->pos, (sorv::Point{265, -80}));
        EXPECT_EQ(late->pos, (sorv::Point{125, -160}));
        EXPECT_TRUE(e.modified);
    }
    {
        Editor e;
        auto tempo = AddTempo(e, 1, 0, 60.0);
        auto note = AddNote(e, 1, 192, 0, 0, NoteType::Tap);
        e.relayout();
        // The mark ends one whole note at 120 BPM, 768 / 384 = 2 seconds. The 192 ticks after it
        // run at 60 BPM and take a full second, hence 3.0 for the note.
        EXPECT_EQ(tempo->time, 2.0);
        EXPECT_EQ(tempo->pos, (sorv::Point{475, -320}));
        EXPECT_EQ(note->time, 3.0);
    }
    {
        Editor e;
        e.score.offset = 1.0;
        auto note = AddNote(e, 0, 0, 0, 0, NoteType::Tap);
        e.relayout();
        EXPECT_EQ(note->time, 1.0);
    }
    {
        Editor e;
        auto note = AddNote(e, 0, 100, 0, 0, NoteType::Tap);
        e.relayout();
        // Tick 100 is 41.67 pixels up, and the fraction is cut towards zero: -41, not -42. At zoom
        // 0.5 it is 20.83, giving -20.
        EXPECT_EQ(note->pos.y, -41);
        e.zoom = 0.5;
        e.relayout();
        EXPECT_EQ(note->pos.y, -20);
    }
}

// Notes at equal times must stay in the order they were added, however often the layout runs. An
// unstable sort could swap them between passes and change what is linked or drawn on top.
TEST(ChartLayoutTest, EqualTicksKeepTheirOrderPassAfterPass)
{
    Editor e;
    std::vector<std::shared_ptr<sorv::PlayableNote>> added;
    for (int32 lane = 0; lane < 5; ++lane)
    {
        added.push_back(AddNote(e, 0, 96, lane, 0, NoteType::Tap));
        AddNote(e, 0, 0, lane, 0, NoteType::Tap);
    }
    for (int pass = 0; pass < 3; ++pass)
    {
        e.relayout();
        for (std::size_t i = 0; i < added.size(); ++i)
        {
            // The five notes at tick 0 come first although they were added in between, so those at
            // tick 96 start at index 5.
            EXPECT_EQ(e.layout.noteList[5 + i], added[i]);
        }
    }
}

// A tempo that is zero, negative, not finite or too tiny must not reach a division that turns
// times into infinity or NaN. Such a mark keeps its place in tempoList but gets no entry in
// timeline.marks, so the tempo before it goes on.
TEST(ChartLayoutTest, AnUnusableTempoChangesNothingButIsListed)
{
    const double unusable[] = {0.0, -120.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), 1e-300};
    for (const double bpm : unusable)
    {
        SCOPED_TRACE(bpm);
        Editor e;
        auto mark = AddTempo(e, 1, 0, bpm);
        auto note = AddNote(e, 1, 192, 0, 0, NoteType::Tap);
        e.relayout();
        EXPECT_EQ(e.layout.tempoList.size(), 1u);
        EXPECT_EQ(mark->time, 2.0);
        // Still at 120 BPM: 960 ticks from the start are 2.5 seconds, which scrolls 2.5 * 160 =
        // 400 pixels.
        EXPECT_EQ(note->time, 2.5);
        EXPECT_TRUE(e.layout.timeline.marks.empty());
        EXPECT_EQ(e.scrollY(2.5), -400.0);

        Editor chart;
        chart.score.bpm = bpm;
        auto first = AddNote(chart, 0, 192, 0, 0, NoteType::Tap);
        chart.relayout();
        // An unusable tempo of the chart itself falls back to 120 BPM, so 192 ticks take half a
        // second.
        EXPECT_EQ(first->time, 0.5);
    }
}

// A 3/4 measure is 576 ticks long, so measure 1 starts at 1.5 seconds, while tick 700 of measure 0
// lies at about 1.82. Going through the measures in turn would list the two notes the wrong way
// round: the order has to come from time over the whole chart.
TEST(ChartLayoutTest, ANotePastItsShortenedMeasureTakesItsPlaceInTime)
{
    Editor e;
    e.score.measures[0]->rhythm = std::make_shared<sorv::Rhythm>(3, 4);
    e.score.measures[1]->rhythm = std::make_shared<sorv::Rhythm>(4, 4);
    e.score.updateMeasureLengths();
    auto beyond = AddNote(e, 0, 700, 0, 0, NoteType::Tap);
    auto next = AddNote(e, 1, 0, 1, 0, NoteType::Tap);
    e.relayout();
    ASSERT_EQ(e.layout.noteList.size(), 2u);
    EXPECT_EQ(e.layout.noteList[0], next);
    EXPECT_EQ(e.layout.noteList[1], beyond);
    EXPECT_LT(next->time, beyond->time);
}

struct LinkCase
{
    const char* what;
    // tick (120 BPM: 384 ticks a second), lane, channel, type
    std::vector<std::array<int32, 4>> notes;
    // The index of each note's `next`, -1 for none.
    std::vector<int> next;
};

// Links depend on the note's type. A long note (4) goes to a later note of its lane whatever the
// channel, and a slide (5) to the next note of its channel whatever the lane. A tap (2) starts no
// link, and the next note must be strictly later.
TEST(ChartLayoutTest, LinksFollowTheChainRules)
{
    using T = std::array<int32, 4>;
    // A flick (1 left, 3 right) links only to a flick of its channel less than a second later: 383
    // ticks link, 384 do not. The target must lie in the flick's direction, except in channels 2
    // and 7. In the taken case, the flick at tick 0 passes over the one at 38, which is in the
    // same lane, and takes the one at 77, so the one at 38 finds it taken and stays unlinked.
    const LinkCase cases[] = {
        {"flick left to a smaller lane", {T{0, 3, 0, 1}, T{192, 2, 0, 1}}, {1, -1}},
        {"flick left to a greater lane", {T{0, 2, 0, 1}, T{192, 3, 0, 1}}, {-1, -1}},
        {"flick right to a greater lane", {T{0, 2, 0, 3}, T{192, 3, 0, 1}}, {1, -1}},
        {"channel 2 has no direction", {T{0, 2, 2, 1}, T{192, 3, 2, 1}}, {1, -1}},
        {"channel -2 keeps the direction", {T{0, 2, -2, 1}, T{192, 3, -2, 1}}, {-1, -1}},
        {"channel 7 has no direction", {T{0, 2, 7, 3}, T{192, 1, 7, 3}}, {1, -1}},
        {"another channel", {T{0, 3, 0, 1}, T{192, 2, 1, 1}}, {-1, -1}},
        {"a flick to a tap", {T{0, 3, 0, 1}, T{192, 2, 0, 2}}, {-1, -1}},
        {"flicks a second apart", {T{0, 3, 0, 1}, T{384, 2, 0, 1}}, {-1, -1}},
        {"flicks just under a second apart", {T{0, 3, 0, 1}, T{383, 2, 0, 1}}, {1, -1}},
        {"a taken flick is skipped", {T{0, 4, 0, 1}, T{38, 4, 0, 1}, T{77, 2, 0, 1}}, {2, -1, -1}},
        {"a chain of three flicks", {T{0, 4, 0, 1}, T{38, 3, 0, 1}, T{77, 2, 0, 1}}, {1, 2, -1}},
        {"long to a tap of its lane", {T{0, 1, 0, 4}, T{96, 2, 0, 2}, T{192, 1, 5, 2}}, {2, -1, -1}},
        {"slide to the next note of its channel", {T{0, 1, 3, 5}, T{96, 4, 1, 2}, T{192, 4, 3, 2}}, {2, -1, -1}},
        {"equal times never link", {T{0, 1, 0, 4}, T{0, 1, 0, 5}}, {-1, -1}},
        {"a tap links nothing", {T{0, 1, 0, 2}, T{96, 1, 0, 2}}, {-1, -1}},
    };
    for (const LinkCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Editor e;
        std::vector<std::shared_ptr<sorv::PlayableNote>> notes;
        for (const auto& [tick, lane, channel, type] : c.notes)
        {
            notes.push_back(AddNote(e, 0, tick, lane, channel, type));
        }
        e.relayout();
        for (std::size_t i = 0; i < notes.size(); ++i)
        {
            // Indices refer to the order in which the notes were added, not to noteList.
            EXPECT_EQ(notes[i]->next, c.next[i] < 0 ? nullptr : notes[static_cast<std::size_t>(c.next[i])]) << i;
            // A layout leaves `prev` empty even for a note that others link to, so links can be
            // followed forwards only.
            EXPECT_EQ(notes[i]->prev, nullptr);
        }
    }
}

// A random chart of every kind of rhythm, tempo (unusable ones included),
// offset and zoom.
void FillRandomChart(Editor& e, std::mt19937& random)
{
    const int32 denominators[] = {4, 8, 16, 32, 64};
    const double tempos[] = {0.0, -90.0, std::numeric_limits<double>::quiet_NaN(), 45.5, 120.0, 222.0, 300.0};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    e.score.measures.resize(40);
    for (auto& measure : e.score.measures)
    {
        // Every slot gets its own new measure, which also fills those that resize() added.
        measure = std::make_shared<sorv::Measure>();
        if (random() % 4 == 0)
        {
            measure->rhythm =
                std::make_shared<sorv::Rhythm>(1 + static_cast<int32>(random() % 17), denominators[random() % 5]);
        }
    }
    // Has to come before the ticks are drawn, since their range is taken from the measure's
    // length.
    e.score.updateMeasureLengths();
    e.score.bpm = tempos[random() % 7];
    e.score.offset = unit(random) * 4.0 - 2.0;
    e.score.songOffset = unit(random);
    e.zoom = 0.2 + unit(random) * 4.8;
    for (std::size_t m = 0; m < e.score.measures.size(); ++m)
    {
        // Lengths are in whole notes of 768 ticks. Even the shortest rhythm, 1/64, gives 12, so
        // the remainder below never divides by zero, and each note falls inside its measure.
        const int32 ticks = static_cast<int32>(e.score.measures[m]->length * 768);
        for (int n = static_cast<int>(random() % 12); n > 0; --n)
        {
            const int32 tick = static_cast<int32>(random() % static_cast<unsigned>(ticks));
            if (random() % 5 == 0)
            {
                AddTempo(e, m, tick, tempos[random() % 7]);
            }
            else
            {
                AddNote(e, m, tick, static_cast<int32>(random() % 5), static_cast<int32>(random() % 4),
                        1 + static_cast<int32>(random() % 5));
            }
        }
    }
}

TEST(ChartLayoutTest, OverRandomChartsTheScrollMeetsEveryNoteAndStaysContinuous)
{
    // A fixed seed repeats the same numbers on every run, so the chart number in the trace is
    // enough to find a failing chart again.
    std::mt19937 random(2026);
    for (int chart = 0; chart < 200; ++chart)
    {
        SCOPED_TRACE(chart);
        Editor e;
        FillRandomChart(e, random);
        e.relayout();

        // Each insertion must be new, and the final size must equal the number of notes held by
        // the measures. Together these show that no note is lost, listed twice or put in both
        // lists.
        std::set<const sorv::Note*> listed;
        std::size_t held = 0;
        for (const auto& measure : e.score.measures)
        {
            held += measure->notes.size();
        }
        // Starts at minus infinity because a negative offset can put the first notes before time
        // 0.
        double previous = -std::numeric_limits<double>::infinity();
        for (const auto& note : e.layout.noteList)
        {
            EXPECT_TRUE(listed.insert(note.get()).second);
            EXPECT_EQ(note->prev, nullptr);
            ASSERT_TRUE(std::isfinite(note->time));
            EXPECT_GE(note->time, previous);
            previous = note->time;
            const double scroll = e.scrollY(note->time);
            ASSERT_TRUE(std::isfinite(scroll));
            // A position is a whole pixel while the scroll is not, so the two may differ by less
            // than one pixel.
            EXPECT_LT(std::abs(scroll - note->pos.y), 1.0) << note->time;
        }
        for (const auto& tempo : e.layout.tempoList)
        {
            EXPECT_TRUE(listed.insert(tempo.get()).second);
            ASSERT_TRUE(std::isfinite(tempo->time));
        }
        EXPECT_EQ(listed.size(), held);
        for (const TempoMark& mark : e.layout.timeline.marks)
        {
            // The largest time below the mark still scrolls at the old tempo. Both sides must
            // agree, or the chart would jump when playback passes the mark.
            const double before = e.scrollY(std::nextafter(mark.time, -1e300));
            EXPECT_NEAR(before, e.scrollY(mark.time), 1e-6) << mark.time;
            // At its own time the mark is already in force, so the scroll is exactly its y, with
            // no rounding.
            EXPECT_EQ(e.scrollY(mark.time), mark.y);
        }
    }
}

TEST(ChartLayoutTest, ScrollFollowsTheChartTempoWithoutMarks)
{
    Editor e;
    e.relayout();
    EXPECT_EQ(e.scrollY(1.5), -240.0);
    EXPECT_EQ(e.scrollY(0.0), 0.0);
}

// Converting a double that does not fit to int32 is undefined in C++, so positions have to be
// limited first. The rhythm of measure 1 is about 5.4e8 whole notes, some 8.6e11 pixels at zoom 5,
// far outside that range.
TEST(ChartLayoutTest, HugeRhythmsStayFiniteAndInRange)
{
    Editor e;
    e.score.measures[1]->rhythm = std::make_shared<sorv::Rhythm>(2147483647, 4);
    e.score.measures[2]->rhythm = std::make_shared<sorv::Rhythm>(1, 4);
    e.score.updateMeasureLengths();
    auto far = AddNote(e, 3, 0, 0, 0, NoteType::Tap);
    auto tempo = AddTempo(e, 5, 0, 200.0);
    e.zoom = 5.0;
    e.relayout();
    EXPECT_EQ(far->pos.y, std::numeric_limits<int32>::min());
    EXPECT_TRUE(std::isfinite(far->time));
    EXPECT_TRUE(std::isfinite(e.scrollY(far->time)));
    EXPECT_TRUE(std::isfinite(e.scrollY(tempo->time + 1e6)));
    // The spans keep the full value as a double, and only the notes' pixel positions are limited.
    EXPECT_LT(e.layout.spans[2].bottomY, -1e11);

    // Lengths no rhythm gives, set on the model directly.
    for (const auto& measure : e.score.measures)
    {
        // No updateMeasureLengths() follows, as it would work the lengths out from the rhythms
        // again.
        measure->length = 1e300;
    }
    // A NaN spreads through every sum it enters, so the scroll has to stay finite even with one
    // among the lengths.
    e.score.measures[7]->length = std::numeric_limits<double>::quiet_NaN();
    e.relayout();
    EXPECT_TRUE(std::isfinite(far->time));
    EXPECT_TRUE(std::isfinite(e.scrollY(1e9)));
}

} // namespace
