#pragma once
// The colours and pen of an Outlined font.

#include "engine/core/Color.hpp"

namespace sorv {

struct FontOutline
{
    Color outline{0, 0, 0, 255};
    Color fill{255, 255, 255, 255};
    // Pixels of the drawn text; a negative thickness counts as 0.
    double thickness = 1.0;
};

} // namespace sorv
