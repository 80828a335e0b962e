/*
 * Turns a score into the lists, times and positions that drawing and editing read. The notes of
 * each measure are sorted by tick and then gathered into one list by absolute tick, which a single
 * walk turns into seconds and chart coordinates while it collects the tempo marks. Link search
 * needs that finished list, so it runs afterwards, and the measures' extents come last. The pass
 * writes into the score as well: note order, times, positions and links change in place. Its
 * working arrays are cleared before each use but keep their memory.
 */
#include "app/editor/ChartLayout.hpp"

#include "app/chart/Ticks.hpp"
#include "app/editor/NoteLinks.hpp"
#include "app/editor/Tempo.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <vector>

namespace fumenta {

using sorv::ChangeTempo;
using sorv::int32;
using sorv::int64;
using sorv::Note;
using sorv::PlayableNote;

namespace {

using Placed = ChartLayout::PlacedNote;

// Notes ahead of the one at hand whose memory a pass asks for.
constexpr std::size_t PrefetchDistance = 16;

// Far beyond the 1.6e15 ticks that 999 of the longest measures a reader
// accepts make, and far from int64's end.
constexpr int64 MostTicks = int64{1} << 60;

// length x 768 truncated toward zero.
int64 MeasureTickCount(double length)
{
    const double ticks = length * static_cast<double>(sorv::TicksPerWholeNote);
    // Written as a negation so that NaN also ends here; `ticks <= 0.0` would let it through to the
    // integer cast. A length of 0.75 gives 576 ticks.
    if (!(ticks > 0.0))
    {
        return 0;
    }
    // The bound is tested before the cast, because converting a double outside the int64 range is
    // undefined; an infinite length ends at MostTicks.
    return ticks >= static_cast<double>(MostTicks) ? MostTicks : static_cast<int64>(ticks);
}

// Stable: equal ticks keep their order. The keys (tick, then place) sort as
// plain integers in buffers kept for the next measure and pass, which costs
// far less than moving the notes' pointers about.
void SortByTick(sorv::Array<std::shared_ptr<Note>>& notes, ChartLayout::Scratch& scratch)
{
    const auto byTick = [](const std::shared_ptr<Note>& a, const std::shared_ptr<Note>& b)
    { return a->tick < b->tick; };
    if (std::is_sorted(notes.begin(), notes.end(), byTick))
    {
        return;
    }
    std::vector<sorv::uint64>& keys = scratch.sortKeys;
    keys.clear();
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        // Adding 2^31 maps the int32 range onto 0 to 2^32 - 1, so negative ticks still sort first
        // as unsigned numbers: -1 becomes 0x7FFFFFFF and 0 becomes 0x80000000. The index in the
        // low half breaks ties, which makes the unstable std::sort below act as a stable one.
        const auto biasedTick = static_cast<sorv::uint64>(static_cast<sorv::int64>(notes[i]->tick) + (int64{1} << 31));
        keys.push_back(biasedTick << 32 | i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::shared_ptr<Note>>& sorted = scratch.sortedNotes;
    sorted.clear();
    for (const sorv::uint64 key : keys)
    {
        // The low 32 bits are the note's old index. Each move leaves an empty pointer behind, so
        // the list is unusable until the loop below has refilled it.
        sorted.push_back(std::move(notes[key & 0xFFFFFFFFu]));
    }
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        notes[i] = std::move(sorted[i]);
    }
}

// Each entry keeps the address of the shared pointer inside its measure's array. A measure is
// therefore sorted before its notes are listed, and no measure's notes may be added, removed or
// reordered until the pass is done with the entries.
void NotesInTickOrder(sorv::Score& score, ChartLayout::Scratch& scratch)
{
    std::vector<Placed>& placed = scratch.placed;
    placed.clear();
    std::size_t count = 0;
    for (const auto& measure : score.measures)
    {
        count += measure->notes.size();
    }
    placed.reserve(count);
    int64 measureStart = 0;
    for (const auto& measure : score.measures)
    {
        SortByTick(measure->notes, scratch);
        for (const auto& note : measure->notes)
        {
            placed.push_back({measureStart + note->tick, note.get(), &note});
        }
        // Clamping at every step keeps the sum within int64: both terms are at most 2^60.
        measureStart = std::min(measureStart + MeasureTickCount(measure->length), MostTicks);
    }
    const auto byTick = [](const Placed& a, const Placed& b) { return a.absoluteTick < b.absoluteTick; };
    if (!std::is_sorted(placed.begin(), placed.end(), byTick))
    {
        // Needed when a tick lies past its measure's end. With a first measure of 384 ticks, its
        // note at tick 400 must follow the second measure's note at tick 0, which lies at 384.
        std::stable_sort(placed.begin(), placed.end(), byTick);
    }
}

} // namespace

void LayOutChart(sorv::Score& score, const ChartGeometry& geometry, double zoom, ChartLayout& layout)
{
    ++layout.passes;
    layout.noteList.clear();
    layout.tempoList.clear();
    ChartLayout::Scratch& scratch = layout.scratch;
    NotesInTickOrder(score, scratch);
    const std::vector<Placed>& placed = scratch.placed;
    layout.noteList.reserve(placed.size());
    std::vector<LinkFacts>& facts = scratch.facts;
    facts.clear();
    std::vector<int32>& noteYs = scratch.noteYs;
    noteYs.clear();
    const double pixelsPerBeat = geometry.pixelsPerBeat(zoom);
    Timeline& timeline = layout.timeline;
    // The time of tick 0, from which the first tempo segment starts.
    timeline.start = score.offset - score.songOffset;
    timeline.bpm = ChartTempo(score.bpm);
    timeline.pixelsPerBeat = pixelsPerBeat;
    timeline.marks.clear();

    // Time runs linearly from the last usable tempo mark (or the start).
    double segmentTime = timeline.start;
    double segmentTick = 0.0;
    double tempo = timeline.bpm;
    for (std::size_t i = 0; i < placed.size(); ++i)
    {
        const Placed& p = placed[i];
        // The notes lie about the chart's memory, one or two cache lines
        // each: fetching ahead keeps the pass from waiting on each one.
        if (i + PrefetchDistance < placed.size())
        {
            const auto* ahead = reinterpret_cast<const char*>(placed[i + PrefetchDistance].note);
            __builtin_prefetch(ahead, 1);
            __builtin_prefetch(ahead + 64, 1);
        }
        const double tick = static_cast<double>(p.absoluteTick);
        // At tempo 120, a note 384 ticks into the segment is 2 beats or 1 second after its start.
        // A tempo mark gets its own time here too, still at the tempo before it.
        p.note->time = segmentTime + (tick - segmentTick) / sorv::TicksPerBeat * 60.0 / tempo;
        // Later notes have smaller y: at 80 pixels per beat, tick 384 lies at -160.
        const int32 y = sorv::SaturatedInt32(pixelsPerBeat * (tick / -sorv::TicksPerBeat));
        if (typeid(*p.note) == typeid(PlayableNote))
        {
            auto* note = static_cast<PlayableNote*>(p.note);
            note->pos = {geometry.laneCentre(note->endLane), y};
            note->prev.reset();
            // The facts, noteYs and noteList grow together, so one index means the same note in
            // all three and in the partners found below.
            facts.push_back({note->time, note->channel, note->endLane, note->type});
            noteYs.push_back(y);
            layout.noteList.push_back(std::static_pointer_cast<PlayableNote>(*p.owner));
        }
        else if (typeid(*p.note) == typeid(ChangeTempo))
        {
            auto* change = static_cast<ChangeTempo*>(p.note);
            change->pos = {geometry.tempoCentre(), y};
            // An unusable mark is still placed and listed, but the time keeps running at the
            // previous tempo.
            if (IsUsableTempo(change->bpm))
            {
                segmentTime = change->time;
                segmentTick = tick;
                tempo = change->bpm;
                timeline.marks.push_back({change->time, static_cast<double>(y), change->bpm});
            }
            layout.tempoList.push_back(std::static_pointer_cast<ChangeTempo>(*p.owner));
        }
    }
    // Links, and how far up the links of the notes so far reach.
    FindLinks(facts, scratch.links);
    const std::vector<std::size_t>& partners = scratch.links.partners;
    layout.linkReach.resize(layout.noteList.size());
    // The maximum stands for no link so far. Since y falls up the chart, the running minimum never
    // rises: links ending at -160 and then -320 leave -320 for the notes after them.
    int32 reach = std::numeric_limits<int32>::max();
    for (std::size_t i = 0; i < layout.noteList.size(); ++i)
    {
        if (i + PrefetchDistance < layout.noteList.size())
        {
            __builtin_prefetch(&layout.noteList[i + PrefetchDistance]->next, 1);
        }
        std::shared_ptr<PlayableNote>& next = layout.noteList[i]->next;
        if (partners[i] == NoLink)
        {
            next.reset();
        }
        else
        {
            const std::shared_ptr<PlayableNote>& partner = layout.noteList[partners[i]];
            // An unchanged link is left alone, which saves updating the reference counts on each
            // pass.
            if (next != partner)
            {
                next = partner;
            }
            reach = std::min(reach, noteYs[partners[i]]);
        }
        layout.linkReach[i] = reach;
    }

    sorv::Array<double> lengths;
    lengths.reserve(score.measures.size());
    for (const auto& measure : score.measures)
    {
        lengths.push_back(measure->length);
    }
    layout.spans = MeasureSpans(lengths, pixelsPerBeat);
}

} // namespace fumenta
