#pragma once
// The 2D renderer: everything two-dimensional is drawn through it. Drawing
// only records (vertices into the batch, a command into the frame's list);
// the graphics component flushes once per frame, which uploads the data
// and replays the list. Setters record only when their value changes.
// Application thread only.

#include "engine/core/Color.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Mat3x2.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/graphics/BlendState.hpp"
#include "engine/graphics/DepthStencilState.hpp"
#include "engine/graphics/RasterizerState.hpp"
#include "engine/graphics/RenderTexture.hpp"
#include "engine/graphics/SamplerStateArray.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/graphics/renderer2d/CircleDrawMode.hpp"
#include "engine/graphics/renderer2d/Float2.hpp"
#include "engine/graphics/renderer2d/PolygonColorMode.hpp"
#include "engine/graphics/renderer2d/RectEdges.hpp"
#include "engine/graphics/renderer2d/TexturedCell.hpp"
#include "engine/graphics/renderer2d/VertexList2D.hpp"

#include <array>
#include <span>

namespace sorv {

class ConstantBufferBase;
class PixelShader;
class VertexShader;

class ISorvantRenderer2D : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    // Always false, so that the graphics component flushes every frame.
    virtual bool isEmpty() const = 0;
    // Replays the frame's record on the device and starts the next one.
    virtual void flush() = 0;
    // Drops the frame's record without drawing.
    virtual void reset() = 0;

    // The combined transform maps a vertex by the earlier pushes first.
    virtual void pushTransform(const Mat3x2& transform) = 0;
    // An empty stack changes nothing.
    virtual void popTransform() = 0;
    // Empties the stack: a later push and pop return to the identity.
    virtual void setTransform(const Mat3x2& transform) = 0;
    virtual const Mat3x2& getTransform() const = 0;
    virtual void setDepth(uint16 depth) = 0;
    virtual uint16 getDepth() const = 0;
    // How much the current transform enlarges: 1 for the identity and any rotation.
    virtual float getScale() const = 0;

    virtual void setBlendState(BlendState state) = 0;
    virtual BlendState getBlendState() const = 0;
    virtual void setRasterizerState(RasterizerState state) = 0;
    virtual RasterizerState getRasterizerState() const = 0;
    virtual void setDepthStencilState(DepthStencilState state) = 0;
    virtual DepthStencilState getDepthStencilState() const = 0;
    virtual void setStencilReference(uint8 reference) = 0;
    virtual uint8 getStencilReference() const = 0;
    // Stage 0 vertex, 1 pixel; other stages and slots above 7 are ignored.
    virtual void setSamplerState(uint32 stage, uint32 slot, SamplerState state) = 0;
    // Stage 0 the vertex stage's keys, any other the pixel stage's.
    virtual const SamplerStateArray& getSamplerStates(uint32 stage) const = 0;
    // Clips only while the rasterizer key enables the scissor test.
    virtual void setScissorRect(const Rect& rect) = 0;
    virtual const Rect& getScissorRect() const = 0;
    virtual void setTexture(uint32 stage, uint32 slot, const Texture& texture) = 0;
    // Empties pixel slot 0, so that a texture drawn into is not also read.
    virtual void setRenderTarget(const RenderTexture& target) = 0;
    virtual const RenderTexture& getRenderTarget() const = 0;

    // Custom shaders, one of each stage at a time: a push while one is
    // active returns false. After a pop the next built-in draw sets its own
    // shader again.
    virtual bool pushCustomVS(const VertexShader& shader) = 0;
    virtual void popCustomVS() = 0;
    // count quads (at most 10,000) made by the custom vertex shader from
    // the vertex id alone, with no vertex data; false and nothing recorded
    // above that or without a custom vertex shader. The texture goes to
    // pixel slot 0.
    virtual bool drawQuads(uint32 count, const Texture& texture) = 0;
    virtual bool drawQuads(uint32 count) = 0;
    virtual bool pushCustomPS(const PixelShader& shader) = 0;
    virtual void popCustomPS() = 0;
    // count float4 values (at most 4,096) for the buffer bound to the
    // stage's slot (0 vertex, any other pixel), copied now and uploaded
    // when the frame is replayed. Data that is null or not 16-byte aligned
    // is ignored.
    virtual void setConstants(uint32 stage, uint32 slot, const ConstantBufferBase& buffer,
                              const ShaderConstants::Float4* data, uint32 count) = 0;

    // Rectangles in target pixels. Corner colours run top-left, top-right,
    // bottom-right, bottom-left.
    virtual void drawRect(const RectEdges& rect, const std::array<Color, 4>& colors) = 0;
    virtual void drawRect(const RectEdges& rect, const Color& color) = 0;
    // The texture's uv rectangle stretched over the rectangle, times the colour.
    virtual void drawTexturedRect(const Texture& texture, const RectEdges& rect, const RectEdges& uv,
                                  const Color& color) = 0;
    // One drawTexturedRect of each cell, in order, all of one texture and
    // colour (the glyphs of a text).
    virtual void drawTexturedRects(const Texture& texture, std::span<const TexturedCell> cells, const Color& color) = 0;

    // Triangles, lines, frames, curves and quads in target pixels. Curves
    // are cut into more segments the larger they are after the transform;
    // one whose centre, radius, thickness or angles are not finite draws
    // nothing, and so does a line of zero length. Angles are radians; pies
    // and arcs start clockwise from 12 o'clock.
    virtual void drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, const std::array<Color, 3>& colors) = 0;
    virtual void drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Color& color) = 0;
    // Square ends: the line reaches half the thickness beyond both ends.
    virtual void drawLine(const Float2& begin, const Float2& end, float thickness, const Color& beginColor,
                          const Color& endColor) = 0;
    // A frame of the thickness outside the rectangle.
    virtual void drawRectOutline(const RectEdges& rect, float thickness, const Color& color) = 0;
    virtual void drawCircle(const Float2& center, float radius, CircleDrawMode mode, const Color& color) = 0;
    // The ring from radius out to radius + thickness.
    virtual void drawCircleOutline(const Float2& center, float radius, float thickness, const Color& color) = 0;
    // A sweep of 0 draws nothing; beyond a full turn either way, one turn.
    virtual void drawPie(const Float2& center, float radius, float startAngle, float sweepAngle,
                         const Color& color) = 0;
    // The band from radius out to radius + thickness over the sweep.
    virtual void drawArc(const Float2& center, float radius, float startAngle, float sweepAngle, float thickness,
                         const Color& color) = 0;
    virtual void drawEllipse(const Float2& center, float radiusX, float radiusY, const Color& color) = 0;
    virtual void drawEllipseOutline(const Float2& center, float radiusX, float radiusY, float thickness,
                                    const Color& color) = 0;
    // Corners p0 to p3 in order around the quad, one colour each or one for all.
    virtual void drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3,
                          const std::array<Color, 4>& colors) = 0;
    virtual void drawQuad(const Float2& p0, const Float2& p1, const Float2& p2, const Float2& p3,
                          const Color& color) = 0;
    // The uv rectangle's corners on p0 (left, top) to p3 (left, bottom).
    virtual void drawTexturedQuad(const Texture& texture, const Float2& p0, const Float2& p1, const Float2& p2,
                                  const Float2& p3, const RectEdges& uv, const Color& color) = 0;

    // A polyline of the given thickness with mitred joins, ending flat at
    // its end points unless closed. Points closer than 0.1 pixel on screen
    // to the last kept one are passed over.
    virtual void drawLineString(const Vec2* points, uint32 count, const Optional<Float2>& offset, float thickness,
                                const Color& color, bool closed) = 0;
    // Polygons: one vertex per point, the indices as given (triangles over
    // the points). The rotated forms map (x, y) to (x cos - y sin, x sin +
    // y cos) plus the offset. Colours as the mode says; a draw with an index
    // at or beyond the point count, or with too few colours, is dropped.
    virtual void drawPolygon(const Array<const Vec2*>& points, float sin, float cos, const Float2& offset,
                             const Array<uint32>& indices, std::span<const Color> colors,
                             PolygonColorMode colorMode) = 0;
    virtual void drawPolygon(const Array<Vec2>& points, float sin, float cos, const Float2& offset,
                             const Array<uint32>& indices, std::span<const Color> colors,
                             PolygonColorMode colorMode) = 0;
    virtual void drawPolygon(const Array<const Vec2*>& points, const Optional<Float2>& offset,
                             const Array<uint32>& indices, std::span<const Color> colors,
                             PolygonColorMode colorMode) = 0;
    virtual void drawPolygon(const Array<Vec2>& points, const Optional<Float2>& offset, const Array<uint32>& indices,
                             std::span<const Color> colors, PolygonColorMode colorMode) = 0;
    // Every vertex of the list, moved by the offset and recoloured when
    // given; the range form draws at most indexCount indices from
    // indexStart on. Nothing without indices; dropped when an index drawn
    // is at or beyond the vertex count.
    virtual void drawVertices(const Optional<Texture>& texture, const VertexList2D& list, uint32 indexStart,
                              uint32 indexCount, const Optional<Float2>& offset, const Optional<Color>& color) = 0;
    virtual void drawVertices(const Optional<Texture>& texture, const VertexList2D& list,
                              const Optional<Float2>& offset, const Optional<Color>& color) = 0;

    virtual const Texture& getCircleTexture() const = 0;
    virtual const Texture& getBoxShadowTexture() const = 0;
};

} // namespace sorv
