#pragma once
// Four int32 widths around a box, in the order top, right, bottom, left.

#include "engine/core/Types.hpp"

namespace sorv {

struct BoxEdges
{
    int32 top = 0;
    int32 right = 0;
    int32 bottom = 0;
    int32 left = 0;

    friend constexpr bool operator==(const BoxEdges&, const BoxEdges&) = default;
};

} // namespace sorv
