// Charts written and read back many times over: nothing may move or vanish.
#include "app/chart/ChartWriter.hpp"

#include "tests/chart/ChartTestSupport.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace sorv;
using namespace sorv::test;

namespace {

constexpr int32 EditorDivisions[] = {4, 8, 16, 32, 64, 12, 24, 48};

struct Signature
{
    int32 numerator;
    int32 denominator;
};

Array<Signature> AllowedRhythms()
{
    Array<Signature> rhythms;
    for (const int32 d : {4, 8, 16, 32, 64})
    {
        for (int32 n = 1; n <= 2 * d; ++n)
        {
            rhythms.push_back({n, d});
        }
    }
    return rhythms;
}

int32 Digits(int32 value)
{
    return static_cast<int32>(std::to_string(value).size());
}

// Whether a note line of at most 300 units can hold a lone note at `tick`
// of a measure of `ticks` ticks: some slot c of s slots starts at the tick.
bool OneLineHolds(int32 ticks, int32 tick, int32 channel, int32 measure)
{
    const int32 maxSlots = 300 - (7 + Digits(channel) + Digits(measure));
    for (int64 slots = 1; slots <= maxSlots; ++slots)
    {
        const int64 slot = (int64(tick) * slots + ticks - 1) / ticks;
        if (slot < slots && ticks * slot / slots == tick)
        {
            return true;
        }
    }
    return false;
}

Array<NoteRecord> Sorted(Array<NoteRecord> records)
{
    std::sort(records.begin(), records.end());
    return records;
}

// Equal charts in every field that a file holds, note order included.
void ExpectSameCharts(const Score& a, const Score& b, const char* what)
{
    ASSERT_EQ(a.measures.size(), b.measures.size()) << what;
    EXPECT_EQ(a.header, b.header) << what;
    for (std::size_t i = 0; i < a.measures.size(); ++i)
    {
        const Measure& x = *a.measures[i];
        const Measure& y = *b.measures[i];
        ASSERT_EQ(bool(x.rhythm), bool(y.rhythm)) << what << " measure " << i;
        if (x.rhythm)
        {
            EXPECT_EQ(x.rhythm->toString(), y.rhythm->toString()) << what << " measure " << i;
        }
        EXPECT_EQ(x.length, y.length) << what << " measure " << i;
        ASSERT_EQ(Records(x), Records(y)) << what << " measure " << i;
    }
}

constexpr int32 MeasuresPerChart = 992;

// A chart as the editor makes it: each measure on one of the editor's grids
// in one of the allowed rhythms, notes of every kind on several channels and
// lanes, tempo changes at any tick. Charts 0 and 1 together hold every
// pairing of rhythm and grid.
Score EditorChart(std::mt19937& random, int32 chart)
{
    const Array<Signature> rhythms = AllowedRhythms();
    const double tempos[] = {120.0, 150.5, 180.5, 60.0, 1.0 / 3.0, 333.33333, 97.123456789, 0.0, -15.0, 1e7};
    Score score;
    score.header.title = u"Round trip";
    score.header.bpm = u"150.5";
    const std::size_t pairings = rhythms.size() * std::size(EditorDivisions);
    EXPECT_TRUE(score.ensureMeasure(MeasuresPerChart - 1));
    Signature previous{4, 4};
    for (int32 i = 0; i < MeasuresPerChart; ++i)
    {
        Measure& measure = *score.measures[static_cast<std::size_t>(i)];
        const std::size_t pairing = (static_cast<std::size_t>(chart) * MeasuresPerChart + i) % pairings;
        const Signature rhythm = rhythms[pairing % rhythms.size()];
        const int32 division = EditorDivisions[pairing / rhythms.size()];
        // A measure repeating the rhythm before it sometimes inherits it.
        if (rhythm.numerator != previous.numerator || rhythm.denominator != previous.denominator || random() % 2 == 0)
        {
            measure.rhythm = std::make_shared<Rhythm>(rhythm.numerator, rhythm.denominator);
        }
        previous = rhythm;
        const int32 ticks = 768 * rhythm.numerator / rhythm.denominator;
        const int32 step = 768 / division;
        const int32 lines = (ticks + step - 1) / step;
        const int32 count = static_cast<int32>(random() % 13);
        for (int32 n = 0; n < count; ++n)
        {
            const int32 tick = static_cast<int32>(random() % static_cast<uint32>(lines)) * step;
            const int32 channel = static_cast<int32>(random() % 4);
            if (!OneLineHolds(ticks, tick, channel, i))
            {
                continue; // no chart line can hold it; see NoteThatNoLineCanHold...
            }
            const int32 type = 1 + static_cast<int32>(random() % 5);
            const int32 start = static_cast<int32>(random() % 5);
            const int32 end = random() % 3 == 0 ? start : static_cast<int32>(random() % 5);
            measure.notes.push_back(std::make_shared<PlayableNote>(tick, start, end, channel, type));
        }
        while (random() % 5 == 0)
        {
            measure.notes.push_back(std::make_shared<ChangeTempo>(static_cast<int32>(random() % 768),
                                                                  tempos[random() % std::size(tempos)]));
        }
    }
    score.updateMeasureLengths();
    return score;
}

// Note lines as a file may hold them: any slot count that leaves room for
// the lane digits of the notes, in measures of allowed and decimal rhythms.
Array<String> RandomNoteLines(std::mt19937& random)
{
    const char16_t* rhythms[] = {u"4/4", u"3/4", u"7/8", u"127/64", u"1/64", u"5/16", u"0.3", u"1.5", u"0.123456789"};
    Array<String> lines;
    for (int32 measure = 0; measure < 999; measure += 1 + static_cast<int32>(random() % 3))
    {
        if (random() % 3 == 0)
        {
            lines.push_back(FormatWith(u"#MEASURE {},{}", measure, rhythms[random() % std::size(rhythms)]));
        }
        for (int32 line = static_cast<int32>(random() % 3); line > 0; --line)
        {
            const int32 channel = static_cast<int32>(random() % 12);
            const String prefix = FormatWith(u"#{},{}:", channel, measure);
            const int32 room = 300 - static_cast<int32>(prefix.size()) - 2; // two colons
            const int32 slots = 1 + static_cast<int32>(random() % static_cast<uint32>(room - 2));
            const int32 maxNotes = std::min(slots, (room - slots) / 2);
            const int32 notes = 1 + static_cast<int32>(random() % static_cast<uint32>(maxNotes));
            String types(static_cast<std::size_t>(slots), u'0');
            for (int32 n = 0; n < notes; ++n)
            {
                types[random() % static_cast<uint32>(slots)] = static_cast<char16_t>(u'1' + random() % 5);
            }
            String starts;
            String ends;
            for (const char16_t type : types)
            {
                if (type != u'0')
                {
                    starts.push_back(static_cast<char16_t>(u'0' + random() % 10));
                    ends.push_back(static_cast<char16_t>(u'0' + random() % 10));
                }
            }
            lines.push_back(prefix + types + u":" + starts + u":" + ends);
        }
    }
    return lines;
}

} // namespace

TEST(ChartRoundTrip, EditorChartsSurviveSaveLoadSave)
{
    LogCapture log; // keeps the reader's progress lines out of the output
    std::mt19937 random(20160812);
    static_assert(2 * MeasuresPerChart >= 248 * std::size(EditorDivisions));
    for (int32 round = 0; round < 3; ++round)
    {
        const Score original = EditorChart(random, round);
        const Array<String> first = WriteChartLines(original);
        for (const String& line : first)
        {
            ASSERT_LE(line.size(), 300u) << line.narrow();
        }
        const Score loaded = ReadChartLines(first);
        EXPECT_TRUE(loaded.errors.empty());
        const Array<String> second = WriteChartLines(loaded);
        ASSERT_EQ(second, first) << "round " << round;
        ExpectSameCharts(ReadChartLines(second), loaded, "second load");

        // The loaded chart holds what the editor made; only the order of the
        // notes within a measure follows the lines written.
        ASSERT_EQ(loaded.measures.size(), original.measures.size());
        for (std::size_t i = 0; i < original.measures.size(); ++i)
        {
            const Measure& made = *original.measures[i];
            const Measure& read = *loaded.measures[i];
            EXPECT_EQ(read.length, made.length) << "measure " << i;
            ASSERT_EQ(bool(read.rhythm), bool(made.rhythm)) << "measure " << i;
            if (made.rhythm)
            {
                EXPECT_EQ(read.rhythm->toString(), made.rhythm->toString()) << "measure " << i;
            }
            ASSERT_EQ(Sorted(Records(read)), Sorted(Records(made))) << "round " << round << " measure " << i;
        }

        // The same through files: save, open, save gives the same bytes.
        if (round > 0)
        {
            continue;
        }
        const std::filesystem::path folder = NewScratchFolder();
        Score saved = original;
        ASSERT_TRUE(saved.save(PathText(folder / "first.txt")));
        Score opened(PathText(folder / "first.txt"));
        ExpectSameCharts(opened, loaded, "opened");
        ASSERT_TRUE(opened.save(PathText(folder / "second.txt")));
        EXPECT_EQ(ReadFileBytes(folder / "second.txt"), ReadFileBytes(folder / "first.txt"));
    }
}

TEST(ChartRoundTrip, NoteLinesOfAnySlotCountKeepTheirTicks)
{
    LogCapture log;
    std::mt19937 random(768);
    for (int32 round = 0; round < 4; ++round)
    {
        const Array<String> lines = RandomNoteLines(random);
        const Score loaded = ReadChartLines(lines);
        ASSERT_TRUE(loaded.errors.empty());
        const Score reloaded = ReadChartLines(WriteChartLines(loaded));
        ASSERT_EQ(reloaded.measures.size(), loaded.measures.size());
        for (std::size_t i = 0; i < loaded.measures.size(); ++i)
        {
            ASSERT_EQ(reloaded.measures[i]->length, loaded.measures[i]->length) << "measure " << i;
            ASSERT_EQ(Sorted(Records(*reloaded.measures[i])), Sorted(Records(*loaded.measures[i])))
                << "round " << round << " measure " << i;
        }
    }
}
