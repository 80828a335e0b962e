#pragma once

#include "engine/core/Types.hpp"

namespace sorv {

// The filter of every image scaling. 0..4 are the resize codes of the
// scaling library; Auto picks Area for reductions below half and Lanczos4
// otherwise.
enum class Interpolation : int32
{
    Nearest = 0,
    Linear = 1,
    Cubic = 2,
    Area = 3,
    Lanczos4 = 4,
    Auto = 5,
};

} // namespace sorv
