#pragma once
// The objects a device makes. Each is held through a shared pointer: the
// device context keeps what is bound alive, and a view keeps its resource
// alive. Every object answers the description it was made from.

#include "platform/gpu/InputElementDesc.hpp"
#include "platform/gpu/ResourceDesc.hpp"
#include "platform/gpu/ShaderCode.hpp"
#include "platform/gpu/StateDesc.hpp"
#include "platform/gpu/ViewDesc.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace sorv::platform::gpu {

class DeviceChild
{
public:
    DeviceChild();
    virtual ~DeviceChild() = default;
    DeviceChild(const DeviceChild&) = delete;
    DeviceChild& operator=(const DeviceChild&) = delete;

    // Unique over the process's life; names the object in caches.
    std::uint64_t serial() const { return m_serial; }

private:
    std::uint64_t m_serial;
};

enum class ResourceKind
{
    Buffer,
    Texture2D,
};

class Resource : public DeviceChild
{
public:
    virtual ResourceKind kind() const = 0;
};

class Buffer : public Resource
{
public:
    explicit Buffer(const BufferDesc& desc) : m_desc(desc) {}
    ResourceKind kind() const final { return ResourceKind::Buffer; }
    const BufferDesc& desc() const { return m_desc; }

private:
    BufferDesc m_desc;
};

class Texture2D : public Resource
{
public:
    // desc.mipLevels is the real level count (never 0).
    explicit Texture2D(const Texture2DDesc& desc) : m_desc(desc) {}
    ResourceKind kind() const final { return ResourceKind::Texture2D; }
    const Texture2DDesc& desc() const { return m_desc; }

private:
    Texture2DDesc m_desc;
};

template <class Desc> class View : public DeviceChild
{
public:
    View(std::shared_ptr<Texture2D> texture, const Desc& desc) : m_texture(std::move(texture)), m_desc(desc) {}
    const std::shared_ptr<Texture2D>& texture() const { return m_texture; }
    // The full description, with the defaults the creation filled in.
    const Desc& desc() const { return m_desc; }

private:
    std::shared_ptr<Texture2D> m_texture;
    Desc m_desc;
};

class ShaderResourceView : public View<ShaderResourceViewDesc>
{
public:
    using View::View;
};

class RenderTargetView : public View<RenderTargetViewDesc>
{
public:
    using View::View;
};

class DepthStencilView : public View<DepthStencilViewDesc>
{
public:
    using View::View;
};

template <class Desc> class StateObject : public DeviceChild
{
public:
    explicit StateObject(const Desc& desc) : m_desc(desc) {}
    const Desc& desc() const { return m_desc; }

private:
    Desc m_desc;
};

class BlendState : public StateObject<BlendDesc>
{
public:
    using StateObject::StateObject;
};

class RasterizerState : public StateObject<RasterizerDesc>
{
public:
    using StateObject::StateObject;
};

class DepthStencilState : public StateObject<DepthStencilDesc>
{
public:
    using StateObject::StateObject;
};

class SamplerState : public StateObject<SamplerDesc>
{
public:
    using StateObject::StateObject;
};

// A layout element resolved against the vertex shader it was made for.
struct BoundInputElement
{
    InputElementDesc desc;      // alignedByteOffset resolved
    std::uint32_t location = 0; // the shader's attribute location
};

class InputLayout : public DeviceChild
{
public:
    explicit InputLayout(std::vector<BoundInputElement> elements) : m_elements(std::move(elements)) {}
    const std::vector<BoundInputElement>& elements() const { return m_elements; }

private:
    std::vector<BoundInputElement> m_elements;
};

class Shader : public DeviceChild
{
public:
    explicit Shader(ShaderReflection reflection) : m_reflection(std::move(reflection)) {}
    const ShaderReflection& reflection() const { return m_reflection; }
    // The file the code came from, for the lines that name the shader;
    // empty when none was given.
    void setSource(std::string source) { m_source = std::move(source); }
    const std::string& source() const { return m_source; }

private:
    ShaderReflection m_reflection;
    std::string m_source;
};

class VertexShader : public Shader
{
public:
    using Shader::Shader;
};

class PixelShader : public Shader
{
public:
    using Shader::Shader;
};

} // namespace sorv::platform::gpu
