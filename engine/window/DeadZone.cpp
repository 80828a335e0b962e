/*
 * Zeroes readings near the centre and rescales the rest to at most 1 either way.
 */
#include "engine/window/DeadZone.hpp"

#include <algorithm>
#include <cmath>

namespace sorv {

bool IsUsableDeadZone(const DeadZone& zone)
{
    // maxValue above size keeps the divisor in ApplyScalarDeadZone positive.
    return std::isfinite(zone.size) && std::isfinite(zone.maxValue) && zone.size >= 0.0 && zone.maxValue > zone.size;
}

double ApplyScalarDeadZone(double x, const DeadZone& zone)
{
    const double s = zone.size;
    double shifted = 0.0;
    if (x < -s)
    {
        shifted = x + s;
    }
    else if (x > s)
    {
        shifted = x - s;
    }
    else
    {
        return 0.0;
    }
    // With size 0.2 and maxValue 1, 0.6 gives 0.4 / 0.8 = 0.5.
    return std::clamp(shifted / (zone.maxValue - s), -1.0, 1.0);
}

StickPosition ApplyStickDeadZone(StickPosition stick, const DeadZone& zone)
{
    if (zone.type == 0)
    {
        return stick;
    }
    if (zone.type == 1)
    {
        return {ApplyScalarDeadZone(stick.x, zone), ApplyScalarDeadZone(stick.y, zone)};
    }
    const double squaredLength = stick.x * stick.x + stick.y * stick.y;
    const double e = ApplyScalarDeadZone(squaredLength, zone);
    // A zero e, as at the centre, skips the division by squaredLength.
    const double f = e > 0.0 ? e / squaredLength * 1.001 : 0.0;
    return {std::clamp(stick.x * f, -1.0, 1.0), std::clamp(stick.y * f, -1.0, 1.0)};
}

} // namespace sorv
