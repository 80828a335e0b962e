#pragma once
// The two kinds of chart line that mean something; every other line is
// ignored. Both are matched on the whole line, as the patterns
//   tag:   ^(?:#|@)([A-Za-z]\S+)\s?(.*)$
//   notes: ^#([0-9]+),([0-9]+):([0-9]+):?([0-9]*):?([0-9]*)$
// of ECMAScript regular expressions would match them. No line longer than
// MaxChartLineLength is a note line: the reader turns those down anyway.

#include "app/chart/DigitMasks.hpp"
#include "engine/core/String.hpp"

#include <optional>

namespace sorv {

// A chart line holds at most this many UTF-16 code units.
inline constexpr std::size_t MaxChartLineLength = 300;

struct TagLine
{
    // As written; callers compare it upper-cased.
    StringView name;
    // The rest of the line after at most one blank, verbatim.
    StringView arguments;
};

struct NoteLine
{
    // Base 10, saturated to the int32 range.
    int32 channel = 0;
    int32 measure = 0;
    // One digit per slot of the measure.
    StringView types;
    // One digit per note (a non-zero type digit), in slot order.
    StringView starts;
    StringView ends;
    // Bit i set where types[i] is not "0", that is, where slot i holds a note.
    DigitMasks::RunBits noteSlots{};
};

std::optional<TagLine> MatchTagLine(StringView line);
// Fills `notes` only for a note line.
[[nodiscard]] bool MatchNoteLine(StringView line, NoteLine& notes);

} // namespace sorv
