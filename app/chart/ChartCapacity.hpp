#pragma once
// What the chart file can hold, so that the writer and the editor apply one
// rule: a note on a note line of its measure, a tempo change on a position
// of the "#ChangeBPM" tag, header text on its one tag line up to its first
// ",". The writer leaves out whatever these refuse.

#include "app/chart/PlayableNote.hpp"
#include "app/chart/ScoreHeader.hpp"
#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

#include <memory>

namespace sorv {

// What a chart file could not hold of a chart.
struct ChartLoss
{
    int32 notes = 0;
    int32 tempoChanges = 0;
    // Header fields written shorter than the chart holds them.
    int32 headerFields = 0;

    bool none() const { return notes == 0 && tempoChanges == 0 && headerFields == 0; }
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

// Why a header field's tag line cannot hold a value, if it cannot.
enum class HeaderFit
{
    Fits,
    // The reader keeps a tag's first argument only.
    Comma,
    // A line break would end the tag line.
    LineBreak,
    // Longer than a line holds, with the field's shortest tag.
    TooLong,
};
HeaderFit HeaderValueFit(const ScoreHeader::Field& field, StringView value);

// The tag line the writer gives a field: the value without line breaks, up
// to its first ",", with the written tag or, where that makes the line too
// long, the short one, cut to the line's limit. Empty when nothing is left.
String HeaderLine(const ScoreHeader::Field& field, StringView value);

} // namespace sorv
