/*
 * Carries out the device context's work with OpenGL calls, as late as it can. State changes only
 * set bits in m_dirty; prepareDraw turns the marked groups into GL state through m_cache just
 * before a draw. Buffers and textures may lack GPU memory until realize gives it to them, and a
 * whole clear of such a texture is only noted in its known contents until then. Clears and
 * presenting change GL state outside the draw path, so they mark the groups they disturbed. Work
 * that needs GL starts with usable, which checks the thread and cleans up after destroyed objects.
 */
#include "platform/gpu/gl/GLDeviceContext.hpp"

#include "platform/gpu/Validation.hpp"
#include "platform/gpu/gl/GLObjects.hpp"
#include "platform/gpu/gl/GLTranslate.hpp"

#include <algorithm>
#include <cstring>

namespace sorv::platform::gpu::gl {
namespace {

// The upper-left clip origin also turns over OpenGL's facing rule, so
// OpenGL's clockwise is clockwise as seen on screen.
constexpr GLenum ClockwiseOnScreen = GL_CW;
constexpr GLenum CounterClockwiseOnScreen = GL_CCW;

// These stand in when no state object is bound, so the apply methods have a full description to
// read and need no separate null path.
const RasterizerDesc DefaultRasterizer{};
const BlendDesc DefaultBlend{};
const DepthStencilDesc DefaultDepthStencil{};

using Capability = GLStateCache::Capability;

// The packed depth-stencil layout of client memory is depth in the low 24
// bits and stencil in the high 8; OpenGL packs them the other way round.
void SwapDepthStencilPacking(std::uint8_t* bytes, std::size_t count, bool toClient)
{
    // With toClient, 0x12345678 (depth 0x123456, stencil 0x78) becomes 0x78123456; the other
    // direction turns that back into 0x12345678. Count is in pixels of four bytes each.
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint32_t value = 0;
        // Going through memcpy allows rows that are not aligned for a 32-bit read.
        std::memcpy(&value, bytes + i * 4, 4);
        value = toClient ? (value >> 8) | (value << 24) : (value << 8) | (value >> 24);
        std::memcpy(bytes + i * 4, &value, 4);
    }
}

// The only format whose bytes need reordering between client memory and GL; the copy code moves
// other formats as they are.
bool IsPackedD24S8(const GLTexture& texture)
{
    return texture.format().internalFormat == GL_DEPTH24_STENCIL8;
}

// The cast is unchecked and the texture pointer is dereferenced at once, so the view must have a
// texture and it must come from this backend.
template <class Desc> GLTexture& TextureOf(const View<Desc>& view)
{
    return static_cast<GLTexture&>(*view.texture());
}

// Whether a clear of this level covers all the texture holds.
bool CoversTheTexture(const GLTexture& texture, std::uint32_t level)
{
    // A texture with two mip levels fails this even for level 0, because known contents describe
    // the texture as a whole and cannot hold one value per level.
    return level == 0 && texture.desc().mipLevels == 1 && texture.desc().arraySize == 1;
}

} // namespace

// Makes GL calls, so the context must already be current. The framebuffer and program caches are
// built from *m_core, so m_core has to be declared before them in the class.
GLDeviceContext::GLDeviceContext(std::shared_ptr<GLCore> core)
    : m_core(std::move(core)), m_framebuffers(*m_core), m_programs(*m_core)
{
    // Gives clip space an upper-left origin and a depth range of 0 to 1. Viewports and scissor
    // rectangles can then be passed on without turning y over, and only presenting flips the
    // image.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // Rows are taken as unpadded. With OpenGL's default alignment of 4, a row of three one-byte
    // pixels would be read as four bytes and later rows would shift.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Writes to sRGB targets are encoded, as an sRGB view does; other
    // targets are untouched by it. Present turns it off for its copy.
    m_cache.enable(Capability::FramebufferSrgb, true);
    glEnable(GL_MULTISAMPLE);
    // A core profile context needs a vertex array bound to draw, even when no input layout is set;
    // this one fills that gap.
    glCreateVertexArrays(1, &m_emptyVertexArray);
    // Used for texture units whose sampler slot is empty, so that they sample with the default
    // SamplerDesc and not with the texture's own parameters.
    glCreateSamplers(1, &m_defaultSampler);
    ConfigureSampler(m_defaultSampler, SamplerDesc{});
}

GLDeviceContext::~GLDeviceContext()
{
    // Without the context no GL call may be made; its names then go with it.
    if (m_core->isCurrent())
    {
        // Retired names are deleted first, while the framebuffer and program caches still exist to
        // forget the entries that refer to them.
        collect();
        m_framebuffers.deleteAll();
        m_programs.deleteAll();
        glDeleteVertexArrays(1, &m_emptyVertexArray);
        glDeleteSamplers(1, &m_defaultSampler);
    }
}

// The gate in front of GL work. A false result is reported to the core and the caller must do
// nothing more. On success, objects destroyed since the last call are cleaned up, so a caller may
// find m_program reset and state marked dirty afterwards.
bool GLDeviceContext::usable()
{
    if (!m_core->isCurrent())
    {
        m_core->report("device context used on a thread it is not current on");
        return false;
    }
    collect();
    return true;
}

void GLDeviceContext::collect()
{
    // Destroyed objects leave their names and serials with the core, and they are deleted here,
    // where the context is known to be current.
    const GLCore::Retired retired = m_core->takeRetired();
    if (retired.serials.empty())
    {
        return;
    }
    // The caches drop entries by serial before the names go, so no cached framebuffer or program
    // keeps referring to a deleted object.
    m_framebuffers.forget(retired.serials);
    m_programs.forget(retired.serials);
    DeleteNames(retired);
    // OpenGL may give a deleted name to a new object. If the cache still held the old name as
    // bound, it would skip the bind the new object needs.
    m_cache.forgetBindings();
    // It points at an entry of m_programs that forget may just have removed. The full dirty mask
    // makes the next draw look it up again.
    m_program = nullptr;
    m_dirty = Everything;
}

// Makes no GL calls; it only maps a changed group to a dirty bit. Several changes between two
// draws therefore cost one update, made by prepareDraw.
void GLDeviceContext::stateChanged(StateGroup group)
{
    switch (group)
    {
    case StateGroup::InputLayout:
    case StateGroup::VertexBuffers:
    case StateGroup::IndexBuffer:
        m_dirty |= VertexInput;
        break;
    // The topology is an argument of the GL draw call itself, so there is no state to bring up to
    // date.
    case StateGroup::Topology:
        break;
    case StateGroup::VertexShader:
    case StateGroup::PixelShader:
        m_dirty |= ProgramBinding;
        break;
    case StateGroup::VertexConstantBuffers:
    case StateGroup::PixelConstantBuffers:
        m_dirty |= ConstantBuffers;
        break;
    // Textures and samplers share one bit because applyResources binds them together, unit by
    // unit.
    case StateGroup::VertexShaderResources:
    case StateGroup::VertexSamplers:
    case StateGroup::PixelShaderResources:
    case StateGroup::PixelSamplers:
        m_dirty |= Resources;
        break;
    case StateGroup::RasterizerState:
        m_dirty |= Rasterizer;
        break;
    case StateGroup::Viewports:
        m_dirty |= Viewports;
        break;
    case StateGroup::ScissorRects:
        m_dirty |= Scissor;
        break;
    case StateGroup::RenderTargets:
        m_dirty |= Framebuffer;
        break;
    case StateGroup::BlendState:
        m_dirty |= Blending;
        break;
    case StateGroup::DepthStencilState:
        m_dirty |= DepthStencil;
        break;
    }
}

// Brings GL in line with the bound state and says whether a draw may follow. It refuses on the
// wrong thread, without a vertex shader, for a topology with no GL mode, and when no framebuffer
// or program can be had. A missing pixel shader is accepted. The order matters: steps that may
// realize a texture come before the rasterizer, blend and depth-stencil steps, because a pending
// clear disturbs those groups and marks them again.
bool GLDeviceContext::prepareDraw()
{
    if (!usable() || !state().vertexShader || PrimitiveModeOf(state().topology) == 0)
    {
        return false;
    }
    for (const std::shared_ptr<RenderTargetView>& target : state().renderTargets)
    {
        if (target)
        {
            // The draw may change any pixel, so the target gets its memory and pending clear now
            // and its known contents are dropped.
            written(TextureOf(*target));
        }
    }
    const bool withDepthStencil = drawsOnDepthStencil();
    if (withDepthStencil)
    {
        written(TextureOf(*state().depthStencil));
    }
    // Whether depth-stencil is attached also depends on the depth-stencil state, and a change
    // there does not set the Framebuffer bit. Comparing with the last framebuffer catches that
    // case.
    if (withDepthStencil != m_framebufferHasDepthStencil)
    {
        m_dirty |= Framebuffer;
    }
    if (m_dirty & Framebuffer)
    {
        m_framebuffer =
            m_framebuffers.forTargets(state().renderTargets, withDepthStencil ? state().depthStencil.get() : nullptr);
        // The Framebuffer bit stays set on this path, so the next draw tries again.
        if (m_framebuffer == 0)
        {
            return false;
        }
        m_cache.bindDrawFramebuffer(m_framebuffer);
        m_framebufferHasDepthStencil = withDepthStencil;
        m_dirty &= ~Framebuffer;
    }
    if (m_dirty & ProgramBinding)
    {
        // The pointer is kept across draws until the shaders change or collect resets it.
        m_program = &m_programs.get(*state().vertexShader, state().pixelShader.get());
        m_cache.useProgram(m_program->name);
        // Units, blocks and the number of colour outputs follow the program.
        m_dirty = (m_dirty & ~ProgramBinding) | Resources | ConstantBuffers | Blending;
    }
    // A program with name 0 did not build. Its dirty bit is already cleared, so later draws stop
    // here without another lookup until the shaders change or collect marks everything.
    if (m_program == nullptr || m_program->name == 0)
    {
        return false;
    }
    if (m_dirty & VertexInput)
    {
        applyVertexInput();
    }
    // Binding may realize a texture and run its pending clears, which set the Rasterizer, Blending
    // or DepthStencil bits. The tests below then see those bits in this same pass.
    if (m_dirty & Resources)
    {
        applyResources();
    }
    if (m_dirty & ConstantBuffers)
    {
        applyConstantBuffers();
    }
    if (m_dirty & Rasterizer)
    {
        applyRasterizer();
    }
    if (m_dirty & Viewports)
    {
        applyViewports();
    }
    if (m_dirty & Scissor)
    {
        applyScissor();
    }
    if (m_dirty & Blending)
    {
        applyBlending();
    }
    if (m_dirty & DepthStencil)
    {
        applyDepthStencil();
    }
    // Correct only because nothing after applyResources sets a bit for a step that has already
    // run.
    m_dirty = 0;
    return true;
}

// Decides whether the bound depth-stencil view is attached. With both tests off and a colour
// target bound, it is left out, so the draw neither forces the texture to take memory nor drops
// what is known of it.
bool GLDeviceContext::drawsOnDepthStencil() const
{
    if (!state().depthStencil)
    {
        return false;
    }
    const DepthStencilDesc& desc = state().depthStencilState ? state().depthStencilState->desc() : DefaultDepthStencil;
    if (desc.depthEnable || desc.stencilEnable)
    {
        return true;
    }
    // A pass without colour targets draws into its depth-stencil view alone.
    return std::none_of(state().renderTargets.begin(), state().renderTargets.end(),
                        [](const std::shared_ptr<RenderTargetView>& target) { return target != nullptr; });
}

void GLDeviceContext::applyVertexInput()
{
    const auto* layout = static_cast<const GLInputLayout*>(state().inputLayout.get());
    const GLuint vertexArray = layout ? layout->vertexArray() : m_emptyVertexArray;
    m_cache.bindVertexArray(vertexArray);
    if (layout != nullptr)
    {
        // Only slots the layout reads are bound: a usedSlots value of 5 (binary 101) touches slots
        // 0 and 2. Buffers in other slots get no memory on this account.
        for (std::uint32_t slot = 0; slot < MaxVertexBuffers; ++slot)
        {
            if (layout->usedSlots() & (1u << slot))
            {
                const VertexBufferBinding& binding = state().vertexBuffers[slot];
                m_cache.vertexBuffer(vertexArray, slot, bufferName(binding.buffer), binding.offset,
                                     static_cast<GLsizei>(binding.stride));
            }
        }
    }
    // The index buffer binding belongs to the vertex array, so it has to be set again whenever the
    // layout changes, and also for the empty array. No buffer gives name 0, which unbinds.
    m_cache.elementBuffer(vertexArray, bufferName(state().indexBuffer.buffer));
}

// In OpenGL a unit holds one texture and one sampler, while the bound state keeps them in separate
// slots. The program lists which texture and sampler slot meet in each unit, and only those are
// bound.
void GLDeviceContext::applyResources()
{
    for (const ProgramTexture& texture : m_program->textures)
    {
        const StageBindings& stage = texture.stage == ShaderStage::Vertex ? state().vertexStage : state().pixelStage;
        const auto* view = static_cast<const GLShaderResourceView*>(stage.shaderResources[texture.textureSlot].get());
        if (view != nullptr)
        {
            // Sampling needs the memory and any pending clear in place. It is realize and not
            // written, because reading leaves the known contents true.
            realize(TextureOf(*view));
        }
        m_cache.bindTextureUnit(texture.unit, view ? view->name() : 0);
        const auto* sampler = static_cast<const GLSamplerState*>(stage.samplers[texture.samplerSlot].get());
        m_cache.bindSampler(texture.unit, sampler ? sampler->name() : m_defaultSampler);
    }
}

void GLDeviceContext::applyConstantBuffers()
{
    for (const ProgramBlock& block : m_program->blocks)
    {
        const StageBindings& stage = block.stage == ShaderStage::Vertex ? state().vertexStage : state().pixelStage;
        // Uniform buffer bindings are shared by all stages in OpenGL, so the index is made from
        // both stage and slot. An empty slot binds 0.
        m_cache.bindUniformBuffer(UniformBinding(block.stage, block.slot),
                                  bufferName(stage.constantBuffers[block.slot]));
    }
}

void GLDeviceContext::applyRasterizer()
{
    const RasterizerDesc& desc = state().rasterizer ? state().rasterizer->desc() : DefaultRasterizer;
    m_cache.polygonMode(desc.fillMode == FillMode::Wireframe ? GL_LINE : GL_FILL);
    // With CullMode::None the face set below is GL_BACK, but it has no effect while culling is
    // off.
    m_cache.enable(Capability::CullFace, desc.cullMode != CullMode::None);
    m_cache.cullFace(desc.cullMode == CullMode::Front ? GL_FRONT : GL_BACK);
    m_cache.frontFace(desc.frontCounterClockwise ? CounterClockwiseOnScreen : ClockwiseOnScreen);
    // Enabled for both fill and line, since wireframe mode draws polygons as lines and would
    // otherwise lose the bias. The slope value is OpenGL's factor and the constant bias its units.
    const bool offset = desc.depthBias != 0 || desc.slopeScaledDepthBias != 0.0f;
    m_cache.enable(Capability::PolygonOffsetFill, offset);
    m_cache.enable(Capability::PolygonOffsetLine, offset);
    m_cache.polygonOffset(desc.slopeScaledDepthBias, static_cast<float>(desc.depthBias));
    // The senses are opposite: depth clamp on means that primitives are not clipped at the near
    // and far planes, which is what a disabled depthClipEnable asks for.
    m_cache.enable(Capability::DepthClamp, !desc.depthClipEnable);
    m_cache.enable(Capability::ScissorTest, desc.scissorEnable);
    m_cache.enable(Capability::LineSmooth, desc.antialiasedLineEnable && !desc.multisampleEnable);
}

void GLDeviceContext::applyViewports()
{
    if (state().viewports.empty())
    {
        // A zero-sized viewport replaces the previous one, so an emptied list does not go on
        // drawing with old values.
        m_cache.viewport(0, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    for (std::size_t i = 0; i < state().viewports.size(); ++i)
    {
        const Viewport& v = state().viewports[i];
        m_cache.viewport(static_cast<GLuint>(i), v.topLeftX, v.topLeftY, v.width, v.height);
        m_cache.depthRange(static_cast<GLuint>(i), v.minDepth, v.maxDepth);
    }
}

void GLDeviceContext::applyScissor()
{
    if (state().scissorRects.empty())
    {
        // An empty rectangle lets no pixel through when the scissor test is on; when it is off,
        // this has no effect.
        m_cache.scissor(0, 0, 0, 0, 0);
        return;
    }
    for (std::size_t i = 0; i < state().scissorRects.size(); ++i)
    {
        const ScissorRect& r = state().scissorRects[i];
        // OpenGL takes a size, not a right and bottom edge, and rejects negative sizes. A
        // rectangle from left 10 to right 4 becomes width 0, so it lets nothing through.
        m_cache.scissor(static_cast<GLuint>(i), r.left, r.top, std::max(0, r.right - r.left),
                        std::max(0, r.bottom - r.top));
    }
}

void GLDeviceContext::applyBlending()
{
    const BlendDesc& desc = state().blend ? state().blend->desc() : DefaultBlend;
    for (std::uint32_t i = 0; i < MaxRenderTargets; ++i)
    {
        // Without independent blending, entry 0 of the description applies to all targets.
        const RenderTargetBlendDesc& target = desc.renderTarget[desc.independentBlendEnable ? i : 0];
        m_cache.enableBlend(i, target.blendEnable);
        m_cache.blendFunc(i, BlendFactorOf(target.srcBlend), BlendFactorOf(target.destBlend),
                          BlendFactorOf(target.srcBlendAlpha), BlendFactorOf(target.destBlendAlpha));
        m_cache.blendEquation(i, BlendEquationOf(target.blendOp), BlendEquationOf(target.blendOpAlpha));
        // Outputs the pixel shader does not write leave their target as it
        // was; OpenGL would write undefined values.
        const std::uint8_t mask = i < m_program->colorOutputs ? target.renderTargetWriteMask : 0;
        // With a program of one colour output, target 0 keeps its write mask and the others get
        // all four channels off. That dependence on m_program is why a program change marks
        // Blending.
        m_cache.colorMask(i, (mask & ColorWrite::Red) != 0, (mask & ColorWrite::Green) != 0,
                          (mask & ColorWrite::Blue) != 0, (mask & ColorWrite::Alpha) != 0);
    }
    m_cache.enable(Capability::AlphaToCoverage, desc.alphaToCoverageEnable);
    m_cache.blendColor(state().blendFactor);
    // A mask of all ones excludes no sample, so the test is turned on only for other values.
    m_cache.enable(Capability::SampleMask, state().sampleMask != 0xFFFFFFFF);
    m_cache.sampleMask(state().sampleMask);
}

void GLDeviceContext::applyDepthStencil()
{
    const DepthStencilDesc& desc = state().depthStencilState ? state().depthStencilState->desc() : DefaultDepthStencil;
    m_cache.enable(Capability::DepthTest, desc.depthEnable);
    m_cache.depthFunc(CompareFuncOf(desc.depthFunc));
    m_cache.depthMask(desc.depthWriteMask == DepthWriteMask::All);
    m_cache.enable(Capability::StencilTest, desc.stencilEnable);
    // Stencil holds eight bits, so higher bits of the reference are dropped: 0x1FF becomes 0xFF.
    const auto reference = static_cast<GLint>(state().stencilRef & 0xFF);
    // Functions and operations differ per face, while the reference and both masks are shared by
    // front and back.
    for (const auto& [face, op] : {std::pair{GL_FRONT, desc.frontFace}, std::pair{GL_BACK, desc.backFace}})
    {
        m_cache.stencilFunc(face, CompareFuncOf(op.stencilFunc), reference, desc.stencilReadMask);
        m_cache.stencilOp(face, StencilOpOf(op.stencilFailOp), StencilOpOf(op.stencilDepthFailOp),
                          StencilOpOf(op.stencilPassOp));
    }
    m_cache.stencilMask(desc.stencilWriteMask);
}

// Nothing is issued or counted when prepareDraw refuses; the other draw calls follow the same
// rule.
void GLDeviceContext::draw(std::uint32_t vertexCount, std::uint32_t startVertex)
{
    if (prepareDraw())
    {
        m_cache.countDraw();
        glDrawArrays(PrimitiveModeOf(state().topology), static_cast<GLint>(startVertex),
                     static_cast<GLsizei>(vertexCount));
    }
}

void GLDeviceContext::drawInstanced(std::uint32_t vertexCountPerInstance, std::uint32_t instanceCount,
                                    std::uint32_t startVertex, std::uint32_t startInstance)
{
    if (prepareDraw())
    {
        m_cache.countDraw();
        // The base instance offsets the fetch of per-instance attributes; gl_InstanceID still
        // starts at 0.
        glDrawArraysInstancedBaseInstance(PrimitiveModeOf(state().topology), static_cast<GLint>(startVertex),
                                          static_cast<GLsizei>(vertexCountPerInstance),
                                          static_cast<GLsizei>(instanceCount), startInstance);
    }
}

void GLDeviceContext::drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex)
{
    // One instance starting at instance 0 gives the same result as a plain indexed draw, so the
    // index checks live in one place.
    drawIndexedInstanced(indexCount, 1, startIndex, baseVertex, 0);
}

void GLDeviceContext::drawIndexedInstanced(std::uint32_t indexCountPerInstance, std::uint32_t instanceCount,
                                           std::uint32_t startIndex, std::int32_t baseVertex,
                                           std::uint32_t startInstance)
{
    const IndexBufferBinding& indices = state().indexBuffer;
    const GLenum type = IndexTypeOf(indices.format);
    // The index binding is checked first, so a draw that cannot happen changes no GL state.
    if (!indices.buffer || type == 0 || !prepareDraw())
    {
        return;
    }
    // With an index buffer bound, OpenGL reads the pointer argument as a byte offset. Binding
    // offset 64 and startIndex 10 with two-byte indices give 64 + 10 * 2 = 84. Widening before the
    // multiplication keeps large start indices from wrapping at 32 bits.
    const std::uintptr_t offset =
        indices.offset + std::uintptr_t{startIndex} * DescribeFormat(indices.format).bytesPerPixel;
    m_cache.countDraw();
    glDrawElementsInstancedBaseVertexBaseInstance(
        PrimitiveModeOf(state().topology), static_cast<GLsizei>(indexCountPerInstance), type,
        reinterpret_cast<const void*>(offset), static_cast<GLsizei>(instanceCount), baseVertex, startInstance);
}

// Gives the buffer its memory on first use and returns its name. The contents are undefined until
// something writes them, as no data is passed.
GLuint GLDeviceContext::realize(GLBuffer& buffer)
{
    if (!buffer.hasStorage())
    {
        glNamedBufferData(buffer.name(), buffer.desc().byteWidth, nullptr, buffer.pendingUsage());
        buffer.storageTaken();
        m_cache.countBufferStore();
    }
    return buffer.name();
}

// Turns an empty binding into name 0, which unbinds, and makes sure a bound buffer has memory.
GLuint GLDeviceContext::bufferName(const std::shared_ptr<Buffer>& buffer)
{
    return buffer ? realize(static_cast<GLBuffer&>(*buffer)) : 0;
}

// Takes memory for the texture once, then carries out the clears noted in known. Those notes
// remain valid afterwards, so repeating the same clear is still skipped. The context must be
// current.
void GLDeviceContext::realize(GLTexture& texture)
{
    if (texture.hasStorage())
    {
        return;
    }
    TakeStorage(texture.name(), texture.desc());
    texture.storageTaken();
    m_cache.countTextureStore();
    // The clears made while it had no memory are made now.
    const KnownContents pending = texture.known;
    if (pending.color)
    {
        // Level 0 is enough, because clears are noted only for textures with one level and one
        // layer.
        clearColor(texture, 0, *pending.color);
    }
    if (pending.depth || pending.stencil)
    {
        clearDepthStencil(texture, 0, pending.depth, pending.stencil);
    }
}

// Called before anything other than a whole clear changes the texture. Realizing must come first:
// dropping known earlier would lose a pending clear, and a partial write would leave undefined
// pixels around it.
void GLDeviceContext::written(GLTexture& texture)
{
    realize(texture);
    texture.known = {};
}

// Issues the clear at once and leaves known to the caller. The texture must already have its
// memory.
void GLDeviceContext::clearColor(GLTexture& texture, std::uint32_t level, const std::array<float, 4>& color)
{
    const GLuint framebuffer = m_framebuffers.forColor(texture, level);
    if (framebuffer == 0)
    {
        return;
    }
    // A clear covers the whole view: no scissor, every channel.
    m_cache.enable(Capability::ScissorTest, false);
    // Framebuffer clears obey the colour mask of the draw buffer, which the last draw may have
    // narrowed.
    m_cache.colorMask(0, true, true, true, true);
    m_cache.countClear();
    glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, color.data());
    // The scissor test and colour mask no longer match the bound state, so the next draw sets both
    // groups again.
    m_dirty |= Rasterizer | Blending;
}

// At least one of depth and stencil must hold a value, since the last branch takes stencil for
// granted. Both callers check this.
void GLDeviceContext::clearDepthStencil(GLTexture& texture, std::uint32_t level, std::optional<float> depth,
                                        std::optional<std::uint8_t> stencil)
{
    const GLuint framebuffer = m_framebuffers.forDepth(texture, level);
    if (framebuffer == 0)
    {
        return;
    }
    m_cache.enable(Capability::ScissorTest, false);
    // Clears obey the depth and stencil write masks too; a previous draw with depth writes off
    // would otherwise turn this into no clear at all.
    m_cache.depthMask(true);
    m_cache.stencilMask(0xFF);
    m_cache.countClear();
    const GLint stencilValue = stencil.value_or(0);
    if (depth && stencil)
    {
        // Both parts go in one call, so a packed depth-stencil texture is cleared in a single
        // step.
        glClearNamedFramebufferfi(framebuffer, GL_DEPTH_STENCIL, 0, *depth, stencilValue);
    }
    else if (depth)
    {
        glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &*depth);
    }
    else
    {
        glClearNamedFramebufferiv(framebuffer, GL_STENCIL, 0, &stencilValue);
    }
    m_dirty |= Rasterizer | DepthStencil;
}

void GLDeviceContext::clearRenderTargetView(RenderTargetView& view, const std::array<float, 4>& color)
{
    if (!usable())
    {
        return;
    }
    GLTexture& texture = TextureOf(view);
    const std::uint32_t level = view.desc().mipSlice;
    // A clear of one level among several cannot be noted for the whole texture, so it is made
    // immediately and the known contents are dropped.
    if (!CoversTheTexture(texture, level))
    {
        realize(texture);
        clearColor(texture, level, color);
        texture.known = {};
        return;
    }
    // The texture already holds this colour, or has it pending, and nothing was written since.
    // Clearing to black twice in a row issues at most one GL clear.
    if (texture.known.color == color)
    {
        return;
    }
    texture.known.color = color;
    // Without memory the clear stays a note that realize carries out later. A different clear
    // before then simply replaces it, at no GL cost.
    if (texture.hasStorage())
    {
        clearColor(texture, level, color);
    }
}

void GLDeviceContext::clearDepthStencilView(DepthStencilView& view, std::uint32_t clearFlags, float depth,
                                            std::uint8_t stencil)
{
    const bool clearDepth = (clearFlags & ClearFlag::Depth) != 0;
    const bool clearStencil = (clearFlags & ClearFlag::Stencil) != 0;
    // The flags are tested first, so a call that asks for nothing does not touch GL or report a
    // wrong thread.
    if ((!clearDepth && !clearStencil) || !usable())
    {
        return;
    }
    GLTexture& texture = TextureOf(view);
    const std::uint32_t level = view.desc().mipSlice;
    const std::optional<float> newDepth = clearDepth ? std::optional(depth) : std::nullopt;
    const std::optional<std::uint8_t> newStencil = clearStencil ? std::optional(stencil) : std::nullopt;
    if (!CoversTheTexture(texture, level))
    {
        realize(texture);
        clearDepthStencil(texture, level, newDepth, newStencil);
        texture.known = {};
        return;
    }
    // Only the parts that would change are cleared.
    const std::optional<float> depthToClear = newDepth && texture.known.depth != newDepth ? newDepth : std::nullopt;
    // If depth 1 and stencil 0 are known, a clear to depth 1 and stencil 5 clears stencil only.
    const std::optional<std::uint8_t> stencilToClear =
        newStencil && texture.known.stencil != newStencil ? newStencil : std::nullopt;
    if (!depthToClear && !stencilToClear)
    {
        return;
    }
    // A part that was not asked for keeps its earlier value. A depth clear followed by a stencil
    // clear on a texture without memory thus ends as one combined clear in realize.
    texture.known.depth = newDepth ? newDepth : texture.known.depth;
    texture.known.stencil = newStencil ? newStencil : texture.known.stencil;
    if (texture.hasStorage())
    {
        clearDepthStencil(texture, level, depthToClear, stencilToClear);
    }
}

// Staging resources hand out their client memory; other buffers are mapped through GL for writing.
// The map flags are ignored. A pointer from GL is valid until unmap.
Result GLDeviceContext::map(Resource& resource, std::uint32_t subresource, MapType type, std::uint32_t,
                            MappedSubresource* mapped)
{
    if (const Result valid = ValidateMap(resource, subresource, type); Failed(valid) || mapped == nullptr)
    {
        return Failed(valid) ? valid : Result::InvalidArg;
    }
    if (!usable())
    {
        return Result::InvalidCall;
    }
    if (resource.kind() == ResourceKind::Texture2D)
    {
        // No GL call is made here or in unmap: the pointer leads to the texture's client memory,
        // and copies move the data to and from the GPU.
        auto& texture = static_cast<GLTexture&>(resource);
        *mapped = {texture.level(subresource), texture.rowPitch(subresource),
                   texture.rowPitch(subresource) * texture.levelHeight(subresource)};
        return Result::Ok;
    }
    auto& buffer = static_cast<GLBuffer&>(resource);
    const std::uint32_t size = buffer.desc().byteWidth;
    if (buffer.desc().usage == Usage::Staging)
    {
        *mapped = {buffer.memory().data(), size, size};
        return Result::Ok;
    }
    // OpenGL does not allow a second map of a mapped buffer, so it is refused before the call.
    if (buffer.mapped)
    {
        return Result::InvalidCall;
    }
    // WriteDiscard gives up the old contents, so the driver can supply fresh memory while the GPU
    // still reads the old. The other case does not wait either, so the caller must not write to
    // ranges that earlier draws still use.
    const GLbitfield access =
        GL_MAP_WRITE_BIT | (type == MapType::WriteDiscard ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_UNSYNCHRONIZED_BIT);
    void* data = glMapNamedBufferRange(realize(buffer), 0, size, access);
    // The mapped flag is still false here, so a later unmap does nothing.
    if (data == nullptr)
    {
        return Result::Fail;
    }
    buffer.mapped = true;
    *mapped = {data, size, size};
    return Result::Ok;
}

void GLDeviceContext::unmap(Resource& resource, std::uint32_t)
{
    if (resource.kind() != ResourceKind::Buffer || !usable())
    {
        return;
    }
    auto& buffer = static_cast<GLBuffer&>(resource);
    // Staging buffers never get this flag, so unmapping them makes no GL call.
    if (buffer.mapped)
    {
        glUnmapNamedBuffer(buffer.name());
        buffer.mapped = false;
    }
}

void GLDeviceContext::updateSubresource(Resource& resource, std::uint32_t subresource, const Box* box, const void* data,
                                        std::uint32_t rowPitch, std::uint32_t)
{
    if (data == nullptr || !usable())
    {
        return;
    }
    if (resource.kind() == ResourceKind::Buffer)
    {
        auto& buffer = static_cast<GLBuffer&>(resource);
        // For a buffer the box's left and right are byte offsets; top, bottom and depth are not
        // looked at. Without a box the whole buffer is replaced. An empty or oversized range is
        // ignored.
        const std::uint32_t left = box ? box->left : 0;
        const std::uint32_t right = box ? box->right : buffer.desc().byteWidth;
        if (buffer.desc().usage == Usage::Default && left < right && right <= buffer.desc().byteWidth)
        {
            glNamedBufferSubData(buffer.name(), left, right - left, data);
        }
        return;
    }
    auto& texture = static_cast<GLTexture&>(resource);
    const Texture2DDesc& desc = texture.desc();
    const TextureFormat format = texture.format();
    const std::uint32_t bytes = DescribeFormat(desc.format).bytesPerPixel;
    // OpenGL counts row length in pixels, so the pitch must divide evenly: 1024 bytes at 4 bytes
    // per pixel is 256 pixels, while 1026 cannot be expressed and the update is dropped.
    if (desc.usage != Usage::Default || desc.sampleDesc.count > 1 || DescribeFormat(desc.format).depth ||
        subresource >= desc.mipLevels || rowPitch % bytes != 0)
    {
        return;
    }
    const Box whole{0, 0, 0, texture.levelWidth(subresource), texture.levelHeight(subresource), 1};
    const Box region = box ? *box : whole;
    if (region.left >= region.right || region.top >= region.bottom || region.right > whole.right ||
        region.bottom > whole.bottom)
    {
        return;
    }
    // The box may cover only part of the level, so a pending clear has to land before the upload.
    written(texture);
    // Makes GL step by the caller's pitch even when the region is narrower. A pitch of 0 means
    // tightly packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rowPitch / bytes));
    glTextureSubImage2D(texture.name(), static_cast<GLint>(subresource), static_cast<GLint>(region.left),
                        static_cast<GLint>(region.top), static_cast<GLsizei>(region.right - region.left),
                        static_cast<GLsizei>(region.bottom - region.top), format.pixelFormat, format.pixelType, data);
    // Row length is global GL state, so it goes back to 0 after each transfer to keep later
    // uploads from stepping by the wrong amount.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Copies one rectangle between two levels, by a route chosen from which sides are staging: GPU to
// GPU, memory to memory, or one of the two transfers. The caller must have passed usable. A copy
// that does not fit is dropped whole, not trimmed.
void GLDeviceContext::copyTextureRegion(GLTexture& destination, std::uint32_t destinationLevel, std::uint32_t x,
                                        std::uint32_t y, GLTexture& source, std::uint32_t sourceLevel, const Box& box)
{
    const std::uint32_t bytes = DescribeFormat(source.desc().format).bytesPerPixel;
    const std::uint32_t width = box.right - box.left;
    const std::uint32_t height = box.bottom - box.top;
    // Formats need only agree in bytes per pixel, because the copy moves bits and converts
    // nothing. Sample counts must be equal, so this does not resolve multisampled textures.
    const bool fits = box.left < box.right && box.top < box.bottom && box.right <= source.levelWidth(sourceLevel) &&
                      box.bottom <= source.levelHeight(sourceLevel) &&
                      x + width <= destination.levelWidth(destinationLevel) &&
                      y + height <= destination.levelHeight(destinationLevel) &&
                      bytes == DescribeFormat(destination.desc().format).bytesPerPixel &&
                      source.desc().sampleDesc.count == destination.desc().sampleDesc.count &&
                      sourceLevel < source.desc().mipLevels && destinationLevel < destination.desc().mipLevels;
    if (!fits)
    {
        return;
    }
    const bool sourceStaging = source.desc().usage == Usage::Staging;
    const bool destinationStaging = destination.desc().usage == Usage::Staging;
    const TextureFormat format = source.format();
    // The source is only read, so its known contents survive; the destination's are dropped after
    // any pending clear is made.
    realize(source);
    written(destination);
    if (!sourceStaging && !destinationStaging)
    {
        glCopyImageSubData(source.name(), source.target(), static_cast<GLint>(sourceLevel),
                           static_cast<GLint>(box.left), static_cast<GLint>(box.top), 0, destination.name(),
                           destination.target(), static_cast<GLint>(destinationLevel), static_cast<GLint>(x),
                           static_cast<GLint>(y), 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 1);
        return;
    }
    if (sourceStaging && destinationStaging)
    {
        // Copied row by row, because the two levels may have different row pitches.
        for (std::uint32_t row = 0; row < height; ++row)
        {
            std::memcpy(destination.level(destinationLevel) +
                            std::size_t{y + row} * destination.rowPitch(destinationLevel) + std::size_t{x} * bytes,
                        source.level(sourceLevel) + std::size_t{box.top + row} * source.rowPitch(sourceLevel) +
                            std::size_t{box.left} * bytes,
                        std::size_t{width} * bytes);
        }
        return;
    }
    // OpenGL cannot transfer multisampled pixels to or from client memory.
    if (source.desc().sampleDesc.count > 1)
    {
        return;
    }
    if (destinationStaging)
    {
        // GPU to CPU: read straight into the staging rows.
        std::uint8_t* first = destination.level(destinationLevel) +
                              std::size_t{y} * destination.rowPitch(destinationLevel) + std::size_t{x} * bytes;
        // Bytes from the first pixel to the end of the level, which GL uses as a limit on what it
        // writes. With pitch 256, 64 rows, 4 bytes per pixel and a start at x 3, y 2, that is
        // 16384 - 524 = 15860.
        const std::size_t available =
            destination.rowPitch(destinationLevel) * std::size_t{destination.levelHeight(destinationLevel)} -
            static_cast<std::size_t>(first - destination.level(destinationLevel));
        // Makes GL step over the rest of each staging row when the region is narrower than the
        // level. It relies on rows that are exactly the level's width, without padding.
        glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(destination.levelWidth(destinationLevel)));
        glGetTextureSubImage(source.name(), static_cast<GLint>(sourceLevel), static_cast<GLint>(box.left),
                             static_cast<GLint>(box.top), 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                             1, format.pixelFormat, format.pixelType, static_cast<GLsizei>(available), first);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        if (IsPackedD24S8(source))
        {
            // Only the copied pixels are reordered. Neighbours in the same rows are already in
            // client order and would be spoiled by a second swap.
            for (std::uint32_t row = 0; row < height; ++row)
            {
                SwapDepthStencilPacking(first + std::size_t{row} * destination.rowPitch(destinationLevel), width, true);
            }
        }
        return;
    }
    // CPU to GPU.
    std::uint8_t* first =
        source.level(sourceLevel) + std::size_t{box.top} * source.rowPitch(sourceLevel) + std::size_t{box.left} * bytes;
    std::vector<std::uint8_t> swapped;
    if (IsPackedD24S8(destination))
    {
        // The reordering is done in a copy, so the staging texture keeps the client's layout and
        // can be read or copied again.
        swapped.resize(std::size_t{width} * height * 4);
        for (std::uint32_t row = 0; row < height; ++row)
        {
            std::memcpy(swapped.data() + std::size_t{row} * width * 4,
                        first + std::size_t{row} * source.rowPitch(sourceLevel), std::size_t{width} * 4);
        }
        SwapDepthStencilPacking(swapped.data(), std::size_t{width} * height, false);
        first = swapped.data();
    }
    // The swapped copy has tight rows, so it needs no row length; otherwise GL steps by the full
    // width of the source level.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, swapped.empty() ? static_cast<GLint>(source.levelWidth(sourceLevel)) : 0);
    glTextureSubImage2D(destination.name(), static_cast<GLint>(destinationLevel), static_cast<GLint>(x),
                        static_cast<GLint>(y), static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                        format.pixelFormat, format.pixelType, first);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Both resources must be of the same kind and size, otherwise nothing happens. Textures go level
// by level through copyTextureRegion, which also checks pixel size and sample count.
void GLDeviceContext::copyResource(Resource& destination, Resource& source)
{
    if (destination.kind() != source.kind() || !usable())
    {
        return;
    }
    if (destination.kind() == ResourceKind::Texture2D)
    {
        auto& to = static_cast<GLTexture&>(destination);
        auto& from = static_cast<GLTexture&>(source);
        if (to.desc().width != from.desc().width || to.desc().height != from.desc().height ||
            to.desc().mipLevels != from.desc().mipLevels)
        {
            return;
        }
        for (std::uint32_t level = 0; level < to.desc().mipLevels; ++level)
        {
            copyTextureRegion(to, level, 0, 0, from, level,
                              Box{0, 0, 0, from.levelWidth(level), from.levelHeight(level), 1});
        }
        return;
    }
    auto& to = static_cast<GLBuffer&>(destination);
    auto& from = static_cast<GLBuffer&>(source);
    const std::uint32_t size = to.desc().byteWidth;
    if (size != from.desc().byteWidth)
    {
        return;
    }
    const bool toStaging = to.desc().usage == Usage::Staging;
    const bool fromStaging = from.desc().usage == Usage::Staging;
    if (toStaging && fromStaging)
    {
        to.memory() = from.memory();
    }
    else if (toStaging)
    {
        // Waits until the GPU has finished writing the source, so reading back right after
        // rendering stalls the calling thread.
        glGetNamedBufferSubData(realize(from), 0, size, to.memory().data());
    }
    else if (fromStaging)
    {
        // The buffer may not have been used yet, so realize gives it memory before the upload.
        glNamedBufferSubData(realize(to), 0, size, from.memory().data());
    }
    else
    {
        glCopyNamedBufferSubData(realize(from), realize(to), 0, 0, size);
    }
}

// Works for textures only, and the destination z is ignored. Without a box the whole source level
// is copied.
void GLDeviceContext::copySubresourceRegion(Resource& destination, std::uint32_t destinationSubresource,
                                            std::uint32_t x, std::uint32_t y, std::uint32_t, Resource& source,
                                            std::uint32_t sourceSubresource, const Box* sourceBox)
{
    if (destination.kind() != ResourceKind::Texture2D || source.kind() != ResourceKind::Texture2D || !usable())
    {
        return;
    }
    auto& to = static_cast<GLTexture&>(destination);
    auto& from = static_cast<GLTexture&>(source);
    const Box whole{0, 0, 0, from.levelWidth(sourceSubresource), from.levelHeight(sourceSubresource), 1};
    copyTextureRegion(to, destinationSubresource, x, y, from, sourceSubresource, sourceBox ? *sourceBox : whole);
}

void GLDeviceContext::flush()
{
    if (usable())
    {
        // Submits the queued commands without waiting for them to finish.
        glFlush();
    }
}

// Reads only the noted contents and makes no GL call, so it works whether or not the clear has
// reached the GPU. Empty means the colour is not known.
std::optional<std::array<float, 4>> GLDeviceContext::clearedColor(const Texture2D& texture) const
{
    // Only whole clears set what is known, and every other write forgets it.
    return static_cast<const GLTexture&>(texture).known.color;
}

// Copies level 0 to the window's framebuffer, scaled to the drawable size. It does not swap
// buffers.
void GLDeviceContext::presentTexture(GLTexture& texture, int drawableWidth, int drawableHeight)
{
    if (!usable())
    {
        return;
    }
    // A texture that was only cleared may still have no memory; this makes the clear real so that
    // it shows.
    realize(texture);
    const GLuint framebuffer = m_framebuffers.forColor(texture, 0);
    if (framebuffer == 0)
    {
        return;
    }
    const auto width = static_cast<GLint>(texture.desc().width);
    const auto height = static_cast<GLint>(texture.desc().height);
    // A copy, not an encoding: the window gets the stored values. The
    // window's rows run bottom-up, so the copy turns the image over.
    m_cache.enable(Capability::FramebufferSrgb, false);
    // Blits obey the scissor test, so a leftover rectangle would cut the image.
    m_cache.enable(Capability::ScissorTest, false);
    const bool sameSize = width == drawableWidth && height == drawableHeight;
    // The destination's y runs from drawableHeight to 0: for a height of 720, the image's first
    // row lands at the window's top edge, y 720. Equal sizes copy pixel for pixel, and linear
    // filtering is used only when scaling.
    glBlitNamedFramebuffer(framebuffer, 0, 0, 0, width, height, 0, drawableHeight, drawableWidth, 0,
                           GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    // Turned back on here because no apply method sets it; draws rely on it staying on from the
    // constructor.
    m_cache.enable(Capability::FramebufferSrgb, true);
    m_dirty |= Rasterizer;
}

} // namespace sorv::platform::gpu::gl

namespace sorv::platform::gpu {

// The cast is unchecked, so the context must come from the OpenGL device.
GLCallCounts TakeGLCallCounts(DeviceContext& context)
{
    return static_cast<gl::GLDeviceContext&>(context).takeCallCounts();
}

} // namespace sorv::platform::gpu
