#pragma once
// The kinds of window: bit value 2 means a frame and caption, bit value 4
// that the user can resize it.

#include "engine/core/Types.hpp"

namespace sorv {

enum class WindowType : int32
{
    Popup = 1,
    FixedFrame = 3,
    Sizeable = 7,
};

} // namespace sorv
