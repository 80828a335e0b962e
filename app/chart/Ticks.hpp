#pragma once
// The tick grid: 768 ticks per whole note, so a quarter-note beat is 192.

#include "engine/core/Types.hpp"

namespace sorv {

inline constexpr int32 TicksPerWholeNote = 768;

// The tick of a note at `position` (a fraction of the measure) in a measure
// of `length` whole notes: length x position x 768, truncated toward zero.
// Before truncating, the product is nudged away from zero by far less than a
// tick, which lets go the floating-point error of the product alone: 25/36
// of a 3/4 measure is tick 400, not 399, while 2/10 of 4/4 (153.6) stays 153.
// Values beyond the int32 range saturate; NaN gives 0.
int32 TickAt(double length, double position);

// A measure's tick count: length x 768 truncated toward zero, saturated to
// 0..int32 max (768 for 4/4, 576 for 3/4, 12 for 1/64).
int32 MeasureTicks(double length);

// Truncates toward zero into the int32 range; NaN gives 0.
int32 SaturatedInt32(double value);

} // namespace sorv
