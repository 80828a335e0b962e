#pragma once
// What the eye tracker saw, as one consistent record for the application:
// the eyes as the tracker reports them, the gaze and fixation points in
// screen pixels (after the DPI correction) and in client coordinates, the
// tracker's display size and screen bounds, and whether a user is there.

#include "engine/core/Point.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/core/Vec3.hpp"

namespace sorv {

struct EyeXData
{
    Vec3 leftEye;
    Vec3 leftEyeNormalized;
    Vec3 rightEye;
    Vec3 rightEyeNormalized;
    Point gazeScreen;
    Point fixationScreen;
    Vec2 gazeClient;
    Vec2 fixationClient;
    Vec2 displaySize;
    Point screenBounds;
    bool userPresent = false;
};

} // namespace sorv
