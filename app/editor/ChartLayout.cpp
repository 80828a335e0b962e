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

constexpr double TicksPerBeat = 192.0;

struct Placed
{
    int64 absoluteTick;
    Note* note;
    const std::shared_ptr<Note>* owner;
};

// Far beyond the 1.6e15 ticks that 999 of the longest measures a reader
// accepts make, and far from int64's end.
constexpr int64 MostTicks = int64{1} << 60;

// length x 768 truncated toward zero.
int64 MeasureTickCount(double length)
{
    const double ticks = length * static_cast<double>(sorv::TicksPerWholeNote);
    if (!(ticks > 0.0))
    {
        return 0;
    }
    return ticks >= static_cast<double>(MostTicks) ? MostTicks : static_cast<int64>(ticks);
}

std::vector<Placed> NotesInTickOrder(sorv::Score& score)
{
    std::vector<Placed> placed;
    int64 measureStart = 0;
    for (const auto& measure : score.measures)
    {
        std::stable_sort(measure->notes.begin(), measure->notes.end(),
                         [](const auto& a, const auto& b) { return a->tick < b->tick; });
        for (const auto& note : measure->notes)
        {
            placed.push_back({measureStart + note->tick, note.get(), &note});
        }
        measureStart = std::min(measureStart + MeasureTickCount(measure->length), MostTicks);
    }
    const auto byTick = [](const Placed& a, const Placed& b) { return a.absoluteTick < b.absoluteTick; };
    if (!std::is_sorted(placed.begin(), placed.end(), byTick))
    {
        std::stable_sort(placed.begin(), placed.end(), byTick);
    }
    return placed;
}

} // namespace

void LayOutChart(sorv::Score& score, const ChartGeometry& geometry, double zoom, ChartLayout& layout)
{
    layout.noteList.clear();
    layout.tempoList.clear();
    const double pixelsPerBeat = geometry.pixelsPerBeat(zoom);
    Timeline& timeline = layout.timeline;
    timeline.start = score.offset - score.songOffset;
    timeline.bpm = ChartTempo(score.bpm);
    timeline.pixelsPerBeat = pixelsPerBeat;
    timeline.marks.clear();

    // Time runs linearly from the last usable tempo mark (or the start).
    double segmentTime = timeline.start;
    double segmentTick = 0.0;
    double tempo = timeline.bpm;
    for (const Placed& p : NotesInTickOrder(score))
    {
        const double tick = static_cast<double>(p.absoluteTick);
        p.note->time = segmentTime + (tick - segmentTick) / TicksPerBeat * 60.0 / tempo;
        const int32 y = sorv::SaturatedInt32(pixelsPerBeat * (tick / -TicksPerBeat));
        if (typeid(*p.note) == typeid(PlayableNote))
        {
            p.note->pos = {geometry.laneCentre(static_cast<PlayableNote*>(p.note)->endLane), y};
            layout.noteList.push_back(std::static_pointer_cast<PlayableNote>(*p.owner));
        }
        else if (typeid(*p.note) == typeid(ChangeTempo))
        {
            auto* change = static_cast<ChangeTempo*>(p.note);
            change->pos = {geometry.tempoCentre(), y};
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
    LinkNotes(layout.noteList);

    layout.linkReach.resize(layout.noteList.size());
    int32 reach = std::numeric_limits<int32>::max();
    for (std::size_t i = 0; i < layout.noteList.size(); ++i)
    {
        if (const auto& next = layout.noteList[i]->next)
        {
            reach = std::min(reach, next->pos.y);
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
