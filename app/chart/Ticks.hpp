#pragma once
// The tick grid: 768 ticks per whole note, so a quarter-note beat is 192.
// TickAt and SaturatedInt32 are inline, as the reader calls them per note.

#include "engine/core/Types.hpp"

#include <cmath>
#include <limits>

namespace sorv {

inline constexpr int32 TicksPerWholeNote = 768;
// A beat is a quarter note.
inline constexpr int32 TicksPerBeat = TicksPerWholeNote / 4;

// Truncates toward zero into the int32 range; NaN gives 0.
inline int32 SaturatedInt32(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    if (value >= 2147483647.0)
    {
        return std::numeric_limits<int32>::max();
    }
    if (value <= -2147483648.0)
    {
        return std::numeric_limits<int32>::min();
    }
    return static_cast<int32>(value);
}

// The tick of a note at `position` (a fraction of the measure) in a measure
// of `length` whole notes: length x position x 768, truncated toward zero.
// Before truncating, the product is nudged away from zero by far less than a
// tick, which lets go the floating-point error of the product alone: 25/36
// of a 3/4 measure is tick 400, not 399, while 2/10 of 4/4 (153.6) stays 153.
// Values beyond the int32 range saturate; NaN gives 0.
inline int32 TickAt(double length, double position)
{
    // About 5.7e-14 of the value: a hundred times the error that the three
    // roundings of length x position x 768 can make, and still far below a
    // tick for every measure a chart can hold.
    constexpr double productTolerance = 0x1p-44;
    const double product = length * position * static_cast<double>(TicksPerWholeNote);
    const double nudged = product + std::copysign(std::abs(product) * productTolerance, product);
    return SaturatedInt32(nudged);
}

// A measure's tick count: length x 768 truncated toward zero, saturated to
// 0..int32 max (768 for 4/4, 576 for 3/4, 12 for 1/64).
int32 MeasureTicks(double length);

} // namespace sorv
