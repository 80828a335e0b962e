#pragma once
// The OpenGL objects behind the layer's objects. Each keeps the shared
// context core alive and retires its names there when it goes.

#include "platform/gpu/Objects.hpp"
#include "platform/gpu/gl/GLCore.hpp"
#include "platform/gpu/gl/GLFormat.hpp"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace sorv::platform::gpu::gl {

class GLBuffer final : public Buffer
{
public:
    // pendingUsage: the usage hint of a buffer whose memory is not taken
    // yet (the context takes it on first use); 0 when it was taken.
    GLBuffer(std::shared_ptr<GLCore> core, const BufferDesc& desc, GLuint name, GLenum pendingUsage = 0);
    ~GLBuffer() override;

    GLuint name() const { return m_name; }
    bool hasStorage() const { return m_pendingUsage == 0; }
    GLenum pendingUsage() const { return m_pendingUsage; }
    void storageTaken() { m_pendingUsage = 0; }
    // Staging buffers live in CPU memory only.
    std::vector<std::uint8_t>& memory() { return m_memory; }
    bool mapped = false;

private:
    std::shared_ptr<GLCore> m_core;
    GLuint m_name;
    GLenum m_pendingUsage;
    std::vector<std::uint8_t> m_memory;
};

// What the last clears of a texture left in it, as long as nothing else has
// written to it since; a clear that would store the same again is skipped.
struct KnownContents
{
    std::optional<std::array<float, 4>> color;
    std::optional<float> depth;
    std::optional<std::uint8_t> stencil;
};

class GLTexture final : public Texture2D
{
public:
    // storage: whether the texture's memory was taken already; without it
    // the context takes it on first use (TakeStorage).
    GLTexture(std::shared_ptr<GLCore> core, const Texture2DDesc& desc, GLuint name, bool storage = true);
    ~GLTexture() override;

    GLuint name() const { return m_name; }
    bool hasStorage() const { return m_storage; }
    void storageTaken() { m_storage = true; }
    // Only whole single-level textures are followed.
    KnownContents known;
    GLenum target() const { return desc().sampleDesc.count > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D; }
    TextureFormat format() const { return TextureFormatOf(desc().format); }
    std::uint32_t levelWidth(std::uint32_t level) const;
    std::uint32_t levelHeight(std::uint32_t level) const;
    std::uint32_t rowPitch(std::uint32_t level) const;
    // Staging textures live in CPU memory only, levels one after another.
    std::uint8_t* level(std::uint32_t index);

private:
    std::shared_ptr<GLCore> m_core;
    GLuint m_name;
    bool m_storage;
    std::vector<std::uint8_t> m_memory;
    std::vector<std::size_t> m_offsets;
};

// Render targets and depth buffers without initial data take their memory
// when first drawn into, cleared for real, sampled or read: a target that
// nothing uses (those of renderers that draw nothing yet) costs no memory
// and none of the driver's zero-filling.
bool TakesStorageLate(const Texture2DDesc& desc, bool hasInitialData);
// Gives the texture its immutable storage and its level and swizzle settings.
void TakeStorage(GLuint name, const Texture2DDesc& desc);

// A shader resource view: the texture itself, or a texture view of some of
// its levels.
class GLShaderResourceView final : public ShaderResourceView
{
public:
    GLShaderResourceView(std::shared_ptr<GLCore> core, std::shared_ptr<Texture2D> texture,
                         const ShaderResourceViewDesc& desc, GLuint ownName);
    ~GLShaderResourceView() override;

    GLuint name() const;
    GLenum target() const { return static_cast<const GLTexture&>(*texture()).target(); }

private:
    std::shared_ptr<GLCore> m_core;
    GLuint m_ownName; // 0: the texture's name
};

class GLSamplerState final : public SamplerState
{
public:
    GLSamplerState(std::shared_ptr<GLCore> core, const SamplerDesc& desc, GLuint name);
    ~GLSamplerState() override;
    GLuint name() const { return m_name; }

private:
    std::shared_ptr<GLCore> m_core;
    GLuint m_name;
};

class GLInputLayout final : public InputLayout
{
public:
    GLInputLayout(std::shared_ptr<GLCore> core, std::vector<BoundInputElement> elements, GLuint vertexArray);
    ~GLInputLayout() override;
    GLuint vertexArray() const { return m_vertexArray; }
    // Bit i set: vertex-buffer slot i feeds some element.
    std::uint32_t usedSlots() const { return m_usedSlots; }

private:
    std::shared_ptr<GLCore> m_core;
    GLuint m_vertexArray;
    std::uint32_t m_usedSlots = 0;
};

template <class Base> class GLShader final : public Base
{
public:
    GLShader(std::shared_ptr<GLCore> core, ShaderReflection reflection, GLuint name)
        : Base(std::move(reflection)), m_core(std::move(core)), m_name(name)
    {
    }
    ~GLShader() override { m_core->retire(NameKind::Shader, m_name, this->serial()); }
    GLuint name() const { return m_name; }

private:
    std::shared_ptr<GLCore> m_core;
    GLuint m_name;
};

using GLVertexShader = GLShader<VertexShader>;
using GLPixelShader = GLShader<PixelShader>;

} // namespace sorv::platform::gpu::gl

namespace sorv::platform::gpu::gl {

// Sets every parameter of a sampler object from the description.
void ConfigureSampler(GLuint sampler, const SamplerDesc& desc);

} // namespace sorv::platform::gpu::gl
