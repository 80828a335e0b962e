#pragma once
// LineVertex: one end of a coloured line segment, 16 bytes (POSITION
// R32G32B32_FLOAT at 0, COLOR R8G8B8A8_UNORM at 12, slot 0).

#include "engine/core/Color.hpp"
#include "engine/core/Float3.hpp"

#include <cstddef>

namespace sorv {

struct LineVertex
{
    Float3 position;
    Color color;

    friend constexpr bool operator==(const LineVertex&, const LineVertex&) = default;
};
static_assert(sizeof(LineVertex) == 16);
static_assert(offsetof(LineVertex, color) == 12);

} // namespace sorv
