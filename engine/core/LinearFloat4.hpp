#pragma once
// LinearFloat4: a colour's linear light as the four floats a shader reads,
// made once per drawn instance. Red, green and blue in 0..1 are read from a
// table of x^2.2 at steps of 1/1024 between which the curve is taken as
// straight (within 4e-7 of ColorF::linearised, far below what a half-float
// or 8-bit target keeps); any other value, NaN included, takes the exact
// power. Alpha is kept.

#include "engine/core/Color.hpp"
#include "engine/core/Float4.hpp"

#include <array>
#include <bit>
#include <cmath>

namespace sorv {

namespace linear_color {

constexpr int Steps = 1024;

// Each step's start value and its rise to the next: x^2.2 at i / Steps and
// the difference to the following step; a last entry for 1.0 itself.
struct Step
{
    float value;
    float rise;
};
extern const std::array<Step, Steps + 1> Table;

inline float Channel(double c)
{
    const auto narrow = static_cast<float>(c);
    // One unsigned comparison keeps 0..1 and sends negative values and NaN
    // (their sign or exponent bits set) to the exact power.
    if (std::bit_cast<uint32>(narrow) <= std::bit_cast<uint32>(1.0f))
    {
        const float scaled = narrow * Steps;
        const auto step = static_cast<int>(scaled);
        const Step& at = Table[static_cast<std::size_t>(step)];
        return at.value + (scaled - static_cast<float>(step)) * at.rise;
    }
    return static_cast<float>(std::pow(c, 2.2));
}

} // namespace linear_color

inline Float4 LinearFloat4(const ColorF& c)
{
    return {linear_color::Channel(c.r), linear_color::Channel(c.g), linear_color::Channel(c.b),
            static_cast<float>(c.a)};
}

} // namespace sorv
