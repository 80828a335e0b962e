#pragma once
// The mouse, the cursor and touch as one frame sees them.

#include "engine/core/Array.hpp"
#include "engine/core/Mat3x2.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Point.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/window/Ray.hpp"

namespace sorv {

// A contact of the last touch message.
struct RawTouch
{
    Point clientPos;
    Point screenPos;
    uint32 id = 0;
};

// A contact of this frame, with where it was in the previous frame.
struct TouchPoint
{
    Point pos; // client pixels
    Point screenPos;
    Optional<Point> previousPos;
    Optional<Point> previousScreenPos;
    uint32 id = 0;
};

struct MouseState
{
    // The cursor transform in force and its inverse.
    Mat3x2 transform;
    Mat3x2 inverseTransform;
    Point rawClientPos;
    Point screenPos;
    Point previousRawClientPos;
    Point previousScreenPos;
    // A point of the cursor's path between the previous and the current one.
    Point midRawClientPos;
    // The positions above in transformed coordinates.
    Point pos;
    Vec2 posF;
    Point previousPos;
    Vec2 previousPosF;
    Point midPos;
    Vec2 midPosF;
    // Wheel steps of this frame: positive toward the user, or to the right.
    int32 wheel = 0;
    int32 wheelH = 0;
    // The contact that drives the cursor in this frame.
    Optional<uint32> primaryTouchId;
    Array<TouchPoint> touches;
    // The 3D ray under the cursor.
    Ray ray{{0.0, 4.0, -16.0}, {0.0, 0.0, 1.0}};
    bool cursorInClient = false;
    bool touchSupported = false;
};

} // namespace sorv
