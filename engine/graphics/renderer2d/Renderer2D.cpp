/*
 * Passes a whole vertex list to the running engine's renderer without offset or recolouring;
 * without a renderer it does nothing.
 */
#include "engine/graphics/renderer2d/Renderer2D.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"

namespace sorv::Renderer2D {

void DrawVertices(const VertexList2D& list, const Texture& texture)
{
    if (ISorvantRenderer2D* renderer = SorvantEngine::GetRenderer2D())
    {
        renderer->drawVertices(texture, list, {}, {});
    }
}

} // namespace sorv::Renderer2D
