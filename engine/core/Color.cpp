#include "engine/core/Color.hpp"

#include <cmath>

namespace sorv {

ColorF ColorF::linearised() const
{
    return {std::pow(r, 2.2), std::pow(g, 2.2), std::pow(b, 2.2), a};
}

} // namespace sorv
