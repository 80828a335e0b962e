/*
 * Counts a measure's ticks, with a negative product clamped to 0.
 */
#include "app/chart/Ticks.hpp"

namespace sorv {

int32 MeasureTicks(double length)
{
    // Unlike TickAt, this truncates the product without nudging it first.
    const int32 ticks = SaturatedInt32(length * static_cast<double>(TicksPerWholeNote));
    return ticks < 0 ? 0 : ticks;
}

} // namespace sorv
