#pragma once
// RectEdges: a rectangle as the 2D renderer takes it, its four edges in
// single precision (left, top, right, bottom); also a uv rectangle (uMin,
// vMin, uMax, vMax).

namespace sorv
{

struct RectEdges
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

} // namespace sorv
