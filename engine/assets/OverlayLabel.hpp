#pragma once
// A text the print overlay shows for one frame at a position.

#include "engine/core/String.hpp"
#include "engine/core/Vec2.hpp"

namespace sorv {

struct OverlayLabel
{
    // Centred on position; otherwise position is the top-left corner.
    bool centred = false;
    Vec2 position;
    String text;
};

} // namespace sorv
