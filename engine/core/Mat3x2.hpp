#pragma once
// Mat3x2: a 2D affine transform of six floats with row vectors: a point
// (x, y) maps to (x _11 + y _21 + _31, x _12 + y _22 + _32). The product
// A * B applies A first, then B.

#include "engine/core/Vec2.hpp"

namespace sorv {

struct Mat3x2
{
    float _11 = 1.0f;
    float _12 = 0.0f;
    float _21 = 0.0f;
    float _22 = 1.0f;
    float _31 = 0.0f;
    float _32 = 0.0f;

    static constexpr Mat3x2 Identity() { return {}; }

    // This transform followed by a translation.
    constexpr Mat3x2 translated(double x, double y) const
    {
        Mat3x2 m = *this;
        m._31 += static_cast<float>(x);
        m._32 += static_cast<float>(y);
        return m;
    }

    // The image of a point, computed in single precision as the GPU does.
    constexpr Vec2 transformPoint(const Vec2& p) const
    {
        const float x = static_cast<float>(p.x);
        const float y = static_cast<float>(p.y);
        return {x * _11 + y * _21 + _31, x * _12 + y * _22 + _32};
    }

    friend constexpr Mat3x2 operator*(const Mat3x2& a, const Mat3x2& b)
    {
        Mat3x2 r;
        r._11 = a._11 * b._11 + a._12 * b._21;
        r._12 = a._11 * b._12 + a._12 * b._22;
        r._21 = a._21 * b._11 + a._22 * b._21;
        r._22 = a._21 * b._12 + a._22 * b._22;
        r._31 = a._31 * b._11 + a._32 * b._21 + b._31;
        r._32 = a._31 * b._12 + a._32 * b._22 + b._32;
        return r;
    }

    friend constexpr bool operator==(const Mat3x2&, const Mat3x2&) = default;
};

} // namespace sorv
