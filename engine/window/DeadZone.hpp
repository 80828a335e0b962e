#pragma once
// Dead zones of controller triggers and thumb sticks.

#include "engine/core/Types.hpp"

namespace sorv {

struct DeadZone
{
    double size = 0.0;
    double maxValue = 1.0;
    // 0: none. For a thumb, 1 means each axis on its own and any other value
    // radial; for a trigger any value but 0 applies the scalar dead zone.
    int32 type = 0;
};

// A zone whose range above the dead part is empty or reversed (maxValue at
// or below size, or a negative size) would divide by zero or flip the sign
// of every value; such zones are refused where they are set.
bool IsUsableDeadZone(const DeadZone& zone);

// Values within size of zero become 0; the rest move toward zero by size and
// are scaled by 1 / (maxValue - size), then clamped to -1..1.
double ApplyScalarDeadZone(double x, const DeadZone& zone);

struct StickPosition
{
    double x = 0.0;
    double y = 0.0;
};

// Type 0 leaves the stick alone; type 1 applies the scalar zone to each
// axis; any other type applies it to the squared length and scales both
// axes by the result.
StickPosition ApplyStickDeadZone(StickPosition stick, const DeadZone& zone);

} // namespace sorv
