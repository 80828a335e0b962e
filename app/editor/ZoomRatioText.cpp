/*
 * Adds 1e-9 before cutting off the fraction, so a zoom of 0.9 shows 90%.
 */
#include "app/editor/ZoomRatioText.hpp"

#include "engine/core/Format.hpp"

namespace fumenta {

sorv::String ZoomRatioText(double zoom)
{
    return sorv::Format(static_cast<sorv::int32>(zoom * 100.0 + 1e-9)) + u"%";
}

} // namespace fumenta
