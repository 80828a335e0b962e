/*
 * Applies power curves to the colour channels.
 */
#include "engine/core/Color.hpp"

#include <cmath>

namespace sorv {

ColorF ColorF::linearised() const
{
    return {std::pow(r, 2.2), std::pow(g, 2.2), std::pow(b, 2.2), a};
}

ColorF ColorF::gamma(double value) const
{
    // 1 / 0 would be an infinite power, which leaves a channel of 1 at 1.
    if (value == 0.0)
    {
        return {0.0, 0.0, 0.0, a};
    }
    const double power = 1.0 / value;
    return {std::pow(r, power), std::pow(g, power), std::pow(b, power), a};
}

} // namespace sorv
