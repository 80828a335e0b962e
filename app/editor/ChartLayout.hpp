#pragma once
// The layout pass: every playable note and tempo change of the chart in
// time order with its time in seconds and its place on the chart plane,
// the note links, the tempo timeline and the measures' extents.

#include "app/chart/ChangeTempo.hpp"
#include "app/chart/PlayableNote.hpp"
#include "app/chart/Score.hpp"
#include "app/editor/ChartGeometry.hpp"
#include "app/editor/MeasureGrid.hpp"
#include "app/editor/NoteLinks.hpp"
#include "app/editor/Timeline.hpp"
#include "engine/core/Array.hpp"

#include <memory>
#include <vector>

namespace fumenta {

struct ChartLayout
{
    sorv::Array<std::shared_ptr<sorv::PlayableNote>> noteList;
    sorv::Array<std::shared_ptr<sorv::ChangeTempo>> tempoList;
    Timeline timeline;
    sorv::Array<MeasureSpan> spans;
    // linkReach[i]: the smallest y that a link of notes 0..i reaches, so
    // that drawing finds the links that cross the view from below it.
    sorv::Array<sorv::int32> linkReach;
    // Counts the passes, so that whoever keeps an index into the lists
    // knows when it went stale.
    sorv::uint64 passes = 0;

    // The pass's working arrays, kept for the next pass.
    struct PlacedNote
    {
        sorv::int64 absoluteTick;
        sorv::Note* note;
        const std::shared_ptr<sorv::Note>* owner;
    };
    struct Scratch
    {
        std::vector<PlacedNote> placed;
        std::vector<LinkFacts> facts;
        std::vector<sorv::int32> noteYs;
        LinkSearch links;
        std::vector<sorv::uint64> sortKeys;
        std::vector<std::shared_ptr<sorv::Note>> sortedNotes;
    };
    Scratch scratch;
};

// Sorts each measure's notes by tick (stably, so that equal ticks keep
// their order and the file saves the same pass after pass), then lays the
// chart out. Notes are ordered by their absolute tick (measure starts in
// 64 bits); a note whose tick lies past its measure's end (its rhythm was
// shortened) takes its place among the next measure's notes, so times never
// run backwards. Time from tick: seconds at the tempo in force since the
// last usable mark. y = -ticks / 192 beats x pixels per beat, truncated
// toward zero and kept in the int32 range. Notes of another kind than
// PlayableNote and ChangeTempo are ignored. Each playable note's `next` is
// its link (NoteLinks.hpp) and every `prev` is empty.
void LayOutChart(sorv::Score& score, const ChartGeometry& geometry, double zoom, ChartLayout& layout);

} // namespace fumenta
