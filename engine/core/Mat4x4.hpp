#pragma once
// Mat4x4: a 4 x 4 float matrix as four rows, in the row-vector convention
// (a point p becomes p x M), aligned for constant buffers.

#include "engine/core/Float4.hpp"
#include <array>
#include <optional>

namespace sorv {

struct alignas(16) Mat4x4
{
    std::array<Float4, 4> rows{};

    static constexpr Mat4x4 Identity()
    {
        return {{Float4(1, 0, 0, 0), Float4(0, 1, 0, 0), Float4(0, 0, 1, 0), Float4(0, 0, 0, 1)}};
    }

    friend constexpr bool operator==(const Mat4x4&, const Mat4x4&) = default;
};
static_assert(sizeof(Mat4x4) == 64);

// a x b: a point passes through a first. Sums are taken in double.
Mat4x4 Multiply(const Mat4x4& a, const Mat4x4& b);
// The row vector v x m.
Float4 Transform(const Float4& v, const Mat4x4& m);
// Absent for a singular matrix, or one whose inverse is not finite in
// float.
std::optional<Mat4x4> Inverse(const Mat4x4& m);

} // namespace sorv
