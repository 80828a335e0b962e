/*
 * Wraps OpenGL names in owning objects and turns texture and sampler descriptions into GL calls.
 * The constructors receive names that were created beforehand, and the destructors hand kind, name
 * and serial to the shared core's retire rather than deleting anything on the spot. Staging
 * buffers and textures also get CPU memory at construction, which lives as long as the object.
 * TakeStorage and ConfigureSampler work on bare names; TakeStorage may run only once per name,
 * because immutable storage cannot be allocated again.
 */
#include "platform/gpu/gl/GLObjects.hpp"

#include "platform/gpu/gl/GLTranslate.hpp"

#include <algorithm>

namespace sorv::platform::gpu::gl {

GLBuffer::GLBuffer(std::shared_ptr<GLCore> core, const BufferDesc& desc, GLuint name, GLenum pendingUsage)
    : Buffer(desc), m_core(std::move(core)), m_name(name), m_pendingUsage(pendingUsage)
{
    if (desc.usage == Usage::Staging)
    {
        m_memory.resize(desc.byteWidth);
    }
}

GLBuffer::~GLBuffer()
{
    // The member m_core is still alive while the destructor body runs, so the core outlasts the
    // last object that has a name to retire.
    m_core->retire(NameKind::Buffer, m_name, serial());
}

GLTexture::GLTexture(std::shared_ptr<GLCore> core, const Texture2DDesc& desc, GLuint name, bool storage)
    : Texture2D(desc), m_core(std::move(core)), m_name(name), m_storage(storage)
{
    if (desc.usage == Usage::Staging)
    {
        // Levels are packed without gaps, each offset being the sum of the sizes before it. A 4x4
        // texture with 4 bytes per pixel and three levels has level sizes 64, 16 and 4, so the
        // offsets are 0, 64 and 80 and the memory is 84 bytes.
        std::size_t size = 0;
        for (std::uint32_t level = 0; level < desc.mipLevels; ++level)
        {
            m_offsets.push_back(size);
            size += std::size_t{rowPitch(level)} * levelHeight(level);
        }
        m_memory.resize(size);
    }
}

GLTexture::~GLTexture()
{
    m_core->retire(NameKind::Texture, m_name, serial());
}

std::uint32_t GLTexture::levelWidth(std::uint32_t level) const
{
    // Halving stops at one texel: a width of 5 gives 5, 2, 1, and then 1 again where the shift
    // alone would give 0.
    return std::max(1u, desc().width >> level);
}

std::uint32_t GLTexture::levelHeight(std::uint32_t level) const
{
    return std::max(1u, desc().height >> level);
}

std::uint32_t GLTexture::rowPitch(std::uint32_t level) const
{
    // Rows carry no padding: a level 3 texels wide at 1 byte per texel has a pitch of 3. GL's
    // default row alignment is 4, so transfers to or from this memory have to use matching
    // pixel-store settings.
    return levelWidth(level) * DescribeFormat(desc().format).bytesPerPixel;
}

std::uint8_t* GLTexture::level(std::uint32_t index)
{
    // The offsets are filled for staging textures only, so other textures return null here, as
    // does a level past the last one. The memory is never resized after construction, so the
    // pointer stays valid for the texture's lifetime.
    return index < m_offsets.size() ? m_memory.data() + m_offsets[index] : nullptr;
}

GLShaderResourceView::GLShaderResourceView(std::shared_ptr<GLCore> core, std::shared_ptr<Texture2D> texture,
                                           const ShaderResourceViewDesc& desc, GLuint ownName)
    : ShaderResourceView(std::move(texture), desc), m_core(std::move(core)), m_ownName(ownName)
{
}

GLShaderResourceView::~GLShaderResourceView()
{
    // Only the view's own name goes to the core, 0 when it has none. The texture's name is retired
    // by the texture itself, which the view may share with others.
    m_core->retire(NameKind::Texture, m_ownName, serial());
}

GLuint GLShaderResourceView::name() const
{
    // The cast is unchecked: the view must have been made over a GLTexture.
    return m_ownName != 0 ? m_ownName : static_cast<const GLTexture&>(*texture()).name();
}

GLSamplerState::GLSamplerState(std::shared_ptr<GLCore> core, const SamplerDesc& desc, GLuint name)
    : SamplerState(desc), m_core(std::move(core)), m_name(name)
{
}

GLSamplerState::~GLSamplerState()
{
    m_core->retire(NameKind::Sampler, m_name, serial());
}

GLInputLayout::GLInputLayout(std::shared_ptr<GLCore> core, std::vector<BoundInputElement> elements, GLuint vertexArray)
    : InputLayout(std::move(elements)), m_core(std::move(core)), m_vertexArray(vertexArray)
{
    // The parameter was moved into the base class, so the loop reads the accessor through this.
    // Elements in slots 0, 0 and 2 give the mask 101 in binary, which is 5; slots must stay below
    // 32 for the shift.
    for (const BoundInputElement& element : this->elements())
    {
        m_usedSlots |= 1u << element.desc.inputSlot;
    }
}

GLInputLayout::~GLInputLayout()
{
    m_core->retire(NameKind::VertexArray, m_vertexArray, serial());
}

} // namespace sorv::platform::gpu::gl

namespace sorv::platform::gpu::gl {

bool TakesStorageLate(const Texture2DDesc& desc, bool hasInitialData)
{
    // Initial data needs storage at once to be copied into, so it rules out waiting. So do several
    // levels or array slices, and textures that are neither render target nor depth buffer.
    return desc.usage == Usage::Default && !hasInitialData && desc.mipLevels == 1 && desc.arraySize == 1 &&
           (desc.bindFlags & (BindFlag::RenderTarget | BindFlag::DepthStencil)) != 0;
}

void TakeStorage(GLuint name, const Texture2DDesc& desc)
{
    const TextureFormat format = TextureFormatOf(desc.format);
    if (desc.sampleDesc.count > 1)
    {
        // Multisampled textures have a single level and use another allocation call, so the level
        // settings below do not apply. GL_TRUE asks for the same sample positions in every texel.
        glTextureStorage2DMultisample(name, static_cast<GLsizei>(desc.sampleDesc.count), format.internalFormat,
                                      static_cast<GLsizei>(desc.width), static_cast<GLsizei>(desc.height), GL_TRUE);
        return;
    }
    glTextureStorage2D(name, static_cast<GLsizei>(desc.mipLevels), format.internalFormat,
                       static_cast<GLsizei>(desc.width), static_cast<GLsizei>(desc.height));
    // Sampling never looks for levels the texture does not have.
    glTextureParameteri(name, GL_TEXTURE_BASE_LEVEL, 0);
    glTextureParameteri(name, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(desc.mipLevels - 1));
    if (format.alphaOnly)
    {
        // The format keeps its alpha in the red channel, so a stored value of 0.5 is sampled as
        // (0, 0, 0, 0.5).
        const GLint swizzle[] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTextureParameteriv(name, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
}

void ConfigureSampler(GLuint sampler, const SamplerDesc& desc)
{
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(MinFilterOf(desc.filter)));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(MagFilterOf(desc.filter)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(WrapModeOf(desc.addressU)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(WrapModeOf(desc.addressV)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, static_cast<GLint>(WrapModeOf(desc.addressW)));
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, desc.mipLODBias);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, desc.minLOD);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, desc.maxLOD);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, desc.borderColor.data());
    // Other filters leave the compare mode alone. That is right for a new sampler object, whose
    // mode starts as GL_NONE; one configured for comparison before would keep comparing.
    if (Filter::IsComparison(desc.filter))
    {
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, static_cast<GLint>(CompareFuncOf(desc.comparisonFunc)));
    }
    if (Filter::IsAnisotropic(desc.filter) && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
    {
        // GL rejects an anisotropy below 1, so a description with 0 is raised to 1.
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            static_cast<float>(std::max(1u, desc.maxAnisotropy)));
    }
}

} // namespace sorv::platform::gpu::gl
