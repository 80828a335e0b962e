#pragma once
// Color: four 8-bit channels in the byte order of R8G8B8A8 pixels.
// ColorF: four doubles, nominally 0..1, converted to Color per channel.
// Default construction gives transparent black; alpha defaults to opaque
// when only the colour channels are given.

#include "engine/core/Types.hpp"

namespace sorv {

struct ColorF
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 0.0;

    constexpr ColorF() = default;
    constexpr ColorF(double r_, double g_, double b_, double a_ = 1.0) : r(r_), g(g_), b(b_), a(a_) {}

    // Red, green and blue raised to the power 2.2, alpha kept: the linear
    // light of an sRGB-encoded colour, as shaders and sRGB targets take it.
    ColorF linearised() const;
    // Red, green and blue raised to the power 1 / value, alpha kept; 0
    // gives them 0. gamma(2.2) undoes linearised().
    ColorF gamma(double value) const;

    friend constexpr bool operator==(const ColorF&, const ColorF&) = default;
};

struct Color
{
    uint8 r = 0;
    uint8 g = 0;
    uint8 b = 0;
    uint8 a = 0;

    constexpr Color() = default;
    constexpr Color(uint8 r_, uint8 g_, uint8 b_, uint8 a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel rounded half up and clamped to 0..255.
    constexpr Color(const ColorF& c) : r(ToChannel(c.r)), g(ToChannel(c.g)), b(ToChannel(c.b)), a(ToChannel(c.a)) {}

    friend constexpr bool operator==(const Color&, const Color&) = default;

    // A NaN channel gives 0: it fails every comparison, so it is caught by
    // the first test rather than reaching the conversion to an integer.
    static constexpr uint8 ToChannel(double c)
    {
        if (!(c > 0.0))
        {
            return 0;
        }
        if (c >= 1.0)
        {
            return 255;
        }
        return static_cast<uint8>(c * 255.0 + 0.5);
    }
};

} // namespace sorv
