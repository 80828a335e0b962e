#pragma once

#include "engine/core/Types.hpp"

namespace sorv {

enum class CursorStyle : int32
{
    Arrow = 0,  // the system arrow
    Hand = 1,   // the system hand
    Custom = 2, // no system cursor; the engine draws an image
};

} // namespace sorv
