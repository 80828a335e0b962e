#include "app/chart/Ticks.hpp"

#include <cmath>
#include <limits>

namespace sorv {

namespace {

// About 5.7e-14 of the value: a hundred times the error that the three
// roundings of length x position x 768 can make, and still far below a tick
// for every measure a chart can hold.
constexpr double ProductTolerance = 0x1p-44;

} // namespace

int32 SaturatedInt32(double value)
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

int32 TickAt(double length, double position)
{
    const double product = length * position * static_cast<double>(TicksPerWholeNote);
    const double nudged = product + std::copysign(std::abs(product) * ProductTolerance, product);
    return SaturatedInt32(nudged);
}

int32 MeasureTicks(double length)
{
    const int32 ticks = SaturatedInt32(length * static_cast<double>(TicksPerWholeNote));
    return ticks < 0 ? 0 : ticks;
}

} // namespace sorv
