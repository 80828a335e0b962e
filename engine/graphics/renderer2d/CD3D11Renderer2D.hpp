#pragma once
// The 2D renderer, on OpenGL 4.5 through platform/gpu (its batch is written
// into mapped GL buffers); ISorvantRenderer2D has the rules. It holds the
// batch of vertices and indices, the frame's command list and its replay,
// the transform stack and the two built-in textures.

#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/InputLayout.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/graphics/renderer2d/MeshSpan2D.hpp"
#include "engine/graphics/renderer2d/Renderer2DBatch.hpp"
#include "engine/graphics/renderer2d/Renderer2DCommandList.hpp"
#include "engine/graphics/renderer2d/TexturePixelMode.hpp"
#include "engine/graphics/renderer2d/TexturedRectCorners.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sorv {

class CD3D11Renderer2D : public ISorvantRenderer2D
{
public:
    CD3D11Renderer2D();
    ~CD3D11Renderer2D() override;

    [[nodiscard]] bool init() override;
    bool isEmpty() const override { return false; }
    void flush() override;
    void reset() override;

    void pushTransform(const Mat3x2& transform) override;
    void popTransform() override;
    void setTransform(const Mat3x2& transform) override;
    const Mat3x2& getTransform() const override { return m_commands.transform(); }
    void setDepth(uint16 depth) override { m_commands.setDepth(depth); }
    uint16 getDepth() const override { return m_commands.depth(); }
    float getScale() const override { return m_commands.scale(); }

    void setBlendState(BlendState state) override { m_commands.setBlend(state); }
    BlendState getBlendState() const override { return m_commands.blend(); }
    void setRasterizerState(RasterizerState state) override { m_commands.setRasterizer(state); }
    RasterizerState getRasterizerState() const override { return m_commands.rasterizer(); }
    void setDepthStencilState(DepthStencilState state) override { m_commands.setDepthStencil(state); }
    DepthStencilState getDepthStencilState() const override { return m_commands.depthStencil(); }
    void setStencilReference(uint8 reference) override { m_commands.setStencilReference(reference); }
    uint8 getStencilReference() const override { return m_commands.stencilReference(); }
    void setSamplerState(uint32 stage, uint32 slot, SamplerState state) override;
    const SamplerStateArray& getSamplerStates(uint32 stage) const override { return m_commands.samplers(stage); }
    void setScissorRect(const Rect& rect) override { m_commands.setScissor(rect); }
    const Rect& getScissorRect() const override { return m_commands.scissor(); }
    void setTexture(uint32 stage, uint32 slot, const Texture& texture) override;
    void setRenderTarget(const RenderTexture& target) override { m_commands.setTarget(target); }
    const RenderTexture& getRenderTarget() const override { return m_commands.target(); }

    bool pushCustomVS(const VertexShader& shader) override { return m_commands.pushCustomVS(shader); }
    void popCustomVS() override { m_commands.popCustomVS(); }
    bool drawQuads(uint32 count, const Texture& texture) override;
    bool drawQuads(uint32 count) override;
    bool pushCustomPS(const PixelShader& shader) override;
    void popCustomPS() override { m_commands.popCustomPS(); }
    void setConstants(uint32 stage, uint32 slot, const ConstantBufferBase& buffer, const ShaderConstants::Float4* data,
                      uint32 count) override;

    void drawRect(const RectEdges& rect, const std::array<Color, 4>& colors) override;
    void drawRect(const RectEdges& rect, const Color& color) override;
    void drawTexturedRect(const Texture& texture, const RectEdges& rect, const RectEdges& uv,
                          const Color& color) override;
    void drawTexturedRects(const Texture& texture, std::span<const TexturedCell> cells, const Color& color) override;

    void drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, const std::array<Color, 3>& colors) override;
    void drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Color& color) override;
    void drawLine(const Float2& begin, const Float2& end, float thickness, const Color& beginColor,
                  const Color& endColor) override;
    void drawRectOutline(const RectEdges& rect, float thickness, const Color& color) override;
    void drawCircle(const Float2& center, float radius, CircleDrawMode mode, const Color& color) override;
    void drawCircleOutline(const Float2& center, float radius, float thickness, const Color& color) override;
    void drawPie(const Float2& center, float radius, float startAngle, float sweepAngle, const Color& color) override;
    void drawArc(const Float2& center, float radius, float startAngle, float sweepAngle, float thickness,
                 const Color& color) override;
    void drawEllipse(const Float2& center, float radiusX, float radiusY, const Color& color) override;
    void drawEllipseOutline(const Float2& center, float radiusX, float radiusY, float thickness,
                            const Color& color) override;
    void drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3,
                  const std::array<Color, 4>& colors) override;
    void drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3, const Color& color) override;
    void drawTexturedQuad(const Texture& texture, const Float2& p0, const Float2& p1, const Float2& p2,
                          const Float2& p3, const RectEdges& uv, const Color& color) override;
    // Line strings, polygons and vertex lists (CD3D11Renderer2DPaths.cpp).
    void drawLineString(const Vec2* points, uint32 count, const Optional<Float2>& offset, float thickness,
                        const Color& color, bool closed) override;
    void drawPolygon(const Array<const Vec2*>& points, float sin, float cos, const Float2& offset,
                     const Array<uint32>& indices, std::span<const Color> colors, PolygonColorMode colorMode) override;
    void drawPolygon(const Array<Vec2>& points, float sin, float cos, const Float2& offset,
                     const Array<uint32>& indices, std::span<const Color> colors, PolygonColorMode colorMode) override;
    void drawPolygon(const Array<const Vec2*>& points, const Optional<Float2>& offset, const Array<uint32>& indices,
                     std::span<const Color> colors, PolygonColorMode colorMode) override;
    void drawPolygon(const Array<Vec2>& points, const Optional<Float2>& offset, const Array<uint32>& indices,
                     std::span<const Color> colors, PolygonColorMode colorMode) override;
    void drawVertices(const Optional<Texture>& texture, const VertexList2D& list, uint32 indexStart, uint32 indexCount,
                      const Optional<Float2>& offset, const Optional<Color>& color) override;
    void drawVertices(const Optional<Texture>& texture, const VertexList2D& list, const Optional<Float2>& offset,
                      const Optional<Color>& color) override;

    const Texture& getCircleTexture() const override { return m_circleTexture; }
    const Texture& getBoxShadowTexture() const override { return m_boxShadowTexture; }

    // What tests and tools inspect.
    const Renderer2DCommandList& commandList() const { return m_commands; }
    const Renderer2DBatch& batch() const { return m_batch; }
    const ConstantBufferBase& spriteConstants() const { return m_spriteConstants; }

private:
    class Replay;

    void resetCommandList();
    [[nodiscard]] bool loadTextures();

    // Room for one draw of that size in the batch, the upload of a new
    // batch recorded first when the draw opened one; nothing when the
    // batch refuses the draw. Inline: every drawing operation starts here.
    std::optional<MeshSpan2D> reserveMesh(MeshSize2D size)
    {
        bool closedBatch = false;
        const auto room = m_batch.reserve(size.vertices, size.indices, closedBatch);
        if (!room)
        {
            return std::nullopt;
        }
        if (closedBatch)
        {
            m_commands.recordUploadBatch();
        }
        return MeshSpan2D{{room->vertices, size.vertices}, {room->indices, size.indices}, room->baseVertex};
    }
    // Four vertices in the order top-left, top-right, bottom-left,
    // bottom-right, drawn as two triangles.
    void drawCorners(const std::array<Vertex2D, 4>& corners, Renderer2DPixelMode pixelMode)
    {
        drawCornersWith(pixelMode,
                        [&corners](Vertex2D* vertices) { std::copy(corners.begin(), corners.end(), vertices); });
    }
    // The same, the corners stored by `write` straight into the batch: a
    // copy from a stack array that was just written field by field stalls
    // on its wide loads. Inline, so that `write` is too.
    template <class Write> void drawCornersWith(Renderer2DPixelMode pixelMode, const Write& write)
    {
        const auto room = reserveMesh({4, 6});
        if (!room)
        {
            return;
        }
        write(room->vertices.data());
        WriteCornerIndices(room->indices.data(), room->baseVertex);
        m_commands.recordDraw(6, Renderer2DVertexMode::Sprite, pixelMode);
    }
    static void WriteCornerIndices(uint32* indices, uint32 base)
    {
        indices[0] = base;
        indices[1] = base + 1;
        indices[2] = base + 2;
        indices[3] = base + 2;
        indices[4] = base + 1;
        indices[5] = base + 3;
    }
    // How far ahead of its stores the merging path asks for the batch's
    // lines: 32 rectangles.
    static constexpr std::uintptr_t PrefetchBytesAhead = 128 * sizeof(Vertex2D);
    // A textured rectangle that needs nothing but its data: its texture
    // is bound with its pixel mode known, the open batch has room and the
    // draw merges into the last. That path makes no call, so it keeps its
    // values in registers that need no saving. False, with nothing done,
    // for any other.
    bool drawTexturedRectMerging(const Texture& texture, const RectEdges& rect, const RectEdges& uv, const Color& color)
    {
        if (!m_commands.isPixelTexture(texture) ||
            !m_commands.mergesDraw(Renderer2DVertexMode::Sprite, m_texturePixelModes.known(texture)))
        {
            return false;
        }
        const auto room = m_batch.reserveInOpenRoom(4, 6);
        if (!room)
        {
            return false;
        }
        // The batch a frame fills is larger than the caches, and the other
        // work of a frame pushes it out of them: asking for the lines 32
        // rectangles ahead, for writing, saves each store from waiting on
        // memory (about 15 % of a frame of rectangles; prefetches never
        // fault past the batch's end, and the address is only a number).
        __builtin_prefetch(
            reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(room->vertices) + PrefetchBytesAhead), 1, 3);
        WriteTexturedRectCorners(room->vertices, rect, uv, color);
        WriteCornerIndices(room->indices, room->baseVertex);
        m_commands.mergeDraw(6);
        return true;
    }
    // Any other: sets the texture, then draws.
    void drawTexturedRectAfterChange(const Texture& texture, const RectEdges& rect, const RectEdges& uv,
                                     const Color& color);
    // Corners p0 to p3 clockwise from the top left, textured from uv, once
    // the texture is set, with its pixel mode.
    void drawTexturedCornersIn(Renderer2DPixelMode pixelMode, const Float2& p0, const Float2& p1, const Float2& p2,
                               const Float2& p3, const RectEdges& uv, const Color& color)
    {
        drawCornersWith(pixelMode,
                        [&](Vertex2D* corners)
                        {
                            corners[0] = {p0.x, p0.y, uv.left, uv.top, color};
                            corners[1] = {p1.x, p1.y, uv.right, uv.top, color};
                            corners[2] = {p3.x, p3.y, uv.left, uv.bottom, color};
                            corners[3] = {p2.x, p2.y, uv.right, uv.bottom, color};
                        });
    }
    // A textured rectangle once the texture is set, with its pixel mode.
    void drawTexturedRectIn(Renderer2DPixelMode pixelMode, const RectEdges& rect, const RectEdges& uv,
                            const Color& color)
    {
        drawCornersWith(pixelMode, [&](Vertex2D* corners) { WriteTexturedRectCorners(corners, rect, uv, color); });
    }
    // One untextured draw of that size, its vertices and indices written by
    // `write` into the room reserved; nothing when the batch refuses it.
    template <class Write> void drawColourMesh(MeshSize2D size, const Write& write)
    {
        if (const auto room = reserveMesh(size))
        {
            write(*room);
            m_commands.recordDraw(size.indices, Renderer2DVertexMode::Sprite, Renderer2DPixelMode::Colour);
        }
    }
    // The circle texture stretched over the circle's square.
    void drawTexturedCircle(const Float2& center, float radius, const Color& color);

    InputLayout m_spriteLayout;
    Texture m_circleTexture;
    Texture m_boxShadowTexture;
    Renderer2DBatch m_batch;
    Renderer2DCommandList m_commands;
    TexturePixelModeCache m_texturePixelModes;
    ConstantBufferBase m_spriteConstants;
    std::vector<Mat3x2> m_transformStack;
};

} // namespace sorv
