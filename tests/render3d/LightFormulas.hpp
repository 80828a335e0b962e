#pragma once
// The lighting formulas of the 3D shaders worked out in doubles, and the
// check of a shader's pixel against them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace sorv::test::light_formulas {

using V3 = std::array<double, 3>;

// The light targets' largest half float.
constexpr double MaxLight = 65504.0;

inline double Dot(const V3& a, const V3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline V3 Normalised(const V3& v)
{
    const double l = std::sqrt(Dot(v, v));
    return {v[0] / l, v[1] / l, v[2] / l};
}

inline double Saturate(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

// A point light on a surface with normal n, the light toLight away:
// saturate(n . L / |L|) x colour over the falloff, capped at MaxLight; no
// falloff at all gives MaxLight to every channel that the light reaches.
inline V3 PointTerm(const V3& n, const V3& toLight, const V3& color, const V3& attenuation)
{
    const double l = std::sqrt(Dot(toLight, toLight));
    const double facing = Saturate(Dot(n, toLight) / l);
    const double falloff = attenuation[0] + attenuation[1] * l + attenuation[2] * l * l;
    V3 term{};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const double lit = facing * color[i];
        term[i] = falloff > 0 ? std::min(lit / falloff, MaxLight) : (lit > 0 ? MaxLight : 0.0);
    }
    return term;
}

// Each of the four channels within the larger of tolerance and tolerance
// times the formula's value.
inline void ExpectChannelsNear(const std::array<float, 4>& got, const std::array<double, 4>& expected, double tolerance)
{
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(got[i], expected[i], std::max(tolerance, std::abs(expected[i]) * tolerance)) << "channel " << i;
    }
}

} // namespace sorv::test::light_formulas
