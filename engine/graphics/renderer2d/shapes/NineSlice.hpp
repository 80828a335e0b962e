#pragma once
// NineSlice: a rectangle cut by four x and four y values into a 3 x 3 grid
// of cells, with a texture coordinate for each cut. Small rounded
// rectangles and box shadows are drawn this way: one textured draw of 16
// vertices whatever their size.

#include "engine/core/Color.hpp"
#include "engine/graphics/renderer2d/VertexList2D.hpp"

#include <array>

namespace sorv {

struct NineSlice
{
    std::array<double, 4> x{};
    std::array<double, 4> y{};
    std::array<float, 4> u{};
    std::array<float, 4> v{};

    // Vertex i sits at (x[i mod 4], y[i div 4]); the cells follow in
    // row-major order, two triangles each (54 indices).
    VertexList2D quadSet(const Color& color) const;
};

} // namespace sorv
