#pragma once
// The mouse's public functions (application thread): the current frame's
// cursor and wheel, in the coordinates of the cursor transform in force.

#include "engine/core/Mat3x2.hpp"
#include "engine/core/Point.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/window/MouseState.hpp"

namespace sorv::Mouse {

Point Pos();
Vec2 PosVec();
// The cursor's movement since the previous frame.
Point Delta();
// Wheel steps of the frame: positive when rolled toward the user.
int32 Wheel();
bool InClientArea();
// The mouse state, whose first field is the cursor transform in force.
MouseState GetTransform();
void SetTransform(const Mat3x2& m);

} // namespace sorv::Mouse
