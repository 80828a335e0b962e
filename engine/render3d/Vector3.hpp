#pragma once
// The vector arithmetic of the 3D renderers on Vec3, in double.

#include "engine/core/Vec3.hpp"

#include <cmath>

namespace sorv::Vector3 {

inline Vec3 Add(const Vec3& a, const Vec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vec3 Subtract(const Vec3& a, const Vec3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vec3 Scale(const Vec3& v, double s)
{
    return {v.x * s, v.y * s, v.z * s};
}

inline double Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double Length(const Vec3& v)
{
    return std::sqrt(Dot(v, v));
}

// The zero vector (and one that is not finite) normalises to zero, so that
// a shader never reads a NaN from it.
inline Vec3 Normalised(const Vec3& v)
{
    const double length = Length(v);
    if (!(length > 0.0) || !std::isfinite(length))
    {
        return {};
    }
    return Scale(v, 1.0 / length);
}

} // namespace sorv::Vector3
