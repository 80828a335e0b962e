#pragma once
// The chart text of a Score, line by line: header tag lines, an empty line,
// then per measure its rhythm line, tempo lines and note lines. Everything
// written reads back to the same chart; what the format cannot hold (a note
// that fits on no line of the reader's limit, a tempo change past the first
// whole note of a measure) is left out with a log line and counted.

#include "app/chart/ChartCapacity.hpp"
#include "app/chart/Rhythm.hpp"
#include "app/chart/Score.hpp"
#include "engine/core/Array.hpp"
#include "engine/core/String.hpp"

namespace sorv {

// The lines without their line ends; `leftOut` counts what they could not
// hold.
Array<String> WriteChartLines(const Score& score, ChartLoss& leftOut);
// The same for a caller that needs only the lines.
Array<String> WriteChartLines(const Score& score);

// A rhythm as the reader accepts it and reads back to the same length: n/d
// with d one of 4, 8, 16, 32, 64 when there is such a form (1/1 is 4/4, 3/2
// is 6/4), else the decimal form (3/10 is 0.3).
String RhythmText(const Rhythm& rhythm);

} // namespace sorv
