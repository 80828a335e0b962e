#pragma once
// The 2D renderer with its textured rectangles captured instead of drawn:
// where each went, and the 2D state and cursor transform in force then.

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "engine/graphics/renderer2d/Renderer2D.hpp"
#include "engine/window/ISorvantInput.hpp"

#include <span>
#include <vector>

namespace sorv::test {

class CapturingRenderer2D final : public CD3D11Renderer2D
{
public:
    struct TexturedRect
    {
        uint32 textureId = 0;
        RectEdges rect;
        RectEdges uv;
        Color color;
        RenderState2D state;
        Mat3x2 cursorTransform;
    };

    void drawTexturedRect(const Texture& texture, const RectEdges& rect, const RectEdges& uv,
                          const Color& color) override
    {
        const ISorvantInput* input = SorvantEngine::GetInput();
        texturedRects.push_back({texture.id(), rect, uv, color, Renderer2D::GetRenderState(),
                                 input ? input->getMouse().transform : Mat3x2::Identity()});
    }

    // A run of cells (a text's glyphs) is captured cell by cell.
    void drawTexturedRects(const Texture& texture, std::span<const TexturedCell> cells, const Color& color) override
    {
        for (const TexturedCell& cell : cells)
        {
            drawTexturedRect(texture, cell.rect, cell.uv, color);
        }
    }

    std::vector<TexturedRect> texturedRects;
};

} // namespace sorv::test
