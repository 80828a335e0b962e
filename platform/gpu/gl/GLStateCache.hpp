#pragma once
// The OpenGL state the device context has set, so that each piece of state
// is set only when it differs from what the context holds: the draws of a
// frame set the same blend, depth and raster state again and again. A
// value not yet set is unknown and always set. The calls that reach the
// driver are counted, so a frame's cost can be seen and tested.

#include "platform/gpu/gl/GLCallCounts.hpp"
#include "platform/gpu/gl/GLCore.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace sorv::platform::gpu::gl {

using GLCallCounts = gpu::GLCallCounts;

class GLStateCache
{
public:
    // The capabilities the context switches, each cached on its own.
    enum class Capability
    {
        CullFace,
        PolygonOffsetFill,
        PolygonOffsetLine,
        DepthClamp,
        ScissorTest,
        LineSmooth,
        AlphaToCoverage,
        SampleMask,
        DepthTest,
        StencilTest,
        FramebufferSrgb,
        Count
    };
    static constexpr std::size_t Targets = 8;
    static constexpr std::size_t Units = 32;
    static constexpr std::size_t UniformBindings = 32;
    static constexpr std::size_t Viewports = 16;
    static constexpr std::size_t VertexSlots = 16;

    void enable(Capability capability, bool enabled);
    void enableBlend(GLuint target, bool enabled);
    void polygonMode(GLenum mode);
    void cullFace(GLenum face);
    void frontFace(GLenum winding);
    void polygonOffset(float factor, float units);
    void blendFunc(GLuint target, GLenum source, GLenum destination, GLenum sourceAlpha, GLenum destinationAlpha);
    void blendEquation(GLuint target, GLenum color, GLenum alpha);
    void colorMask(GLuint target, bool red, bool green, bool blue, bool alpha);
    void blendColor(const std::array<float, 4>& color);
    void sampleMask(GLbitfield mask);
    void depthFunc(GLenum func);
    void depthMask(bool write);
    // face is GL_FRONT or GL_BACK.
    void stencilFunc(GLenum face, GLenum func, GLint reference, GLuint mask);
    void stencilOp(GLenum face, GLenum fail, GLenum depthFail, GLenum pass);
    void stencilMask(GLuint mask);
    void viewport(GLuint index, float x, float y, float width, float height);
    void depthRange(GLuint index, double nearest, double farthest);
    void scissor(GLuint index, GLint x, GLint y, GLsizei width, GLsizei height);
    void useProgram(GLuint program);
    void bindVertexArray(GLuint vertexArray);
    void vertexBuffer(GLuint vertexArray, GLuint slot, GLuint buffer, GLintptr offset, GLsizei stride);
    void elementBuffer(GLuint vertexArray, GLuint buffer);
    void bindDrawFramebuffer(GLuint framebuffer);
    void bindTextureUnit(GLuint unit, GLuint texture);
    void bindSampler(GLuint unit, GLuint sampler);
    void bindUniformBuffer(GLuint index, GLuint buffer);

    // After objects were deleted: OpenGL unbinds them itself and their
    // names may come back for new objects, so no binding is known any more.
    void forgetBindings();

    void countDraw() { ++m_counts.draws; }
    void countClear() { ++m_counts.clears; }
    void countBufferStore() { ++m_counts.bufferStores; }
    void countTextureStore() { ++m_counts.textureStores; }
    const GLCallCounts& counts() const { return m_counts; }
    // The counts so far, starting again from zero.
    GLCallCounts takeCounts();

private:
    struct Blend
    {
        std::optional<bool> enabled;
        std::optional<std::array<GLenum, 4>> func;
        std::optional<std::array<GLenum, 2>> equation;
        std::optional<std::array<bool, 4>> mask;
    };
    struct StencilFace
    {
        std::optional<std::array<GLuint, 3>> func;
        std::optional<std::array<GLenum, 3>> op;
    };
    struct VertexArrayBindings
    {
        std::array<std::optional<std::array<GLintptr, 3>>, VertexSlots> buffers{};
        std::optional<GLuint> elements;
    };

    // True when the value differs and was stored, the call then counted.
    template <class T> bool changes(std::optional<T>& held, const T& value);
    template <class T, std::size_t N>
    bool changesAt(std::array<std::optional<T>, N>& held, std::size_t index, const T& value);

    std::array<std::optional<bool>, static_cast<std::size_t>(Capability::Count)> m_enabled{};
    std::array<Blend, Targets> m_blend{};
    std::optional<GLenum> m_polygonMode;
    std::optional<GLenum> m_cullFace;
    std::optional<GLenum> m_frontFace;
    std::optional<std::array<float, 2>> m_polygonOffset;
    std::optional<std::array<float, 4>> m_blendColor;
    std::optional<GLbitfield> m_sampleMask;
    std::optional<GLenum> m_depthFunc;
    std::optional<bool> m_depthMask;
    std::array<StencilFace, 2> m_stencil{};
    std::optional<GLuint> m_stencilMask;
    std::array<std::optional<std::array<float, 4>>, Viewports> m_viewports{};
    std::array<std::optional<std::array<double, 2>>, Viewports> m_depthRanges{};
    std::array<std::optional<std::array<GLint, 4>>, Viewports> m_scissors{};
    std::optional<GLuint> m_program;
    std::optional<GLuint> m_vertexArray;
    std::map<GLuint, VertexArrayBindings> m_vertexArrays;
    std::optional<GLuint> m_drawFramebuffer;
    std::array<std::optional<GLuint>, Units> m_textures{};
    std::array<std::optional<GLuint>, Units> m_samplers{};
    std::array<std::optional<GLuint>, UniformBindings> m_uniformBuffers{};
    GLCallCounts m_counts;
};

} // namespace sorv::platform::gpu::gl
