#pragma once
// The four corners of a textured rectangle, written into the 2D batch in
// the order top-left, top-right, bottom-left, bottom-right. The edges of the
// rectangle and of its texture rectangle are loaded as one vector each, and
// each corner is one shuffle of the two, stored whole beside its colour:
// made field by field, a rectangle's corners took about forty moves and
// shuffles, a large share of a textured draw.

#include "engine/graphics/renderer2d/RectEdges.hpp"
#include "engine/graphics/renderer2d/Vertex2D.hpp"

#include <cstddef>
#include <cstring>

namespace sorv {

inline void WriteTexturedRectCorners(Vertex2D* corners, const RectEdges& rect, const RectEdges& uv, Color color)
{
    using Float4 = float __attribute__((vector_size(16)));
    static_assert(sizeof(RectEdges) == sizeof(Float4) && offsetof(Vertex2D, color) == sizeof(Float4));
    Float4 edges;
    Float4 texels;
    std::memcpy(&edges, &rect, sizeof(edges));
    std::memcpy(&texels, &uv, sizeof(texels));
    // Lanes 0 to 3 are left, top, right and bottom of the rectangle, 4 to 7
    // those of the texture rectangle: each corner is (x, y, u, v).
    const Float4 positions[4] = {
        __builtin_shufflevector(edges, texels, 0, 1, 4, 5),
        __builtin_shufflevector(edges, texels, 2, 1, 6, 5),
        __builtin_shufflevector(edges, texels, 0, 3, 4, 7),
        __builtin_shufflevector(edges, texels, 2, 3, 6, 7),
    };
    for (std::size_t i = 0; i < 4; ++i)
    {
        std::memcpy(static_cast<void*>(corners + i), &positions[i], sizeof(Float4));
        corners[i].color = color;
    }
}

} // namespace sorv
