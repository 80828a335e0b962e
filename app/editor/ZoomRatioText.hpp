#pragma once
// The "zoom-ratio" text: the zoom as a whole percentage with "%".

#include "engine/core/String.hpp"

namespace fumenta {

// zoom x 100, truncated, read with a hair of slack: wheel steps of 0.05 from
// 1.0 land just below their percentage in doubles (0.9 x 100 is
// 89.99999999999999), while 0.994 still shows 99%.
sorv::String ZoomRatioText(double zoom);

} // namespace fumenta
