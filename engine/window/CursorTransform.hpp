#pragma once
// The cursor transform: a stack of transforms whose product maps client
// pixels to the coordinates the application draws in, and the mapping of
// the mouse state's positions through its inverse.

#include "engine/core/Array.hpp"
#include "engine/core/Mat3x2.hpp"
#include "engine/window/MouseState.hpp"

namespace sorv {

class TransformStack
{
public:
    // Each returns the combined transform to apply.
    const Mat3x2& push(const Mat3x2& m);
    const Mat3x2& pop();
    const Mat3x2& set(const Mat3x2& m);

private:
    Array<Mat3x2> m_stack;
    Mat3x2 m_combined;
};

// The inverse of a transform for the cursor. A transform that collapses
// the plane (determinant 0) has none; its cursor positions stay those of
// the client area, so they never become NaN.
Mat3x2 CursorInverse(const Mat3x2& m);

// Applies a transform to the mouse state: nothing when it equals the one in
// force bit for bit; otherwise it becomes the transform, and the
// transformed positions are recomputed from the unchanged raw ones.
void ApplyCursorTransform(MouseState& mouse, const Mat3x2& m);

// Recomputes pos, previousPos and midPos (and their F forms) from the raw
// positions through the inverse transform, in single precision.
void MapCursorPositions(MouseState& mouse);

} // namespace sorv
