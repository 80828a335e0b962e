#pragma once
// A Mat4x4 into a constant block's matrix, row for row.

#include "engine/core/Mat4x4.hpp"
#include "engine/graphics/ShaderConstants.hpp"

#include <cstring>

namespace sorv {

inline void StoreMatrix(ShaderConstants::Matrix& place, const Mat4x4& m)
{
    static_assert(sizeof(ShaderConstants::Matrix) == sizeof(Mat4x4));
    std::memcpy(&place, &m, sizeof(Mat4x4));
}

} // namespace sorv
