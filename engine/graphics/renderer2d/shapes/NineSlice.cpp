/*
 * Expands the four cuts per axis into a shared 4 x 4 vertex grid and indexes its nine cells.
 */
#include "engine/graphics/renderer2d/shapes/NineSlice.hpp"

namespace sorv {

VertexList2D NineSlice::quadSet(const Color& color) const
{
    VertexList2D list;
    list.vertices.reserve(16);
    for (std::size_t i = 0; i < 16; ++i)
    {
        const std::size_t column = i % 4;
        const std::size_t row = i / 4;
        list.vertices.push_back({static_cast<float>(x[column]), static_cast<float>(y[row]), u[column], v[row], color});
    }
    list.indices.reserve(54);
    for (uint32 row = 0; row < 3; ++row)
    {
        for (uint32 column = 0; column < 3; ++column)
        {
            // k is the cell's top-left vertex. Row 1, column 2 gives k = 6 and the triangles 6, 7,
            // 10 and 10, 7, 11.
            const uint32 k = 4 * row + column;
            list.indices.insert(list.indices.end(), {k, k + 1, k + 4, k + 4, k + 1, k + 5});
        }
    }
    return list;
}

} // namespace sorv
