#pragma once
// The pen tablet as the last packet left it; in a frame without a packet,
// zeros.

#include "engine/core/Types.hpp"

namespace sorv {

struct PenTabletState
{
    int32 pressureMax = 0;
    // Stored as the device reports them.
    double azimuthMax = 0.0;
    double altitudeMax = 0.0;
    // 0..1.
    double pressure = 0.0;
    int32 azimuth = 0;
    int32 altitude = 0;
    // The driver and all its functions were found.
    bool loaded = false;
    bool pressureSupported = false;
    // The context is open and its queue set up.
    bool opened = false;
};

} // namespace sorv
