#pragma once
// Where a 3D sound's emitter and its listener are, and how they move.

namespace sorv {

struct SoundEmitter3D
{
    double x = 0.0, y = 0.0, z = 0.0;
    double velocityX = 0.0, velocityY = 0.0, velocityZ = 0.0;
    double curveDistanceScaler = 1.0;
    double dopplerScaler = 1.0;
};

// Faces +z with +y up.
struct SoundListener3D
{
    double x = 0.0, y = 0.0, z = 0.0;
    double velocityX = 0.0, velocityY = 0.0, velocityZ = 0.0;
};

} // namespace sorv
