/*
 * Multiplies, applies and inverts 4 x 4 matrices. Each operation widens its float input to double
 * rows, does the arithmetic there and rounds to float once at the end, so intermediate rounding
 * stays small. The functions keep no state, and only the inverse can fail.
 */
#include "engine/core/Mat4x4.hpp"

#include <cmath>

namespace sorv {

namespace {

using Rows = std::array<std::array<double, 4>, 4>;

Rows ToDouble(const Mat4x4& m)
{
    Rows d{};
    for (std::size_t i = 0; i < 4; ++i)
    {
        d[i] = {m.rows[i].x, m.rows[i].y, m.rows[i].z, m.rows[i].w};
    }
    return d;
}

Float4 ToFloat4(const std::array<double, 4>& v)
{
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
}

bool IsFinite(const Float4& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

} // namespace

Mat4x4 Multiply(const Mat4x4& a, const Mat4x4& b)
{
    const Rows x = ToDouble(a);
    const Rows y = ToDouble(b);
    Mat4x4 product;
    for (std::size_t i = 0; i < 4; ++i)
    {
        std::array<double, 4> row{};
        for (std::size_t j = 0; j < 4; ++j)
        {
            for (std::size_t k = 0; k < 4; ++k)
            {
                // Row i of a meets column j of b, which with row vectors makes a act first.
                row[j] += x[i][k] * y[k][j];
            }
        }
        product.rows[i] = ToFloat4(row);
    }
    return product;
}

Float4 Transform(const Float4& v, const Mat4x4& m)
{
    const Rows d = ToDouble(m);
    const std::array<double, 4> in{v.x, v.y, v.z, v.w};
    std::array<double, 4> out{};
    for (std::size_t j = 0; j < 4; ++j)
    {
        for (std::size_t k = 0; k < 4; ++k)
        {
            out[j] += in[k] * d[k][j];
        }
    }
    return ToFloat4(out);
}

// Row operations that turn a into the identity are applied alike to a second matrix that starts as
// the identity and so ends as the inverse.
std::optional<Mat4x4> Inverse(const Mat4x4& m)
{
    // Gauss-Jordan elimination with partial pivoting, in double.
    Rows a = ToDouble(m);
    Rows inverse{};
    for (std::size_t i = 0; i < 4; ++i)
    {
        inverse[i][i] = 1.0;
    }
    for (std::size_t column = 0; column < 4; ++column)
    {
        // The row with the largest absolute value in this column is moved up, which avoids a zero
        // divisor and limits rounding errors. Rows above are finished and must not be searched.
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < 4; ++row)
        {
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column]))
            {
                pivot = row;
            }
        }
        // Written as a negated comparison so that a NaN pivot is rejected together with zero.
        if (!(std::fabs(a[pivot][column]) > 0.0))
        {
            return std::nullopt;
        }
        std::swap(a[pivot], a[column]);
        std::swap(inverse[pivot], inverse[column]);
        // Taken before the loop, which overwrites the pivot element itself.
        const double scale = 1.0 / a[column][column];
        for (std::size_t j = 0; j < 4; ++j)
        {
            a[column][j] *= scale;
            inverse[column][j] *= scale;
        }
        for (std::size_t row = 0; row < 4; ++row)
        {
            if (row == column)
            {
                continue;
            }
            // A copy is needed, because the loop sets a[row][column] to zero on its way and the
            // later columns still need the factor.
            const double factor = a[row][column];
            for (std::size_t j = 0; j < 4; ++j)
            {
                a[row][j] -= factor * a[column][j];
                inverse[row][j] -= factor * inverse[column][j];
            }
        }
    }
    Mat4x4 result;
    for (std::size_t i = 0; i < 4; ++i)
    {
        result.rows[i] = ToFloat4(inverse[i]);
        // An inverse can be finite in double and still overflow float: a diagonal element of 1e-40
        // inverts to 1e40, beyond the float range of about 3.4e38.
        if (!IsFinite(result.rows[i]))
        {
            return std::nullopt;
        }
    }
    return result;
}

} // namespace sorv
