#pragma once
// Vertex2D: the 2D renderer's vertex, 20 bytes as the GPU reads it:
// position in target pixels before the transform, texture coordinate,
// colour.

#include "engine/core/Color.hpp"

namespace sorv {

struct Vertex2D
{
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    Color color;

    friend constexpr bool operator==(const Vertex2D&, const Vertex2D&) = default;
};

static_assert(sizeof(Vertex2D) == 20, "the vertex layout reads 20 bytes a vertex");

} // namespace sorv
