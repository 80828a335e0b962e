#pragma once

#include "engine/core/Color.hpp"

namespace sorv {

struct TextDrawOptions
{
    // A multiple of the line height.
    double lineSpacing = 1.0;
    Color color{255, 255, 255, 255};
};

} // namespace sorv
