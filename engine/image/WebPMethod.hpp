#pragma once

#include "engine/core/Types.hpp"

namespace sorv {

// Speed against size of lossy WebP encoding.
enum class WebPMethod : int32
{
    Fast = 0,       // method 0
    Default = 1,    // the preset's method
    Quality = 2,    // method 6
    MaxQuality = 3, // method 6 with 10 entropy passes
};

} // namespace sorv
