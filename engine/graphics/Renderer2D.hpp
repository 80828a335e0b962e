#pragma once
// Renderer2D: free drawing functions over the engine's 2D renderer.

#include "engine/graphics/Texture.hpp"
#include "engine/graphics/VertexList2D.hpp"

namespace sorv::Renderer2D
{

// The whole list with the texture, its vertices as they are. Nothing when
// no engine is running.
void DrawVertices(const VertexList2D& list, const Texture& texture);

} // namespace sorv::Renderer2D
