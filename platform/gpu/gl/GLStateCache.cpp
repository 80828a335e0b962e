/*
 * Passes state changes to OpenGL only when the value differs from the one last sent. Each setter
 * gives its arguments to changes or changesAt, which compare, store and count, and makes the GL
 * call only when they return true. This holds only while the same state is not changed by GL calls
 * made elsewhere. Bindings can also go stale when objects are deleted, so forgetBindings must
 * follow deletions, whereas fixed state such as blending and depth is kept.
 */
#include "platform/gpu/gl/GLStateCache.hpp"

namespace sorv::platform::gpu::gl {
namespace {

constexpr GLenum CapabilityEnum(GLStateCache::Capability capability)
{
    using C = GLStateCache::Capability;
    switch (capability)
    {
    case C::CullFace:
        return GL_CULL_FACE;
    case C::PolygonOffsetFill:
        return GL_POLYGON_OFFSET_FILL;
    case C::PolygonOffsetLine:
        return GL_POLYGON_OFFSET_LINE;
    case C::DepthClamp:
        return GL_DEPTH_CLAMP;
    case C::ScissorTest:
        return GL_SCISSOR_TEST;
    case C::LineSmooth:
        return GL_LINE_SMOOTH;
    case C::AlphaToCoverage:
        return GL_SAMPLE_ALPHA_TO_COVERAGE;
    case C::SampleMask:
        return GL_SAMPLE_MASK;
    case C::DepthTest:
        return GL_DEPTH_TEST;
    case C::StencilTest:
        return GL_STENCIL_TEST;
    // Without a default label, compilers can warn when a new capability is missing here. Count is
    // no real capability and shares the final return only to complete the switch.
    case C::FramebufferSrgb:
    case C::Count:
        break;
    }
    return GL_FRAMEBUFFER_SRGB;
}

std::size_t FaceIndex(GLenum face)
{
    // Any value other than GL_BACK lands on the front entry, so GL_FRONT_AND_BACK would leave the
    // back entry out of date.
    return face == GL_BACK ? 1 : 0;
}

} // namespace

// An empty optional equals no value, so the first call always goes through. Setting GL_LESS twice
// returns true and counts one call, then returns false. The value is stored before the driver sees
// it, so a caller that gets true must make the GL call.
template <class T> bool GLStateCache::changes(std::optional<T>& held, const T& value)
{
    if (held == value)
    {
        return false;
    }
    held = value;
    ++m_counts.state;
    return true;
}

// For state whose index may exceed the followed range. With 32 units, unit 40 is sent and counted
// each time and nothing is stored for it.
template <class T, std::size_t N>
bool GLStateCache::changesAt(std::array<std::optional<T>, N>& held, std::size_t index, const T& value)
{
    if (index >= N)
    {
        // Beyond what is followed: always set.
        ++m_counts.state;
        return true;
    }
    return changes(held[index], value);
}

void GLStateCache::enable(Capability capability, bool enabled)
{
    if (changes(m_enabled[static_cast<std::size_t>(capability)], enabled))
    {
        (enabled ? glEnable : glDisable)(CapabilityEnum(capability));
    }
}

void GLStateCache::enableBlend(GLuint target, bool enabled)
{
    // The blend setters index the array directly, so target must be below Targets. Each target's
    // enable, function, equation and mask are held apart, and changing one does not send the
    // others.
    if (changes(m_blend[target].enabled, enabled))
    {
        (enabled ? glEnablei : glDisablei)(GL_BLEND, target);
    }
}

void GLStateCache::polygonMode(GLenum mode)
{
    if (changes(m_polygonMode, mode))
    {
        // The core profile accepts only GL_FRONT_AND_BACK here, so one value covers both faces.
        glPolygonMode(GL_FRONT_AND_BACK, mode);
    }
}

void GLStateCache::cullFace(GLenum face)
{
    if (changes(m_cullFace, face))
    {
        glCullFace(face);
    }
}

void GLStateCache::frontFace(GLenum winding)
{
    if (changes(m_frontFace, winding))
    {
        glFrontFace(winding);
    }
}

void GLStateCache::polygonOffset(float factor, float units)
{
    // The pair is compared as a whole: a new factor with the same units sends both, as the GL call
    // takes them together.
    if (changes(m_polygonOffset, std::array{factor, units}))
    {
        glPolygonOffset(factor, units);
    }
}

void GLStateCache::blendFunc(GLuint target, GLenum source, GLenum destination, GLenum sourceAlpha,
                             GLenum destinationAlpha)
{
    if (changes(m_blend[target].func, std::array{source, destination, sourceAlpha, destinationAlpha}))
    {
        glBlendFuncSeparatei(target, source, destination, sourceAlpha, destinationAlpha);
    }
}

void GLStateCache::blendEquation(GLuint target, GLenum color, GLenum alpha)
{
    if (changes(m_blend[target].equation, std::array{color, alpha}))
    {
        glBlendEquationSeparatei(target, color, alpha);
    }
}

void GLStateCache::colorMask(GLuint target, bool red, bool green, bool blue, bool alpha)
{
    if (changes(m_blend[target].mask, std::array{red, green, blue, alpha}))
    {
        glColorMaski(target, red, green, blue, alpha);
    }
}

void GLStateCache::blendColor(const std::array<float, 4>& color)
{
    if (changes(m_blendColor, color))
    {
        glBlendColor(color[0], color[1], color[2], color[3]);
    }
}

void GLStateCache::sampleMask(GLbitfield mask)
{
    if (changes(m_sampleMask, mask))
    {
        // Word 0 covers samples 0 to 31, and it is the only word followed.
        glSampleMaski(0, mask);
    }
}

void GLStateCache::depthFunc(GLenum func)
{
    if (changes(m_depthFunc, func))
    {
        glDepthFunc(func);
    }
}

void GLStateCache::depthMask(bool write)
{
    // The depth mask also governs clears: with writing off, clearing depth changes nothing. The
    // caller has to turn it on before a clear.
    if (changes(m_depthMask, write))
    {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
}

void GLStateCache::stencilFunc(GLenum face, GLenum func, GLint reference, GLuint mask)
{
    // The reference is cast only so that the three values fit one array. The conversion keeps
    // different references different, and GL still gets the signed value.
    if (changes(m_stencil[FaceIndex(face)].func, std::array{func, static_cast<GLuint>(reference), mask}))
    {
        glStencilFuncSeparate(face, func, reference, mask);
    }
}

void GLStateCache::stencilOp(GLenum face, GLenum fail, GLenum depthFail, GLenum pass)
{
    if (changes(m_stencil[FaceIndex(face)].op, std::array{fail, depthFail, pass}))
    {
        glStencilOpSeparate(face, fail, depthFail, pass);
    }
}

void GLStateCache::stencilMask(GLuint mask)
{
    // One mask is held because glStencilMask sets both faces at once, unlike the function and
    // operations above.
    if (changes(m_stencilMask, mask))
    {
        glStencilMask(mask);
    }
}

void GLStateCache::viewport(GLuint index, float x, float y, float width, float height)
{
    if (changesAt(m_viewports, index, std::array{x, y, width, height}))
    {
        glViewportIndexedf(index, x, y, width, height);
    }
}

void GLStateCache::depthRange(GLuint index, double nearest, double farthest)
{
    if (changesAt(m_depthRanges, index, std::array{nearest, farthest}))
    {
        glDepthRangeIndexed(index, nearest, farthest);
    }
}

void GLStateCache::scissor(GLuint index, GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (changesAt(m_scissors, index, std::array{x, y, width, height}))
    {
        glScissorIndexed(index, x, y, width, height);
    }
}

void GLStateCache::useProgram(GLuint program)
{
    if (changes(m_program, program))
    {
        glUseProgram(program);
    }
}

void GLStateCache::bindVertexArray(GLuint vertexArray)
{
    if (changes(m_vertexArray, vertexArray))
    {
        glBindVertexArray(vertexArray);
    }
}

void GLStateCache::vertexBuffer(GLuint vertexArray, GLuint slot, GLuint buffer, GLintptr offset, GLsizei stride)
{
    // Buffer bindings belong to the vertex array, so they are kept per name and remain known while
    // another one is bound. The first use of a name creates an entry with everything unknown.
    // GLintptr is wide enough for the offset, and slot must be below VertexSlots.
    if (changes(m_vertexArrays[vertexArray].buffers[slot], std::array<GLintptr, 3>{buffer, offset, stride}))
    {
        glVertexArrayVertexBuffer(vertexArray, slot, buffer, offset, stride);
    }
}

void GLStateCache::elementBuffer(GLuint vertexArray, GLuint buffer)
{
    // The index buffer is vertex array state too, and the call names its vertex array, so none has
    // to be bound first.
    if (changes(m_vertexArrays[vertexArray].elements, buffer))
    {
        glVertexArrayElementBuffer(vertexArray, buffer);
    }
}

void GLStateCache::bindDrawFramebuffer(GLuint framebuffer)
{
    // Only the draw target is followed; changing the read framebuffer leaves this value true.
    if (changes(m_drawFramebuffer, framebuffer))
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    }
}

void GLStateCache::bindTextureUnit(GLuint unit, GLuint texture)
{
    // One name per unit is enough, as glBindTextureUnit takes the target from the texture itself.
    if (changesAt(m_textures, unit, texture))
    {
        glBindTextureUnit(unit, texture);
    }
}

void GLStateCache::bindSampler(GLuint unit, GLuint sampler)
{
    if (changesAt(m_samplers, unit, sampler))
    {
        glBindSampler(unit, sampler);
    }
}

void GLStateCache::bindUniformBuffer(GLuint index, GLuint buffer)
{
    if (changesAt(m_uniformBuffers, index, buffer))
    {
        // This binds the whole buffer, so the buffer's name alone tells whether the binding
        // changed.
        glBindBufferBase(GL_UNIFORM_BUFFER, index, buffer);
    }
}

// If buffer 5 is deleted and a new buffer gets the name 5, a remembered binding would make the
// next bind look redundant and leave the slot empty. The vertex array entries go as well, because
// they hold buffer names and are keyed by names that can return.
void GLStateCache::forgetBindings()
{
    m_program.reset();
    m_vertexArray.reset();
    m_vertexArrays.clear();
    m_drawFramebuffer.reset();
    m_textures.fill(std::nullopt);
    m_samplers.fill(std::nullopt);
    m_uniformBuffers.fill(std::nullopt);
}

GLCallCounts GLStateCache::takeCounts()
{
    // Copied before the reset, so the caller gets the old totals. The cached state is untouched:
    // starting a new count does not cause anything to be sent again.
    const GLCallCounts counts = m_counts;
    m_counts = {};
    return counts;
}

} // namespace sorv::platform::gpu::gl
