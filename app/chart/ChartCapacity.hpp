#pragma once
// What the chart file can hold, so that the writer and the editor apply one
// rule: a note on a note line of its measure, a tempo change on a position
// of the "#ChangeBPM" tag. The writer leaves out whatever these refuse.

#include "app/chart/PlayableNote.hpp"
#include "engine/core/Types.hpp"

#include <memory>

namespace sorv {

// What a chart file could not hold of a chart.
struct ChartLoss
{
    int32 notes = 0;
    int32 tempoChanges = 0;

    bool none() const { return notes == 0 && tempoChanges == 0; }
    friend bool operator==(const ChartLoss&, const ChartLoss&) = default;
};

// The position is a measure index plus a fraction of a whole note, so it
// names no tick past the first whole note of a measure.
bool FileHoldsTempoChange(int32 tick);

// A note the writer can put on some line: a valid type and channel, and a
// tick the reader gives the measure's slots (below length x 768; a note
// left there when its measure was shortened falls on no slot).
bool IsWritableNote(const PlayableNote& note, double measureLength);

// Writable, and a line of at most 300 code units holds it. Past about four
// and a half whole notes some ticks of the finest grids fit on no line.
bool FileHoldsNote(int32 measure, double measureLength, const std::shared_ptr<PlayableNote>& note);

} // namespace sorv
